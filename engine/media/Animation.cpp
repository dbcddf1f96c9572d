/*
 * Selects a clip by name, restarts its clock and advances it on each Update until it wraps or
 * stops.
 */
#include "engine/media/Animation.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

bool Animation::Play() {
  if (m_Clips.empty()) return false;
  return Play(m_Clip.empty() && m_Clips[0] ? m_Clips[0]->clipName : m_Clip);
}

bool Animation::Play(const std::string& clip) {
  for (auto& c : m_Clips)
    if (c && c->clipName == clip) {
      m_Playing = c;
      m_Time = 0;
      ++m_PlayCount;
      return true;
    }
  return false;
}

void Animation::Stop() {
  m_Playing = nullptr;
  m_Time = 0;
}

void Animation::Start() {
  if (m_PlayAutomatically) Play();
}

void Animation::Update() {
  if (!m_Playing) return;
  m_Time += Time::deltaTime();
  if (m_Time >= m_Playing->length) {
    // Wrapping keeps the overshoot: 2.5 s into a 2 s loop continues at 0.5. A clip without
    // positive length stops even when looping, since fmod by zero gives NaN.
    if (m_Playing->loop && m_Playing->length > 0)
      m_Time = std::fmod(m_Time, m_Playing->length);
    else
      Stop();
  }
}

}  // namespace engine
