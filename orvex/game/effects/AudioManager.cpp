/*
 * Plays music and sounds by name through two audio sources that Start adds to the component's
 * node. While a source is missing, calls that need it do nothing, but mute settings are still
 * remembered. Sounds tied to a node use a source on that node instead.
 */
#include "orvex/game/effects/AudioManager.h"

#include <algorithm>
#include <string_view>

#include "engine/assets/AudioClip.h"
#include "engine/base/Exception.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "orvex/assets/Assets.h"
#include "orvex/ui/controls/ClickSound.h"

namespace {

// Names come from scripts: one that would leave its folder loads nothing.
bool StaysInFolder(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    // Checks whole pieces between separators of either kind: "a/../b" is refused for its middle
    // piece, while "a..b" passes.
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return name.find('\0') == std::string_view::npos;
}

std::shared_ptr<engine::AudioClip> LoadClip(const char* folder, const std::string& name) {
  if (!StaysInFolder(name)) return nullptr;
  // The name may contain subfolders: "ui/click" in the sound folder loads
  // "Audio/Sound/ui/click.ogg".
  return Orvex::Assets::Load<engine::AudioClip>(std::string(folder) + name + ".ogg");
}

}  // namespace

void AudioManager::Start() {
  // The mute flags are process-wide; a fresh world (Player::Reset) starts them afresh.
  static const bool hooked = [] {
    // Sits in a static's initialiser so that later starts do not add the hook again.
    engine::Player::AddResetHook([] { AudioManager::SetMute(false, false); });
    return true;
  }();
  (void)hooked;
  m_MusicSource = node()->AddComponent<engine::AudioSource>();
  m_SoundSource = node()->AddComponent<engine::AudioSource>();
  // Applies flags that were set before these sources existed.
  m_MusicSource->set_mute(m_MusicMuted);
  m_SoundSource->set_mute(m_SoundMuted);
  // The lambda captures nothing, so it does not depend on this component staying alive; the source
  // is looked up on each call.
  Orvex::ClickSound::SetPlayer([](const std::string& sound) { AudioManager::PlaySound(sound); });
}

void AudioManager::SetMute(bool musicMuted, bool soundMuted) {
  // The flag is stored even without a source.
  if (musicMuted != m_MusicMuted) {
    m_MusicMuted = musicMuted;
    if (engine::AudioSource* s = m_MusicSource.get()) s->set_mute(musicMuted);
  }
  if (soundMuted != m_SoundMuted) {
    m_SoundMuted = soundMuted;
    if (engine::AudioSource* s = m_SoundSource.get()) s->set_mute(soundMuted);
  }
}

void AudioManager::PlaySound(const std::string& name) {
  engine::AudioSource* source = m_SoundSource.get();
  if (!source) return;
  if (auto clip = LoadClip("Audio/Sound/", name)) source->PlayOneShot(clip, 1.0f);
}

void AudioManager::PlaySound(const std::string& name, engine::Node* target) {
  // Checked before the clip is loaded, so a null target raises even when the name would load
  // nothing.
  if (!target || !target->alive())
    throw engine::ArgumentNullException("target", "Value cannot be null. (Parameter 'target')");
  auto clip = LoadClip("Audio/Sound/", name);
  if (!clip) return;
  // A source already on the target is reused, so its clip and settings are overwritten.
  engine::AudioSource* source = target->GetComponent<engine::AudioSource>();
  if (!source) source = target->AddComponent<engine::AudioSource>();
  source->set_clip(clip);
  source->set_maxDistance(kPositionalMaxDistance);
  source->set_spatialBlend(1.0f);
  // Taken at each play, because SetMute reaches only the two shared sources.
  source->set_mute(m_SoundMuted);
  source->Play();
}

void AudioManager::PlayMusic(const std::string& name, float volume) {
  engine::AudioSource* source = m_MusicSource.get();
  if (!source) return;
  auto clip = LoadClip("Audio/Music/", name);
  if (!clip) return;
  // Asking for the current track again lets it run on without a restart, and the new volume is not
  // applied.
  if (source->clip() && source->clip()->name() == clip->name()) return;
  source->Stop();
  source->set_volume(std::clamp(volume, 0.0f, 1.0f));
  source->set_loop(true);
  source->set_clip(clip);
  source->Play();
}

void AudioManager::StopSound() {
  if (engine::AudioSource* s = m_SoundSource.get()) {
    // Only the shared source stops; sounds started on a target node play on.
    s->Stop();
    s->set_clip(nullptr);
  }
}

void AudioManager::StopMusic() {
  if (engine::AudioSource* s = m_MusicSource.get()) {
    s->Stop();
    // Clearing the clip also lets PlayMusic start the same track again, since it compares names
    // with the current clip.
    s->set_clip(nullptr);
  }
}
