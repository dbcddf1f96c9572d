// The sound and music player: its two sources, mute flags, one-shot and positional sounds, music
// that keeps playing or starts again, clip names from scripts, and a node that goes away.
#include <gtest/gtest.h>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/base/Exception.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/media/AudioSource.h"
#include "orvex/game/effects/AudioManager.h"
#include "orvex/ui/controls/ClickSound.h"

namespace {

using engine::AudioSource;
constexpr float kDt = 1.0f / 60;

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Player::Reset();
    engine::Resources::set_root(std::string(ORVEX_TEST_DIR) + "/fixtures/resources");
    managerNode = engine::Node::Create("Audio");
    managerNode->AddComponent<AudioManager>();
    engine::Player::Step(kDt);  // the manager starts
  }
  void TearDown() override {
    Orvex::ClickSound::SetPlayer(nullptr);
    engine::Player::Reset();
  }
  static AudioSource& Music() { return *AudioManager::musicSource(); }
  static AudioSource& Sound() { return *AudioManager::soundSource(); }

  std::shared_ptr<engine::Node> managerNode;
};

TEST_F(AudioTest, StartAddsTheMusicSourceThenTheSoundSource) {
  auto sources = managerNode->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(AudioManager::musicSource(), sources[0]);
  EXPECT_EQ(AudioManager::soundSource(), sources[1]);
  EXPECT_FALSE(Music().mute());
  EXPECT_FALSE(Sound().mute());
}

TEST_F(AudioTest, TheSameMusicKeepsPlayingAndStopMusicLetsItStartAgain) {
  AudioManager::PlayMusic("theme", 0.5f);
  ASSERT_NE(Music().clip(), nullptr);
  EXPECT_EQ(Music().clip()->name(), "theme");
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_TRUE(Music().loop());
  EXPECT_FLOAT_EQ(Music().volume(), 0.5f);
  engine::Player::StepFrames(30, kDt);
  const float playedFor = Music().time();
  EXPECT_GT(playedFor, 0.4f);

  AudioManager::PlayMusic("theme");  // same name: music and volume unchanged
  EXPECT_FLOAT_EQ(Music().time(), playedFor);
  EXPECT_FLOAT_EQ(Music().volume(), 0.5f);
  AudioManager::PlayMusic("no_such_music");  // not found: unchanged
  EXPECT_EQ(Music().clip()->name(), "theme");
  EXPECT_FLOAT_EQ(Music().time(), playedFor);
  EXPECT_TRUE(Music().isPlaying());

  AudioManager::StopMusic();
  EXPECT_FALSE(Music().isPlaying());
  EXPECT_EQ(Music().clip(), nullptr);
  AudioManager::PlayMusic("theme");
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_FLOAT_EQ(Music().time(), 0.0f);  // from the beginning
  EXPECT_FLOAT_EQ(Music().volume(), 1.0f);

  AudioManager::PlayMusic("battle", 0.75f);  // another name replaces it
  EXPECT_EQ(Music().clip()->name(), "battle");
  EXPECT_FLOAT_EQ(Music().volume(), 0.75f);
}

TEST_F(AudioTest, MusicVolumeIsClampedToZeroToOne) {
  struct Case {
    float given, kept;
  } cases[] = {{1.7f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    AudioManager::StopMusic();
    AudioManager::PlayMusic("theme", c.given);
    EXPECT_FLOAT_EQ(Music().volume(), c.kept) << c.given;
  }
}

TEST_F(AudioTest, OneShotsOverlapAndPositionalSoundsTakeTheSoundMuteFlag) {
  AudioManager::PlaySound("hit");
  AudioManager::PlaySound("hit");
  AudioManager::PlaySound("no_such_sound");
  EXPECT_EQ(Sound().oneShotCount(), 2);

  AudioManager::SetMute(true, false);
  EXPECT_TRUE(Music().mute());
  EXPECT_FALSE(Sound().mute());
  auto unit = engine::Node::Create("Unit");
  AudioManager::PlaySound("boom", unit.get());
  auto* own = unit->GetComponent<AudioSource>();
  ASSERT_NE(own, nullptr) << "a source is added to the target";
  EXPECT_EQ(own->clip()->name(), "boom");
  EXPECT_TRUE(own->isPlaying());
  EXPECT_FALSE(own->mute());
  EXPECT_FLOAT_EQ(own->maxDistance(), 5.0f);
  EXPECT_FLOAT_EQ(own->spatialBlend(), 1.0f);

  // Muting sounds reaches the sound source only; the unit's playing sound is left alone, the next
  // positional sound takes the flag and replaces what the source played.
  AudioManager::SetMute(true, true);
  EXPECT_TRUE(Sound().mute());
  EXPECT_FALSE(own->mute());
  AudioManager::PlaySound("hit", unit.get());
  EXPECT_EQ(unit->GetComponents<AudioSource>().size(), 1u);
  EXPECT_EQ(own->clip()->name(), "hit");
  EXPECT_TRUE(own->mute());

  EXPECT_THROW(AudioManager::PlaySound("hit", nullptr), engine::ArgumentNullException);
  AudioManager::StopSound();
  EXPECT_EQ(Sound().oneShotCount(), 0);
  EXPECT_FALSE(Sound().isPlaying());
}

TEST_F(AudioTest, NamesThatClimbOutOfTheAudioFoldersLoadNothing) {
  // "secret.ogg" exists at the resources root and under Audio/: each of these would reach one.
  AudioManager::PlayMusic("theme");
  for (const char* name :
       {"../../secret", "../secret", "..\\..\\secret", "/secret", "\\secret", "a/../../../secret", "..", ""}) {
    AudioManager::PlaySound(name);
    EXPECT_EQ(Sound().oneShotCount(), 0) << name;
    AudioManager::PlayMusic(name);
    EXPECT_EQ(Music().clip()->name(), "theme") << name;
  }
  AudioManager::PlayMusic("../Music/battle");
  EXPECT_EQ(Music().clip()->name(), "theme") << "'..' is refused wherever it stands";
  // A name with a folder that stays inside plays.
  AudioManager::PlaySound("ui/tap");
  EXPECT_EQ(Sound().oneShotCount(), 1);
}

TEST_F(AudioTest, OnceTheNodeIsGoneTheOperationsThatNeedASourceDoNothing) {
  engine::Object::DestroyImmediate(managerNode.get());
  EXPECT_EQ(AudioManager::musicSource(), nullptr);
  EXPECT_EQ(AudioManager::soundSource(), nullptr);
  AudioManager::PlaySound("hit");
  AudioManager::PlayMusic("theme");
  AudioManager::StopMusic();
  AudioManager::StopSound();
  AudioManager::SetMute(true, true);
  EXPECT_TRUE(AudioManager::musicMuted());
  // The positional form needs no source of the manager's.
  auto unit = engine::Node::Create("Unit");
  AudioManager::PlaySound("boom", unit.get());
  ASSERT_NE(unit->GetComponent<AudioSource>(), nullptr);
  EXPECT_TRUE(unit->GetComponent<AudioSource>()->mute());

  // A new manager applies the flags kept meanwhile to its new sources.
  auto again = engine::Node::Create("Audio again");
  again->AddComponent<AudioManager>();
  engine::Player::Step(kDt);
  EXPECT_TRUE(Music().mute());
  EXPECT_TRUE(Sound().mute());
}

TEST_F(AudioTest, TheButtonClickSoundPlaysThroughTheSoundSource) {
  AudioSource::KeepPlayLogs(true);
  Orvex::ClickSound::Play("ui_click");
  Orvex::ClickSound::Play("ui_click");
  AudioSource::KeepPlayLogs(false);
  ASSERT_EQ(Sound().playLog().size(), 2u);
  EXPECT_EQ(Sound().playLog()[0].action, AudioSource::Action::PlayOneShot);
  EXPECT_EQ(Sound().playLog()[0].clip, "ui_click");
  EXPECT_FLOAT_EQ(Sound().playLog()[0].volume, 1.0f);
}

}  // namespace
