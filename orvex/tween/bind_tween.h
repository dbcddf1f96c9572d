#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps for Orvex.Tweening.Ease, OrvexTween, Orvex.Tweening.UpdateType,
// Orvex.Tweening.LoopType, Orvex.Tweening.Tween, Orvex.Tweening.Tweener, Orvex.Tweening.Sequence,
// Orvex.Tweening.RotateMode, Orvex.Tweening.PathType and Orvex.Tweening.PathMode, in that order
// of the custom class list.
void BindEase(script::Binder& b);
void BindOrvexTween(script::Binder& b);
void BindUpdateType(script::Binder& b);
void BindLoopType(script::Binder& b);
void BindTween(script::Binder& b);
void BindTweener(script::Binder& b);
void BindSequence(script::Binder& b);
void BindRotateMode(script::Binder& b);
void BindPathType(script::Binder& b);
void BindPathMode(script::Binder& b);

}  // namespace Orvex
