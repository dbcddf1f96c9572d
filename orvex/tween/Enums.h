#pragma once
// The enumerations scripts see as Orvex.Tweening.*. They are the tweening library's own, so
// their numbers reach it unchanged.
#include "tween/lib/Enums.h"

namespace Orvex::Tweening {

using Ease = tween::Ease;
using LoopType = tween::LoopType;
using UpdateType = tween::UpdateType;
using RotateMode = tween::RotateMode;
using PathType = tween::PathType;
using PathMode = tween::PathMode;

}  // namespace Orvex::Tweening
