/*
 * Copies an engine mesh into the renderer's own UI mesh, and empties the renderer. The copied and
 * the shared mesh exclude each other, so both methods drop the shared one.
 */
#include "engine/ui/CanvasRenderer.h"

namespace engine {

void CanvasRenderer::SetMesh(const Mesh* mesh) {
  m_Mesh.Clear();
  m_SharedMesh.reset();
  if (!mesh) return;
  const auto& pos = mesh->vertices();
  const auto& uv = mesh->uv();
  const auto& colors = mesh->colors32();
  m_Mesh.vertices.resize(pos.size());
  for (std::size_t i = 0; i < pos.size(); ++i) {
    UIVertex& v = m_Mesh.vertices[i];
    v.position = pos[i];
    // Shorter uv or colour arrays are filled up with zero and opaque white.
    v.uv0 = i < uv.size() ? uv[i] : Vector2::zero();
    v.color = i < colors.size() ? colors[i] : Color32{255, 255, 255, 255};
  }
  // Indices that point past the vertices would read outside the mesh when drawn: drop them.
  const auto& tris = mesh->triangles();
  const int count = static_cast<int>(pos.size());
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
    if (tris[i] >= 0 && tris[i] < count && tris[i + 1] >= 0 && tris[i + 1] < count && tris[i + 2] >= 0 &&
        tris[i + 2] < count)
      m_Mesh.indices.insert(m_Mesh.indices.end(), {tris[i], tris[i + 1], tris[i + 2]});
}

// Material, tint, clip rect and cull flag stay as they were.
void CanvasRenderer::Clear() {
  m_Mesh.Clear();
  m_SharedMesh.reset();
  m_Texture.reset();
}

}  // namespace engine
