#pragma once
// engine::AudioSource: plays audio clips on a node. Headless nothing is heard; the source keeps
// its settings, advances its play position with the game clock (times the pitch) and records a
// play log that tests read.
//  - Play() (re)starts the clip from the beginning, replacing what the source was playing.
//    A clip of unknown length plays until stopped; otherwise a clip that does not loop stops at
//    its end.
//  - PlayOneShot(clip, volumeScale) plays a clip once on top of whatever plays (one-shots
//    overlap each other); Stop() stops everything, one-shots included.
//  - isPlaying is true while the main clip or any one-shot plays. Disabling the source stops it.
//  - volume is kept in [0, 1].
//  - The play log is kept only while KeepPlayLogs(true) is in force (tests ask for it), and then
//    holds the latest kPlayLogCapacity entries, so a long run with a click per press does not
//    grow.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
  ENGINE_OBJECT(AudioSource, Behaviour, "engine.AudioSource")
 public:
  enum class Action { Play, PlayOneShot, Stop, Pause, UnPause };
  struct LogEntry {
    Action action;
    std::string clip;  // empty when there is none
    float volume;      // the source's volume (times the scale for one-shots)
    int frame;
  };

  const std::shared_ptr<AudioClip>& clip() const { return m_Clip; }
  // Changing the clip stops the main clip (one-shots go on).
  void set_clip(std::shared_ptr<AudioClip> clip);
  float volume() const { return m_Volume; }
  void set_volume(float v);
  float pitch() const { return m_Pitch; }
  void set_pitch(float v) { m_Pitch = v; }
  bool loop() const { return m_Loop; }
  void set_loop(bool v) { m_Loop = v; }
  bool mute() const { return m_Mute; }
  void set_mute(bool v) { m_Mute = v; }
  float spatialBlend() const { return m_SpatialBlend; }
  void set_spatialBlend(float v) { m_SpatialBlend = v < 0 ? 0 : (v > 1 ? 1 : v); }
  float maxDistance() const { return m_MaxDistance; }
  void set_maxDistance(float v) { m_MaxDistance = v; }
  float minDistance() const { return m_MinDistance; }
  void set_minDistance(float v) { m_MinDistance = v; }
  bool playOnAwake() const { return m_PlayOnAwake; }
  void set_playOnAwake(bool v) { m_PlayOnAwake = v; }

  void Play();
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  // Seconds into the main clip.
  float time() const { return m_Time; }
  void set_time(float t) { m_Time = t < 0 ? 0 : t; }
  int oneShotCount() const { return static_cast<int>(m_OneShots.size()); }
  const std::vector<LogEntry>& playLog() const { return m_Log; }
  static constexpr std::size_t kPlayLogCapacity = 1024;
  // Process-wide; off by default.
  static void KeepPlayLogs(bool keep) { s_KeepPlayLogs = keep; }
  static bool keepingPlayLogs() { return s_KeepPlayLogs; }

  static void Describe(Descriptor<AudioSource>& d);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Record(Action a, const std::shared_ptr<AudioClip>& clip, float volume);
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float remaining;
  };
  std::shared_ptr<AudioClip> m_Clip;
  float m_Volume = 1;
  float m_Pitch = 1;
  bool m_Loop = false;
  bool m_Mute = false;
  float m_SpatialBlend = 0;
  float m_MaxDistance = 500;
  float m_MinDistance = 1;
  bool m_PlayOnAwake = true;
  bool m_Playing = false;
  bool m_Paused = false;
  float m_Time = 0;
  std::vector<OneShot> m_OneShots;
  std::vector<LogEntry> m_Log;
  static inline bool s_KeepPlayLogs = false;
};

}  // namespace engine
