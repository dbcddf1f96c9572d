/*
 * Models a particle system without storing particles: one clock, a stop time and a clear time are
 * enough to work out the count on demand. Negative stop and clear times mean that neither has
 * happened. Stopping ends emission only, and Advance ends playback once the last particle would
 * have died.
 */
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace engine {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F fn) {
  if (!withChildren || !node()) {
    fn(*this);
    return;
  }
  for (ParticleSystem* p : node()->GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

static float EmissionEnd(const ParticleSystem& p, float stopTime) {
  // Infinity stands for a looping system's end, so taking the minimum with the stop time needs no
  // special case.
  float end = p.loop ? INFINITY : p.duration;
  return stopTime >= 0 ? std::min(end, stopTime) : end;
}

bool ParticleSystem::isEmitting() const { return m_Playing && m_Time < EmissionEnd(*this, m_StopTime); }

int ParticleSystem::particleCount() const {
  // Live particles are those born between these two times. Looping at rate 10 with lifetime 5, at
  // time 8 and never cleared, the window is 3 to 8 and holds 50, before the cap.
  float from = std::max({0.0f, m_Time - startLifetime, m_ClearedAt});
  float to = std::min(m_Time, EmissionEnd(*this, m_StopTime));
  if (to <= from || emissionRate <= 0) return 0;
  double n = std::floor(static_cast<double>(emissionRate) * (to - from));
  return static_cast<int>(std::min<double>(n, maxParticles));
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    // A stopped system whose particles are still fading does not count as running, so Play
    // restarts it from 0. A paused one resumes where it was.
    const bool running = p.m_Playing && p.m_StopTime < 0;
    if (running && !p.m_Paused) return;
    if (!running) {
      p.m_Time = 0;
      p.m_ClearedAt = -1;
      p.m_StopTime = -1;
    }
    p.m_Playing = true;
    p.m_Paused = false;
    ++p.m_PlayCount;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    if (p.m_Playing && p.m_StopTime < 0) p.m_StopTime = p.m_Time;
    // Update does not advance a paused system, so its particles could never die out; it ends at
    // once instead.
    if (p.m_Paused) {
      p.m_Paused = false;
      p.m_Playing = false;
    }
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    if (p.m_Playing) p.m_Paused = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) { p.m_ClearedAt = p.m_Time; });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForEach(withChildren, [t, restart](ParticleSystem& p) {
    if (restart) {
      p.m_Time = 0;
      p.m_ClearedAt = -1;
      p.m_StopTime = -1;
    }
    p.m_Playing = true;
    p.Advance(t);
    // Pausing after the advance holds the simulated moment until Play resumes it.
    p.m_Paused = true;
  });
}

void ParticleSystem::Advance(float dt) {
  m_Time += dt;
  // A stopped system is done once its last particle has died.
  if (m_StopTime >= 0 && m_Time >= m_StopTime + startLifetime) {
    m_Playing = false;
    m_Paused = false;
  }
  // The last particle may be born right at duration, so one more lifetime passes: 5 seconds of
  // emission with lifetime 2 ends at 7.
  if (!loop && m_Time >= duration + startLifetime) m_Playing = false;
}

void ParticleSystem::Start() {
  if (playOnAwake && !m_Playing) Play(false);
}

void ParticleSystem::Update() {
  if (m_Playing && !m_Paused) Advance(Time::deltaTime() * simulationSpeed);
}

}  // namespace engine
