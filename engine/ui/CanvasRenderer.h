#pragma once
// engine::CanvasRenderer: holds what a UI graphic hands over for drawing: its mesh (in the node's
// local space), texture and material, a tint that control transitions apply on top of the
// graphic's colour, an optional clip rect (canvas space) and the cull flag masks set.
#include <memory>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class CanvasRenderer : public Component {
  ENGINE_OBJECT(CanvasRenderer, Component, "engine.CanvasRenderer")

 public:
  CanvasRenderer() = default;

  void SetMesh(const UIMesh& mesh) {
    m_Mesh = mesh;
    m_SharedMesh.reset();
  }
  // Takes a copy of an engine mesh's vertices, colours, first texture coordinates and triangles.
  void SetMesh(const Mesh* mesh);
  const UIMesh& mesh() const { return m_Mesh; }
  // Holds an engine mesh by reference and draws it as it is when painted, for meshes rewritten
  // every frame (particles): handing one over converts and allocates nothing. Replaces the copied
  // mesh until the next SetMesh or Clear.
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    m_Mesh.Clear();
    m_SharedMesh = std::move(mesh);
  }
  const std::shared_ptr<const Mesh>& sharedMesh() const { return m_SharedMesh; }
  // Drops the mesh and texture: nothing is drawn until the next SetMesh.
  void Clear();

  void SetMaterial(std::shared_ptr<Material> material, std::shared_ptr<Texture> texture) {
    m_Material = std::move(material);
    m_Texture = std::move(texture);
  }
  void SetTexture(std::shared_ptr<Texture> texture) { m_Texture = std::move(texture); }
  const std::shared_ptr<Material>& GetMaterial() const { return m_Material; }
  const std::shared_ptr<Texture>& texture() const { return m_Texture; }

  Color GetColor() const { return m_Color; }
  void SetColor(Color c) { m_Color = c; }
  float GetAlpha() const { return m_Color.a; }
  void SetAlpha(float a) { m_Color.a = a; }

  bool cull() const { return m_Cull; }
  void set_cull(bool v) { m_Cull = v; }

  void EnableRectClipping(Rect canvasRect) {
    m_ClipRect = canvasRect;
    m_HasClip = true;
  }
  void DisableRectClipping() { m_HasClip = false; }
  bool hasRectClipping() const { return m_HasClip; }
  Rect clipRect() const { return m_ClipRect; }

  // Position of this renderer's graphic in its root canvas's draw order; -1 when not drawn.
  int absoluteDepth() const { return m_Depth; }
  void set_absoluteDepth(int d) { m_Depth = d; }

 private:
  UIMesh m_Mesh;
  std::shared_ptr<const Mesh> m_SharedMesh;
  std::shared_ptr<Material> m_Material;
  std::shared_ptr<Texture> m_Texture;
  Color m_Color = Color::white();
  Rect m_ClipRect;
  bool m_HasClip = false;
  bool m_Cull = false;
  int m_Depth = -1;
};

}  // namespace engine
