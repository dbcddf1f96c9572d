#pragma once
// Particle2D: the simulation behind the 2D particle hosts. It owns a pool of particles (all
// allocated when the capacity is set, reused afterwards), emits them at a rate, moves them with
// gravity-style or radial motion, interpolates size, rotation and colour over each life and writes
// one textured quad per slot into its mesh. The living particles stay packed at the front: a dead
// one is swapped with the last living one.
//
// Every "v +- w" draws once from the engine's shared random source, in a fixed order, so a seed
// gives the same effect on every machine.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "orvex/game/particles/Particle2DConfig.h"

class Particle2D {
 public:
  using EmitterType = Particle2DEmitterType;

  // One particle as drawn.
  struct ParticleVO {
    float x = 0, y = 0, scale = 1, rotation = 0;
    engine::Color color = engine::Color::white();
    float currentTime = 0, totalTime = 1;
  };
  // One particle as simulated.
  struct PDParticle : ParticleVO {
    engine::Color colorArgb{0, 0, 0, 0}, colorArgbDelta{0, 0, 0, 0};
    float startX = 0, startY = 0;
    float velocityX = 0, velocityY = 0;
    float radialAcceleration = 0, tangentialAcceleration = 0;
    float emitRadius = 0, emitRadiusDelta = 0;
    float emitRotation = 0, emitRotationDelta = 0;
    float rotationDelta = 0, scaleDelta = 0;
  };

  static constexpr std::int32_t MAX_NUM_PARTICLES = 16383;
  static constexpr float kEndless = std::numeric_limits<float>::max();

  Particle2D();
  virtual ~Particle2D() = default;
  Particle2D(const Particle2D&) = delete;
  Particle2D& operator=(const Particle2D&) = delete;

  void Init(engine::Transform* trans, bool isPlayOnAwake);
  void SetParticle2DConfigVO(std::shared_ptr<Particle2DConfig> config, bool prewarm);

  std::int32_t capacity() const { return m_Capacity; }
  void set_capacity(std::int32_t value);

  void Play();
  void Play(float duration);
  void Stop(bool clearParticles);
  void Clear();
  void Populate(std::int32_t count);
  void AdvanceTime(float passedTime);
  void UpdateMesh();
  // Places the four vertices of slot `index` at (x, y), keeping their depth.
  void SetVertex(std::int32_t index, float x, float y);
  void Destroy();

  const std::vector<engine::Vector3>& vertices() const { return m_Vertices; }
  const std::vector<engine::Vector2>& uvs() const { return m_Uvs; }
  const std::vector<engine::Color32>& colors() const { return m_Colors; }
  const std::shared_ptr<Particle2DConfig>& config() const { return m_particleConfigVO; }
  const std::shared_ptr<engine::Mesh>& mesh() const { return m_Mesh; }
  bool isOver() const { return m_isOver; }
  bool isPlaying() const { return m_IsPlayed; }
  bool isEmitting() const { return emissionTime > 0 && emissionRate > 0; }
  std::int32_t numParticles() const { return m_NumParticles; }
  const std::vector<PDParticle>& particles() const { return m_Particles; }
  const engine::Bounds& bounds() const { return m_bounds; }

  float emissionRate = 10;
  float emissionTime = 0;
  float emitterX = 0, emitterY = 0;
  engine::Color color = engine::Color::white();
  engine::WeakRef<engine::Material> material;
  std::int32_t simulationSpace = 0;
  std::function<void()> OnComplete;

 protected:
  virtual PDParticle CreateParticle() { return PDParticle{}; }
  virtual void InitParticle(PDParticle& aParticle);
  virtual void AdvanceParticle(PDParticle& aParticle, float passedTime);

  std::shared_ptr<engine::Mesh> m_Mesh;
  std::vector<engine::Vector3> m_Vertices;
  std::vector<engine::Vector2> m_Uvs;
  std::vector<engine::Color32> m_Colors;
  std::vector<int> m_Triangles;
  std::vector<PDParticle> m_Particles;
  float m_FrameTime = 0;
  std::int32_t m_NumParticles = 0;
  std::int32_t m_Capacity = 100;
  engine::Bounds m_bounds;
  std::shared_ptr<Particle2DConfig> m_particleConfigVO;
  engine::WeakRef<engine::Transform> m_transform;
  bool m_isOver = true;
  bool m_IsPlayed = false;

 private:
  const Particle2DConfig& Config() const;
  void UpdateEmissionRate();
  // The particle hooks without a virtual call when this is a plain emitter.
  void Init1(PDParticle& p) {
    if (m_Plain)
      Particle2D::InitParticle(p);
    else
      InitParticle(p);
  }
  void Advance1(PDParticle& p, float dt) {
    if (m_Plain)
      Particle2D::AdvanceParticle(p, dt);
    else
      AdvanceParticle(p, dt);
  }
  // Subclasses that override the particle hooks get them called; a plain emitter calls its own
  // directly, so the per-particle loop inlines them. (The dynamic type is known only after
  // construction, so this is looked up per batch.)
  void UpdateDispatch() { m_Plain = typeid(*this) == typeid(Particle2D); }
  void Complete();
  void Draw();
  void ZeroSlot(std::int32_t slot);

  bool m_Plain = false;
};
