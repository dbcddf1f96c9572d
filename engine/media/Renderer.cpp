/*
 * Keeps a renderer's material slots with a parallel flag per slot that tells a shared material
 * from the renderer's own copy, and works out world-space boxes. material() and materials() go
 * through Instance, which replaces a shared slot by its copy, so later sharedMaterial reads return
 * the copy too. Mesh and sprite boxes start in local space and pass through ToWorld; without a
 * mesh or sprite they fall back to a zero-size box at the node.
 */
#include "engine/media/Renderer.h"

#include "engine/core/Node.h"
#include "engine/media/MeshFilter.h"

namespace engine {

// Materials are described through their setter rather than as a plain field, because the setter
// also resizes and resets the own-copy flags.
void Renderer::Describe(Descriptor<Renderer>& d) {
  d.Property("enabled", &Renderer::enabled, &Renderer::set_enabled)
      .Property("m_Materials", &Renderer::sharedMaterials, &Renderer::set_sharedMaterials)
      .Field("m_LightmapIndex", &Renderer::m_LightmapIndex)
      .Field("m_LightmapScaleOffset", &Renderer::m_LightmapScaleOffset)
      .Field("m_SortingLayerName", &Renderer::m_SortingLayerName)
      .Field("m_SortingOrder", &Renderer::m_SortingOrder);
}

bool Renderer::isVisible() const { return m_Enabled && node() && node()->activeInHierarchy(); }

void Renderer::set_sharedMaterial(std::shared_ptr<Material> m) {
  // Slot 0 must exist before it is written; further slots keep their materials and flags.
  if (m_Materials.empty()) m_Materials.resize(1);
  m_Materials[0] = std::move(m);
  m_Instanced.resize(m_Materials.size());
  m_Instanced[0] = false;
}

void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> list) {
  m_Materials = std::move(list);
  m_Instanced.assign(m_Materials.size(), false);
}

// The index must be below the material count. A null slot stays null and unflagged, so nothing is
// copied for it.
std::shared_ptr<Material>& Renderer::Instance(size_t i) {
  m_Instanced.resize(m_Materials.size());
  if (!m_Instanced[i] && m_Materials[i]) {
    auto copy = Material::Copy(*m_Materials[i]);
    copy->set_name(m_Materials[i]->name() + " (Instance)");
    m_Materials[i] = std::move(copy);
    m_Instanced[i] = true;
  }
  return m_Materials[i];
}

std::shared_ptr<Material> Renderer::material() {
  if (m_Materials.empty()) return nullptr;
  return Instance(0);
}

void Renderer::set_material(std::shared_ptr<Material> m) {
  set_sharedMaterial(std::move(m));
  // set_sharedMaterial has just cleared this flag. Setting it again makes material() return the
  // given object itself instead of a copy.
  m_Instanced[0] = m_Materials[0] != nullptr;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t i = 0; i < m_Materials.size(); ++i) Instance(i);
  return m_Materials;
}

void Renderer::set_materials(std::vector<std::shared_ptr<Material>> list) {
  m_Materials = std::move(list);
  m_Instanced.assign(m_Materials.size(), true);
}

Bounds Renderer::ToWorld(const Bounds& local) const {
  Transform* t = transform();
  if (!t) return local;
  Matrix4x4 m = t->localToWorldMatrix();
  Vector3 mn = local.min(), mx = local.max();
  Bounds out(m.MultiplyPoint3x4(mn), Vector3());
  // Rotation can make any corner the outermost, so all eight are transformed. Bits 0, 1 and 2 of i
  // pick the maximum x, y and z: i = 5 gives (mx.x, mn.y, mx.z). Corner 0 already seeded the box,
  // which keeps the world origin out of it.
  for (int i = 1; i < 8; ++i)
    out.Encapsulate(m.MultiplyPoint3x4(Vector3(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z)));
  return out;
}

Bounds Renderer::bounds() const {
  Transform* t = transform();
  return Bounds(t ? t->position() : Vector3(), Vector3());
}

Bounds MeshRenderer::bounds() const {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh()) return Renderer::bounds();
  return ToWorld(filter->sharedMesh()->bounds());
}

void SpriteRenderer::Describe(Descriptor<SpriteRenderer>& d) {
  d.Property("m_Sprite", &SpriteRenderer::sprite, &SpriteRenderer::set_sprite)
      .Field("m_Color", &SpriteRenderer::m_Color)
      .Field("m_FlipX", &SpriteRenderer::m_FlipX)
      .Field("m_FlipY", &SpriteRenderer::m_FlipY);
}

Bounds SpriteRenderer::bounds() const {
  if (!m_Sprite) return Renderer::bounds();
  float ppu = m_Sprite->pixelsPerUnit();
  Vector2 size = m_Sprite->naturalSize();
  // The pivot is divided into the units of the size: a pivot of 50 at 100 pixels per unit is 0.5,
  // so a width of 2 spans -0.5 to 1.5.
  Vector2 pivot(m_Sprite->pivot().x / ppu, m_Sprite->pivot().y / ppu);
  Bounds local;
  local.SetMinMax(Vector3(-pivot.x, -pivot.y, 0), Vector3(size.x - pivot.x, size.y - pivot.y, 0));
  return ToWorld(local);
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
  // The first access swaps the shared mesh for a copy, or for a new empty mesh if there was none;
  // later calls return that same object.
  if (!m_Own) {
    std::shared_ptr<Mesh> copy = m_Mesh ? Mesh::Copy(*m_Mesh) : std::make_shared<Mesh>();
    copy->set_name(m_Mesh ? m_Mesh->name() + " Instance" : std::string());
    m_Mesh = std::move(copy);
    m_Own = true;
  }
  return m_Mesh;
}

}  // namespace engine
