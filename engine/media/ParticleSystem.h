#pragma once
// engine::ParticleSystem: the 3D particle system stand-in. It keeps its play state and a particle
// count that follows from its settings: while emitting it makes `emissionRate` particles a
// second, each living `startLifetime` seconds, at most `maxParticles` at once; emission ends
// after `duration` unless it loops. Time advances with the game clock times simulationSpeed while
// playing.
//  - Play(withChildren) starts (or resumes) it; Stop(withChildren) stops emitting and the system
//    is stopped once its particles are gone; Clear removes every particle.
//  - Simulate(t, withChildren, restart) moves it to time t (from 0 when restart) and leaves it
//    paused, as the effect code's "reset to time 0" uses it.
//  - "withChildren" also reaches the particle systems of the child nodes.
#include "engine/core/Behaviour.h"

namespace engine {

class ParticleSystem : public Behaviour {
  ENGINE_OBJECT(ParticleSystem, Behaviour, "engine.ParticleSystem")
 public:
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Simulate(float t, bool withChildren = true, bool restart = true);

  bool isPlaying() const { return m_Playing && !m_Paused; }
  bool isPaused() const { return m_Paused; }
  bool isStopped() const { return !m_Playing && !m_Paused; }
  bool isEmitting() const;
  float time() const { return m_Time; }
  int particleCount() const;
  int playCount() const { return m_PlayCount; }

  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float emissionRate = 10;
  int maxParticles = 1000;
  float simulationSpeed = 1;

  static void Describe(Descriptor<ParticleSystem>& d);

  void Start() override;
  void Update() override;

 private:
  template <class F>
  void ForEach(bool withChildren, F fn);
  void Advance(float dt);

  bool m_Playing = false;
  bool m_Paused = false;
  float m_Time = 0;
  float m_StopTime = -1;   // emission ended by Stop at this time
  float m_ClearedAt = -1;  // particles born before this are gone
  int m_PlayCount = 0;
};

}  // namespace engine
