/*
 * Keeps playback as plain state instead of producing sound. Play, Pause, UnPause and Stop flip the
 * playing and paused flags, while Update moves the main clip's position and counts each one-shot
 * down by the same pitch-scaled step. The control calls also pass through Record, which keeps a
 * bounded log while logging is switched on. Enabling and disabling the component drive the same
 * Play and Stop that callers use.
 */
#include "engine/media/AudioSource.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void AudioSource::Describe(Descriptor<AudioSource>& d) {
  d.Property("clip", &AudioSource::clip, &AudioSource::set_clip)
      .Property("volume", &AudioSource::volume, &AudioSource::set_volume)
      .Property("pitch", &AudioSource::pitch, &AudioSource::set_pitch)
      .Property("loop", &AudioSource::loop, &AudioSource::set_loop)
      .Property("mute", &AudioSource::mute, &AudioSource::set_mute)
      .Property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::set_spatialBlend)
      .Property("minDistance", &AudioSource::minDistance, &AudioSource::set_minDistance)
      .Property("maxDistance", &AudioSource::maxDistance, &AudioSource::set_maxDistance)
      .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::set_playOnAwake);
}

void AudioSource::Record(Action a, const std::shared_ptr<AudioClip>& clip, float volume) {
  if (!s_KeepPlayLogs) return;
  // Dropping the oldest entry before adding keeps the log at or below its capacity.
  if (m_Log.size() >= kPlayLogCapacity) m_Log.erase(m_Log.begin());
  m_Log.push_back({a, clip ? clip->name() : std::string(), volume, Time::frameCount()});
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
  // Assigning the clip already held is a no-op, so it does not interrupt playback.
  if (clip == m_Clip) return;
  m_Clip = std::move(clip);
  m_Playing = false;
  m_Paused = false;
  m_Time = 0;
}

// NaN fails both range comparisons and would pass through the clamp, so it is turned into 0 first.
void AudioSource::set_volume(float v) { m_Volume = std::isnan(v) ? 0 : (v < 0 ? 0 : (v > 1 ? 1 : v)); }

void AudioSource::Play() {
  m_Time = 0;
  m_Paused = false;
  // Without a live clip the source stays stopped, yet the call is still logged below.
  m_Playing = m_Clip != nullptr && m_Clip->alive();
  Record(Action::Play, m_Clip, m_Volume);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || !clip->alive()) return;
  Record(Action::PlayOneShot, clip, m_Volume * volumeScale);
  // A clip with no positive length gets 0 seconds and is dropped by the next unpaused Update.
  m_OneShots.push_back({clip, clip->length() > 0 ? clip->length() : 0});
}

void AudioSource::Stop() {
  m_Playing = false;
  m_Paused = false;
  m_Time = 0;
  m_OneShots.clear();
  Record(Action::Stop, m_Clip, m_Volume);
}

void AudioSource::Pause() {
  if (!m_Playing) return;
  m_Paused = true;
  Record(Action::Pause, m_Clip, m_Volume);
}

void AudioSource::UnPause() {
  if (!m_Paused) return;
  m_Paused = false;
  Record(Action::UnPause, m_Clip, m_Volume);
}

bool AudioSource::isPlaying() const { return (m_Playing && !m_Paused) || !m_OneShots.empty(); }

void AudioSource::Update() {
  float step = Time::deltaTime() * m_Pitch;
  // Pausing freezes the one-shots too, since their countdown lies below this return.
  if (m_Paused) return;
  if (m_Playing) {
    if (!m_Clip || !m_Clip->alive()) {
      m_Playing = false;
    } else {
      m_Time += step;
      float length = m_Clip->length();
      // With length 2, a step from 1.9 to 2.2 wraps to 0.2 when looping; otherwise the clip stops
      // and rewinds to 0.
      if (length > 0 && m_Time >= length) {
        if (m_Loop)
          m_Time = std::fmod(m_Time, length);
        else {
          m_Playing = false;
          m_Time = 0;
        }
      }
    }
  }
  for (auto& shot : m_OneShots) shot.remaining -= step;
  std::erase_if(m_OneShots, [](const OneShot& s) { return s.remaining <= 0 || !s.clip->alive(); });
}

void AudioSource::OnEnable() {
  if (m_PlayOnAwake && m_Clip && !m_Playing) Play();
}

void AudioSource::OnDisable() {
  if (isPlaying()) Stop();
}

}  // namespace engine
