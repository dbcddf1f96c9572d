#pragma once
#include "tween/lib/TweenManager.h"

namespace tween {

// Drives `manager` from the engine's frame loop: fixed tweens in the fixed step, normal and late
// tweens once per frame after LateUpdate. The shared instance is attached when first used.
void AttachToPlayer(TweenManager& manager);

}  // namespace tween
