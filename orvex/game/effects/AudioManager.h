#pragma once
// AudioManager: the game's sound and music player, all static. The first AudioManager to start
// adds two audio sources to its node, the first for music and the second for sounds, and becomes
// the player behind UIButton's click sound. Until then, and once its node is gone (the sources
// are held weakly), the operations that need a source do nothing.
// Clips load through the asset manager from "Audio/Sound/{name}.ogg" and "Audio/Music/{name}.ogg";
// a name that climbs out of those folders ("..", or a leading "/" or "\") loads nothing.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Descriptor.h"
#include "engine/core/WeakRef.h"
#include "engine/media/AudioSource.h"

namespace engine {
class Node;
}

class AudioManager : public engine::Behaviour {
  ENGINE_OBJECT(AudioManager, engine::Behaviour, "AudioManager")
 public:
  static constexpr float kPositionalMaxDistance = 5.0f;

  // Stores each flag that changes and applies it to its source; sounds already playing on other
  // nodes are not touched.
  static void SetMute(bool musicMuted, bool soundMuted);
  // A one-shot interface sound on the sound source at full volume, overlapping earlier ones.
  static void PlaySound(const std::string& name);
  // A positional sound on target's audio source (one is added when it has none), replacing what
  // that source played: maximum distance 5, fully 3D, the current sound mute flag. A null target
  // raises ArgumentNullException("target").
  static void PlaySound(const std::string& name, engine::Node* target);
  static void PlayMusic(const std::string& name) { PlayMusic(name, 1.0f); }
  // Starts the music looping at the volume clamped to [0, 1]; the music of the same name (or a
  // clip that is not found) leaves what plays unchanged.
  static void PlayMusic(const std::string& name, float volume);
  // Stop the source and remove its clip, so the next PlayMusic of the same name starts again.
  static void StopSound();
  static void StopMusic();

  static engine::AudioSource* musicSource() { return m_MusicSource.get(); }
  static engine::AudioSource* soundSource() { return m_SoundSource.get(); }
  static bool musicMuted() { return m_MusicMuted; }
  static bool soundMuted() { return m_SoundMuted; }

  void Start() override;

  static void Describe(engine::Descriptor<AudioManager>& d);

 private:
  static inline engine::WeakRef<engine::AudioSource> m_MusicSource;
  static inline engine::WeakRef<engine::AudioSource> m_SoundSource;
  static inline bool m_MusicMuted = false;
  static inline bool m_SoundMuted = false;
};
