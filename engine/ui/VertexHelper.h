#pragma once
// The mesh builder a graphic fills in its mesh-population step: vertices with position, colour and
// texture coordinate, and triangles as index triples.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct UIVertex {
  Vector3 position;
  Color32 color{255, 255, 255, 255};
  Vector2 uv0;
};

// The geometry a canvas renderer holds and the software renderer draws.
struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

class VertexHelper {
 public:
  void Clear() { m_Mesh.Clear(); }
  int currentVertCount() const { return static_cast<int>(m_Mesh.vertices.size()); }
  int currentIndexCount() const { return static_cast<int>(m_Mesh.indices.size()); }

  void AddVert(const UIVertex& v) { m_Mesh.vertices.push_back(v); }
  void AddVert(Vector3 position, Color32 color, Vector2 uv0) { m_Mesh.vertices.push_back({position, color, uv0}); }
  void AddTriangle(int a, int b, int c) { m_Mesh.indices.insert(m_Mesh.indices.end(), {a, b, c}); }
  // Four corners in order bottom-left, top-left, top-right, bottom-right, as two triangles.
  void AddUIVertexQuad(const UIVertex (&quad)[4]);

  void PopulateUIVertex(UIVertex& v, int i) const { v = m_Mesh.vertices.at(static_cast<std::size_t>(i)); }
  void SetUIVertex(const UIVertex& v, int i) { m_Mesh.vertices.at(static_cast<std::size_t>(i)) = v; }

  // The triangles as a flat list of three vertices each, and back (mesh effects rebuild this way).
  void GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    for (int i : m_Mesh.indices) stream.push_back(m_Mesh.vertices.at(static_cast<std::size_t>(i)));
  }
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    for (std::size_t i = 0; i + 2 < stream.size(); i += 3) {
      const int start = currentVertCount();
      AddVert(stream[i]);
      AddVert(stream[i + 1]);
      AddVert(stream[i + 2]);
      AddTriangle(start, start + 1, start + 2);
    }
  }

  // Copies the built geometry into a mesh (replacing its content).
  void FillMesh(UIMesh& mesh) const { mesh = m_Mesh; }
  const UIMesh& mesh() const { return m_Mesh; }

 private:
  UIMesh m_Mesh;
};

inline void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
  const int start = currentVertCount();
  for (const UIVertex& v : quad) AddVert(v);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

}  // namespace engine
