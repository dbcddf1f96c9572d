// The effect, audio and troop classes as scripts see them, with the engine's audio source and
// clip.
#include <gtest/gtest.h>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Clone.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/media/MediaTypes.h"
#include "orvex/game/effects/Effects.h"
#include "orvex/game/effects/bind_effects.h"
#include "script/Script.h"
#include "script/engine/EngineClasses.h"
#include "tests/support/LuaState.h"

namespace {

// The nodes are built in C++ and one Lua chunk then acts on them. The chunk finds them by name, so
// the names given here and in the templates must match those in the script.
TEST(EffectsScript, ScriptsPlayEffectsSoundsAndMusicAndReadTroops) {
  engine::Player::Reset();
  // The types are registered before the loads below, whose templates carry components of these
  // kinds.
  engine::RegisterMediaTypes();
  RegisterParticleTypes();
  RegisterEffectsTypes();
  engine::Resources::set_root(std::string(ORVEX_TEST_DIR) + "/fixtures/resources");
  auto audio = engine::Node::Create("Audio");
  audio->AddComponent<AudioManager>();
  auto fx = engine::Instantiate(*engine::Resources::Load<engine::Node>("Effects/Spark"));
  auto troop = engine::Instantiate(*engine::Resources::Load<engine::Node>("Effects/Troop"));
  auto unit = engine::Node::Create("Unit");
  // The manager adds its two audio sources when it starts, which takes a player step. Without this
  // one the chunk would find no AudioSource on the Audio node.
  engine::Player::Step(1.0f / 60);

  test_support::LuaState server;
  server.Register(script::EngineCoreClasses());
  server.Register(
      {"effects",
       {&Orvex::BindActorHead, &Orvex::BindEffectController, &Orvex::BindAudioManager, &Orvex::BindTroopController}});
  // GetComponent on the Audio node yields the music source because the manager adds that one
  // first. Its volume stays 1 since the second PlayMusic repeats the name, which leaves music and
  // volume unchanged. An explicit nil target raises an error, while leaving the target out plays a
  // one-shot on the manager's own source. With two placeholders, 0 and 1 are valid, so 2 and -1
  // must fail. The final return true shows that the chunk ran to its end.
  const char* chunk = R"lua(
    local fx = Engine.Node.FindNode("Spark"):GetComponent(EffectController)
    assert(fx.loop == true and fx.duration == 1.5, "loop and duration read as the template set them")
    fx:Play()
    assert(not pcall(function() fx.loop = false end), "loop is read-only")

    AudioManager.PlayMusic("theme")
    AudioManager.PlayMusic("theme", 0.2)
    local music = Engine.Node.FindNode("Audio"):GetComponent(Engine.AudioSource)
    assert(music.clip.name == "theme" and music.isPlaying and music.loop and music.volume == 1, "music plays")
    assert(music.clip.length == 0, "a file without known headers has no length")
    AudioManager.SetMute(true, false)
    assert(music.mute, "music muted")
    local unit = Engine.Node.FindNode("Unit")
    AudioManager.PlaySound("boom", unit)
    local own = unit:GetComponent(Engine.AudioSource)
    assert(own.clip.name == "boom" and own.maxDistance == 5 and own.spatialBlend == 1 and not own.mute)
    AudioManager.PlaySound("hit", unit.transform)  -- a component stands for its node
    assert(own.clip.name == "hit")
    local ok, err = pcall(AudioManager.PlaySound, "hit", nil)
    assert(not ok and tostring(err):find("(Parameter 'target')", 1, true), tostring(err))
    AudioManager.PlaySound("hit")
    AudioManager.StopMusic()
    assert(music.clip == nil and not music.isPlaying, "StopMusic removes the clip")
    AudioManager.StopSound()

    local troopNode = Engine.Node.FindNode("Troop")
    local troop = troopNode:GetComponent(TroopController)
    assert(troop.count == 2 and troop:GetPlaceHolder(0).name == "Front" and troop:GetPlaceHolder(1).name == "Back")
    ok, err = pcall(troop.GetPlaceHolder, troop, 2)
    assert(not ok and tostring(err):find("(Parameter 'index')", 1, true), tostring(err))
    ok = pcall(troop.GetPlaceHolder, troop, -1)
    assert(not ok, "negative indices are outside the list")
    assert(troopNode:GetComponent(ActorHead) ~= nil and troopNode:GetComponent(ActorHead).enabled, "ActorHead inherits")
    return true
  )lua";
  ASSERT_TRUE(server.ChunkReturnsTrue(chunk));
  // Checked after the chunk because fx:Play() there is what sets this state, on the Animator of
  // the Body node rather than on the effect's root.
  EXPECT_EQ(fx->Find("Body")->GetComponent<engine::Animator>()->GetCurrentStateHash(0), 12) << "Play reached the part";
  engine::Player::Reset();
}

}  // namespace
