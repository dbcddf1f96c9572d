#pragma once
// engine::Renderer: what draws a node, and its kinds (MeshRenderer, SpriteRenderer,
// ParticleSystemRenderer; TrailRenderer in its own header).
//  - sharedMaterial(s) are the materials as assigned, shared with every other user.
//    material() / materials() give this renderer's own copies, made on first access (named
//    "<name> (Instance)") and kept from then on; assigning set_material makes the given material
//    this renderer's own.
//  - bounds() is the world-space box around what it draws.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

class Renderer : public Component {
  ENGINE_OBJECT(Renderer, Component, "engine.Renderer")
 public:
  bool enabled() const { return m_Enabled; }
  void set_enabled(bool v) { m_Enabled = v; }
  bool isVisible() const;

  std::shared_ptr<Material> sharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials[0]; }
  void set_sharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_Materials; }
  void set_sharedMaterials(std::vector<std::shared_ptr<Material>> list);
  std::shared_ptr<Material> material();
  void set_material(std::shared_ptr<Material> m);
  std::vector<std::shared_ptr<Material>> materials();
  void set_materials(std::vector<std::shared_ptr<Material>> list);

  virtual Bounds bounds() const;

  int lightmapIndex() const { return m_LightmapIndex; }
  void set_lightmapIndex(int i) { m_LightmapIndex = i; }
  Vector4 lightmapScaleOffset() const { return m_LightmapScaleOffset; }
  void set_lightmapScaleOffset(Vector4 v) { m_LightmapScaleOffset = v; }
  const std::string& sortingLayerName() const { return m_SortingLayerName; }
  void set_sortingLayerName(std::string n) { m_SortingLayerName = std::move(n); }
  int sortingOrder() const { return m_SortingOrder; }
  void set_sortingOrder(int o) { m_SortingOrder = o; }

  static void Describe(Descriptor<Renderer>& d);

 protected:
  // A box in the node's local space, taken to world space.
  Bounds ToWorld(const Bounds& local) const;

 private:
  std::shared_ptr<Material>& Instance(size_t i);

  bool m_Enabled = true;
  std::vector<std::shared_ptr<Material>> m_Materials;
  std::vector<bool> m_Instanced;  // run-time: which slots hold this renderer's own copy
  int m_LightmapIndex = -1;
  Vector4 m_LightmapScaleOffset{1, 1, 0, 0};
  std::string m_SortingLayerName = "Default";
  int m_SortingOrder = 0;
};

// Draws the mesh of the node's MeshFilter.
class MeshRenderer : public Renderer {
  ENGINE_OBJECT(MeshRenderer, Renderer, "engine.MeshRenderer")
 public:
  Bounds bounds() const override;
};

// Draws a sprite in the scene, its pivot at the node's origin.
class SpriteRenderer : public Renderer {
  ENGINE_OBJECT(SpriteRenderer, Renderer, "engine.SpriteRenderer")
 public:
  const std::shared_ptr<Sprite>& sprite() const { return m_Sprite; }
  void set_sprite(std::shared_ptr<Sprite> s) { m_Sprite = std::move(s); }
  Color color() const { return m_Color; }
  void set_color(Color c) { m_Color = c; }
  bool flipX() const { return m_FlipX; }
  void set_flipX(bool v) { m_FlipX = v; }
  bool flipY() const { return m_FlipY; }
  void set_flipY(bool v) { m_FlipY = v; }
  Bounds bounds() const override;

  static void Describe(Descriptor<SpriteRenderer>& d);

 private:
  std::shared_ptr<Sprite> m_Sprite;
  Color m_Color = Color::white();
  bool m_FlipX = false;
  bool m_FlipY = false;
};

// Draws the particles of the node's ParticleSystem.
class ParticleSystemRenderer : public Renderer {
  ENGINE_OBJECT(ParticleSystemRenderer, Renderer, "engine.ParticleSystemRenderer")
};

}  // namespace engine
