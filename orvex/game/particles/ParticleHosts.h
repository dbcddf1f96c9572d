#pragma once
// The two hosts of a Particle2D emitter. Particle2DSystem draws the emitter's mesh with the node's
// mesh renderer in the scene; Particle2DGraphic is a UI graphic that hands the emitter's mesh to
// its canvas renderer by reference. Both advance the emitter in the update phase, by the frame
// time times `speedScale`, once it has been played, and can remove their node when a one-shot
// effect is over.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/Renderer.h"
#include "engine/ui/Graphic.h"
#include "orvex/game/particles/Particle2D.h"
#include "orvex/game/particles/ParticleDescription.h"

class Particle2DSystem : public engine::Behaviour {
  ENGINE_OBJECT(Particle2DSystem, engine::Behaviour, "Particle2DSystem")
 public:
  Particle2D* Emitter() const { return m_Particle2D.get(); }
  void Init();
  void UpdateParticles();
  void Play();
  void Stop(bool clear);
  void ResetParticle();

  engine::Material* material() const { return m_Material.get(); }
  void set_material(const std::shared_ptr<engine::Material>& m) { m_Material.set(m); }
  engine::MeshFilter* meshFilter();
  engine::MeshRenderer* meshRenderer();
  const std::string& sortingLayerName() const { return m_SortingLayerName; }
  void set_sortingLayerName(std::string name);
  std::int32_t sortingOrder() const { return m_SortingOrder; }
  void set_sortingOrder(std::int32_t order);

  engine::Color color = engine::Color::white();
  float speedScale = 1;
  bool playOnAwake = true;
  float delayPlay = 0;
  bool prewarm = false;
  bool autoRemove = false;
  std::int32_t simulationSpace = 0;
  std::shared_ptr<ParticleDescriptionAsset> effectConfig;
  std::shared_ptr<Particle2DConfig> configValues;

  static void Describe(engine::Descriptor<Particle2DSystem>& d);
  // A host that names a description and has no config of its own takes a copy of the description's.
  void OnAfterDeserialize() override;

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::WeakRef<engine::Material> m_Material;
  engine::WeakRef<engine::MeshFilter> m_MeshFilter;
  engine::WeakRef<engine::MeshRenderer> m_MeshRenderer;
  std::string m_SortingLayerName = "Default";
  std::int32_t m_SortingOrder = 0;
  std::unique_ptr<Particle2D> m_Particle2D;
};

class Particle2DGraphic : public engine::MaskableGraphic {
  ENGINE_OBJECT(Particle2DGraphic, engine::MaskableGraphic, "Particle2DGraphic")
 public:
  Particle2D* Emitter() const { return m_Particle2D.get(); }
  void Init();
  void UpdateParticles();
  void Play();
  void Stop(bool clear);
  void ResetParticle();

  std::shared_ptr<engine::Texture> mainTexture() const override;
  void Rebuild(engine::CanvasUpdate executing) override;
  void UpdateGeometry() override;
  void OnPopulateMesh(engine::VertexHelper& vh) override;

  float speedScale = 1;
  bool playOnAwake = true;
  float delayPlay = 0;
  bool prewarm = false;
  bool autoRemove = false;
  std::int32_t simulationSpace = 0;
  bool m_IsCanClear = false;
  std::shared_ptr<ParticleDescriptionAsset> effectConfig;
  std::shared_ptr<Particle2DConfig> configValues;

  static void Describe(engine::Descriptor<Particle2DGraphic>& d);
  void OnAfterDeserialize() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void HandOver();
  void Advance();

  std::unique_ptr<Particle2D> m_Particle2D;
  // The frame whose update advanced the emitter: a rebuild in the same frame hands the mesh over
  // without advancing again.
  int m_AdvancedFrame = -1;
};

// Makes the particle types known to templates (a static library's types register only when
// something refers to them).
void RegisterParticleTypes();
