#pragma once
#include "tween/lib/Enums.h"

namespace tween {

// Overshoot of the back eases, and the amplitude the elastic and flash eases get by default.
inline constexpr float kDefaultOvershoot = 1.70158f;

bool IsValidEase(int value);

// Eased progress for t in [0, 1]: 0 at t = 0 and 1 at t = 1 for every ease. Back eases read
// `overshootOrAmplitude` as the overshoot; elastic eases as the amplitude (below 1 counts as 1)
// with `period` (0 picks the classic 0.3, or 0.45 for in-out); flash eases as the number of
// flashes (rounded, at least 1) with `period` in [-1, 1] making the dips between flashes
// shallower over time (positive) or shallower at first (negative).
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.f);

}  // namespace tween
