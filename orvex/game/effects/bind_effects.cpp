/*
 * Exposes four components to scripts, each registered with engine::Behaviour as its base. Instance
 * members go in as methods and properties, while AudioManager's static calls go in as functions.
 */
#include "orvex/game/effects/bind_effects.h"

#include <string>

#include "engine/core/Node.h"
#include "orvex/game/effects/Effects.h"
#include "script/Script.h"

namespace Orvex {

void BindActorHead(script::Binder& b) { b.Class<ActorHead>("ActorHead").Base<engine::Behaviour>(); }

void BindEffectController(script::Binder& b) {
  // The two settings are bound to const getters alone, with no setter registered.
  b.Class<EffectController>("EffectController")
      .Base<engine::Behaviour>()
      .Method("Play", &EffectController::Play)
      .Property("loop", &EffectController::loop)
      .Property("duration", &EffectController::duration);
}

// The positional sound takes a node; a component stands for its node.
void BindAudioManager(script::Binder& b) {
  // PlaySound and PlayMusic are overloaded, so a lambda selects each version; SetMute and the stop
  // calls have a single form and are passed by address.
  b.Class<AudioManager>("AudioManager")
      .Base<engine::Behaviour>()
      .Function("SetMute", &AudioManager::SetMute, {"musicMuted", "soundMuted"})
      .Function("PlaySound", [](const std::string& name) { AudioManager::PlaySound(name); }, {"name"})
      .Function("PlaySound",
                [](const std::string& name, engine::Node* target) { AudioManager::PlaySound(name, target); },
                {"name", "target"})
      .Function("PlaySound",
                [](const std::string& name, engine::Component* target) {
                  // A null component becomes a null node, so AudioManager raises its
                  // ArgumentNullException for "target" instead of this lambda dereferencing null.
                  AudioManager::PlaySound(name, target ? target->node() : nullptr);
                },
                {"name", "target"})
      .Function("PlayMusic", [](const std::string& name) { AudioManager::PlayMusic(name); }, {"name"})
      .Function("PlayMusic", [](const std::string& name, float volume) { AudioManager::PlayMusic(name, volume); },
                {"name", "volume"})
      .Function("StopSound", &AudioManager::StopSound)
      .Function("StopMusic", &AudioManager::StopMusic);
}

void BindTroopController(script::Binder& b) {
  // Valid indices run from 0 to count - 1; others make GetPlaceHolder raise.
  b.Class<TroopController>("TroopController")
      .Base<engine::Behaviour>()
      .Method("GetPlaceHolder", &TroopController::GetPlaceHolder, {"index"})
      .Property("count", &TroopController::count);
}

}  // namespace Orvex
