#pragma once
// EffectController: restarts every animated part of an effect that its template lists (animators
// from their first state, legacy animations, trails, 3D particle systems, 2D particle graphics).
// `loop` and `duration` are the template's settings for scripts; the component does not use them.
// Parts are held weakly: a part that is gone is skipped.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Descriptor.h"
#include "engine/core/WeakRef.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/TrailRenderer.h"
#include "orvex/game/particles/ParticleHosts.h"

class EffectController : public engine::Behaviour {
  ENGINE_OBJECT(EffectController, engine::Behaviour, "EffectController")
 public:
  bool m_Loop = false;
  float m_Duration = 0;
  std::vector<engine::WeakRef<engine::Animator>> m_Animators;
  // The hash of the state each animator plays from the start, one per animator.
  std::vector<std::int32_t> m_AnimatorStateNameHashList;
  std::vector<engine::WeakRef<engine::Animation>> m_Animations;
  std::vector<engine::WeakRef<engine::TrailRenderer>> m_TrailRenderers;
  std::vector<engine::WeakRef<engine::ParticleSystem>> m_ParticleSystems;
  std::vector<engine::WeakRef<Particle2DGraphic>> m_Particle2DGraphics;

  bool loop() const { return m_Loop; }
  float duration() const { return m_Duration; }

  // Animators play their state from normalised time 0 on the first layer that has it, legacy
  // animations their default clip, trails are cleared, particle systems reset to time 0 (without
  // their children) and played, 2D particle graphics reset and played — in that order. An
  // animator without a hash raises InvalidOperationException naming the node and the position,
  // before any part restarts.
  void Play();
  // Freezes and clears every part: animators get speed 0, legacy animations stop, trails are
  // cleared, particle systems are reset to time 0 and left stopped, 2D graphics stop without
  // clearing. Not reachable from scripts.
  void Stop();

  static void Describe(engine::Descriptor<EffectController>& d);
};
