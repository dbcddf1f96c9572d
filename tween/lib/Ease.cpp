#include "tween/lib/Ease.h"

#include "tween/lib/EaseKernels.h"

namespace tween {

bool IsValidEase(int value) {
  // Valid only while the Ease values run without gaps from Linear to FlashInOut.
  return value >= static_cast<int>(Ease::Linear) && value <= static_cast<int>(Ease::FlashInOut);
}

float Evaluate(Ease ease, float t, float amount, float period) {
  // An out-of-range value cast to Ease plays linearly.
  return WithEase(ease, [&](auto kind) { return EaseAt<decltype(kind)::value>(t, amount, period); });
}

}  // namespace tween
