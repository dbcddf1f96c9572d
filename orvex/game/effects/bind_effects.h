#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps for ActorHead, EffectController, AudioManager and TroopController.
void BindActorHead(script::Binder& b);
void BindEffectController(script::Binder& b);
void BindAudioManager(script::Binder& b);
void BindTroopController(script::Binder& b);

}  // namespace Orvex
