#pragma once
// engine::Mesh: vertex positions, texture coordinates, 8-bit colours and a triangle list, with a
// bounding box. Indices are 16-bit, so a mesh holds at most 65535 vertices. Setting vertices keeps
// the uv and colour arrays in step (cut or padded with zeros); triangles must reference existing
// vertices. The setters copy what they are given; the getters return copies, so a caller edits a
// copy and writes it back.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh : public Object {
  ENGINE_OBJECT(Mesh, Object, "engine.Mesh")
 public:
  static constexpr int kMaxVertices = 65535;

  Mesh() = default;
  static std::shared_ptr<Mesh> Copy(const Mesh& source);

  int vertexCount() const { return static_cast<int>(m_Vertices.size()); }
  const std::vector<Vector3>& vertices() const { return m_Vertices; }
  // Throws ArgumentException above kMaxVertices, or when fewer vertices would leave triangles
  // pointing past the end; the mesh is unchanged then.
  void set_vertices(std::vector<Vector3> v);
  const std::vector<Vector2>& uv() const { return m_Uv; }
  // Empty, or one per vertex (else ArgumentException).
  void set_uv(std::vector<Vector2> uv);
  const std::vector<Color32>& colors32() const { return m_Colors; }
  void set_colors32(std::vector<Color32> colors);
  const std::vector<int>& triangles() const { return m_Triangles; }
  // A multiple of three indices, each below vertexCount (else ArgumentException). Recomputes
  // the bounds, as assigning triangles does.
  void set_triangles(std::vector<int> triangles);

  // Whole-array writes from spans into the storage the mesh already has, for meshes rewritten every
  // frame: nothing is allocated while the sizes stay the same, and the triangles are checked again
  // only when the vertex count changes. The rules and errors are those of the setters above.
  void SetVertices(std::span<const Vector3> v);
  void SetUVs(std::span<const Vector2> uv);
  void SetColors32(std::span<const Color32> colors);
  // Unlike set_triangles, leaves the bounds as they are (callers that rewrite a mesh per frame set
  // their own box).
  void SetTriangles(std::span<const int> triangles);
  // Ranged writes: overwrite vertices (or texture coordinates) start .. start + span - 1 in place,
  // so that a mesh holding many small pieces rewrites one piece. The range must lie within the
  // vertex count (for uv, within an existing uv array), else ArgumentOutOfRangeException and the
  // mesh is unchanged. The bounds are left as they are.
  void SetVertices(int start, std::span<const Vector3> v);
  void SetUVs(int start, std::span<const Vector2> uv);

  const Bounds& bounds() const { return m_Bounds; }
  void set_bounds(const Bounds& b) { m_Bounds = b; }
  void RecalculateBounds();
  void Clear();

 private:
  std::vector<Vector3> m_Vertices;
  std::vector<Vector2> m_Uv;
  std::vector<Color32> m_Colors;
  std::vector<int> m_Triangles;
  Bounds m_Bounds;
};

}  // namespace engine
