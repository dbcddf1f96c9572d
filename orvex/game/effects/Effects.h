#pragma once
// The effect, audio and small behaviour components, for code that names them all.
#include "orvex/game/effects/AudioManager.h"
#include "orvex/game/effects/CharacterMotionPlayer.h"
#include "orvex/game/effects/EffectController.h"
#include "orvex/game/effects/SmallBehaviours.h"

// Makes every component of this room known by name to templates.
void RegisterEffectsTypes();
