/*
 * Passes one call on to five lists of weakly held parts, looking each part up again on every call.
 * Play checks the hash list in a pass of its own before it touches a part; Stop needs no hashes
 * and has no such check.
 */
#include "orvex/game/effects/EffectController.h"

#include <string>

#include "engine/base/Exception.h"
#include "engine/core/Node.h"

void EffectController::Play() {
  // A dead animator needs no hash. With three animators and two hashes, position 2 throws if that
  // animator is alive; if it is gone, the loop below skips it too, so the hash list is not indexed
  // past its end.
  for (std::size_t i = 0; i < m_Animators.size(); ++i) {
    if (m_Animators[i] && i >= m_AnimatorStateNameHashList.size())
      throw engine::InvalidOperationException("EffectController on '" + (node() ? node()->path() : std::string()) +
                                              "': animator " + std::to_string(i) + " has no state hash (the list has " +
                                              std::to_string(m_AnimatorStateNameHashList.size()) + ")");
  }
  for (std::size_t i = 0; i < m_Animators.size(); ++i)
    if (engine::Animator* a = m_Animators[i].get()) a->Play(m_AnimatorStateNameHashList[i], -1, 0.0f);
  for (const auto& ref : m_Animations)
    if (engine::Animation* a = ref.get()) a->Play();
  for (const auto& ref : m_TrailRenderers)
    if (engine::TrailRenderer* t = ref.get()) t->Clear();
  for (const auto& ref : m_ParticleSystems)
    if (engine::ParticleSystem* p = ref.get()) {
      // The third argument rewinds to time 0. Simulate leaves the system paused, so Play has to
      // follow it.
      p->Simulate(0, false, true);
      p->Play();
    }
  for (const auto& ref : m_Particle2DGraphics)
    if (Particle2DGraphic* g = ref.get()) {
      g->ResetParticle();
      g->Play();
    }
}

void EffectController::Stop() {
  for (const auto& ref : m_Animators)
    if (engine::Animator* a = ref.get()) a->set_speed(0);
  for (const auto& ref : m_Animations)
    if (engine::Animation* a = ref.get()) a->Stop();
  for (const auto& ref : m_TrailRenderers)
    if (engine::TrailRenderer* t = ref.get()) t->Clear();
  for (const auto& ref : m_ParticleSystems)
    if (engine::ParticleSystem* p = ref.get()) p->Simulate(0, false, true);
  for (const auto& ref : m_Particle2DGraphics)
    if (Particle2DGraphic* g = ref.get()) g->Stop(false);
}
