/*
 * Turns linear progress into eased progress, with the ease fixed at compile time. WithEase maps a
 * runtime Ease to a constant type and calls the given functor once with it; inside, EaseAt clamps
 * the ends and Curve picks one formula by if constexpr. The bounce, elastic and flash curves share
 * the helpers in the curves namespace. Nothing here keeps state, so a caller can choose the ease
 * once outside its loop and call EaseAt for each element.
 */
#pragma once
// The ease curves one kind at a time, for loops that step many tweens of the same ease without a
// switch per tween. Evaluate (Ease.h) answers the same values, clamped at both ends.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "tween/lib/Enums.h"

namespace tween {
namespace curves {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;

inline float BounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// A sine wave under an exponential envelope, set up from amplitude a, period p and phase shift s.
// Both Wave and Decay give -1 at u = 0, and the elastic curves rely on that to meet their end
// points.
struct Elastic {
  float a, p, s;
  Elastic(float amplitude, float period, float defaultPeriod) {
    // Zero and negative periods both select the default, which also keeps the divisions by p away
    // from zero.
    p = period > 0 ? period : defaultPeriod;
    // asin below accepts nothing above 1, so 1 / a needs an amplitude of at least 1.
    a = std::max(amplitude, 1.f);
    // The shift makes a * sin(-s * kTwoPi / p) equal -1 for every amplitude. With a = 1 and p =
    // 0.3, asin gives a quarter turn and s is 0.075.
    s = p / kTwoPi * std::asin(1 / a);
  }
  // The wave growing towards u = 0 (u <= 0), and the one decaying from it (u >= 0).
  float Wave(float u) const { return a * std::exp2(10 * u) * std::sin((u - s) * kTwoPi / p); }
  float Decay(float u) const { return a * std::exp2(-10 * u) * std::sin((u - s) * kTwoPi / p); }
};

// A triangle wave of `flashes` rises with `flashes - 1` dips between them; ends at 1.
inline float FlashWave(float t, float amount, float period) {
  // Two flashes make three segments: up, down, up. The count is always odd, so the last segment is
  // a rising one.
  const int flashes = std::max(1, static_cast<int>(std::lround(amount)));
  const int segments = 2 * flashes - 1;
  const float p = t * segments;
  // An eased t can round up to 1, where p equals segments; the limit keeps k on the last segment,
  // with local = 1.
  const int k = std::min(static_cast<int>(p), segments - 1);
  const float local = p - k;
  const float wave = (k % 2 == 0) ? local : 1 - local;
  // The first rise skips the floor below, as a negative period would otherwise lift its start
  // above 0. The join stays smooth in value because the wave is 1 there, where the floor has no
  // effect.
  if (k == 0) return wave;
  period = std::clamp(period, -1.f, 1.f);
  const float floor = period >= 0 ? period * t : -period * (1 - t);
  // Lifts the wave towards 1 by the floor's share of the gap. With 2 flashes, t = 0.5 and period
  // 0.5, the wave is 0.5 and the floor 0.25, giving 0.5 + 0.5 * 0.25 = 0.625.
  return wave + (1 - wave) * floor;
}
}  // namespace curves

// The curve of ease E for t strictly inside (0, 1); see Evaluate for the meaning of the arguments.
template <Ease E>
inline float Curve(float t, [[maybe_unused]] float amount, [[maybe_unused]] float period) {
  using namespace curves;
  if constexpr (E == Ease::Linear) {
    return t;
  } else if constexpr (E == Ease::SineIn) {
    return 1 - std::cos(t * kPi / 2);
  } else if constexpr (E == Ease::SineOut) {
    return std::sin(t * kPi / 2);
  } else if constexpr (E == Ease::SineInOut) {
    return -0.5f * (std::cos(kPi * t) - 1);
  } else if constexpr (E == Ease::QuadIn) {
    return t * t;
  } else if constexpr (E == Ease::QuadOut) {
    return t * (2 - t);
  } else if constexpr (E == Ease::QuadInOut) {
    // Both halves give 0.5 at t = 0.5; the second is 1 - 2 * (1 - t)^2 multiplied out.
    return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
  } else if constexpr (E == Ease::CubicIn) {
    return t * t * t;
  } else if constexpr (E == Ease::CubicOut) {
    const float u = t - 1;
    return u * u * u + 1;
  } else if constexpr (E == Ease::CubicInOut) {
    if (t < 0.5f) return 4 * t * t * t;
    // u runs from -1 to 0 over the second half, so the result goes from 0.5 to 1.
    const float u = 2 * t - 2;
    return 0.5f * u * u * u + 1;
  } else if constexpr (E == Ease::QuartIn) {
    return t * t * t * t;
  } else if constexpr (E == Ease::QuartOut) {
    const float u = t - 1;
    return 1 - u * u * u * u;
  } else if constexpr (E == Ease::QuartInOut) {
    if (t < 0.5f) return 8 * t * t * t * t;
    // Unlike the cubic and quintic forms, u is not doubled here, so the factor is 8: at t = 0.5
    // this is 1 - 8 * 0.0625 = 0.5.
    const float u = t - 1;
    return 1 - 8 * u * u * u * u;
  } else if constexpr (E == Ease::QuintIn) {
    return t * t * t * t * t;
  } else if constexpr (E == Ease::QuintOut) {
    const float u = t - 1;
    return u * u * u * u * u + 1;
  } else if constexpr (E == Ease::QuintInOut) {
    if (t < 0.5f) return 16 * t * t * t * t * t;
    const float u = 2 * t - 2;
    return 0.5f * u * u * u * u * u + 1;
  } else if constexpr (E == Ease::ExpoIn) {
    // Near t = 0 this approaches 2^-10, about 0.001, and not 0; the clamp in EaseAt supplies the
    // exact end value. ExpoOut likewise stops just short of 1.
    return std::exp2(10 * (t - 1));
  } else if constexpr (E == Ease::ExpoOut) {
    return 1 - std::exp2(-10 * t);
  } else if constexpr (E == Ease::ExpoInOut) {
    return t < 0.5f ? 0.5f * std::exp2(20 * t - 10) : 1 - 0.5f * std::exp2(-20 * t + 10);
  } else if constexpr (E == Ease::CircIn) {
    // The root needs t no greater than 1, which the open range of t guarantees.
    return 1 - std::sqrt(1 - t * t);
  } else if constexpr (E == Ease::CircOut) {
    const float u = t - 1;
    return std::sqrt(1 - u * u);
  } else if constexpr (E == Ease::CircInOut) {
    if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
    const float u = 2 * t - 2;
    return 0.5f * (std::sqrt(1 - u * u) + 1);
  } else if constexpr (E == Ease::ElasticIn) {
    // t - 1 places the end of the tween at u = 0, where Wave is -1 and the negation gives 1.
    return -Elastic(amount, period, 0.3f).Wave(t - 1);
  } else if constexpr (E == Ease::ElasticOut) {
    // Decay(0) is -1, so adding 1 starts the curve at 0; the oscillation then dies out around 1.
    return Elastic(amount, period, 0.3f).Decay(t) + 1;
  } else if constexpr (E == Ease::ElasticInOut) {
    const Elastic e(amount, period, 0.45f);
    const float u = 2 * t - 1;
    // Both branches give 0.5 at u = 0, since Wave and Decay are both -1 there.
    return u < 0 ? -0.5f * e.Wave(u) : 0.5f * e.Decay(u) + 1;
  } else if constexpr (E == Ease::BackIn) {
    // Goes below 0 before rising: with amount 1.70158 and t = 0.5 it is 0.25 * (1.35079 -
    // 1.70158), about -0.088. At t = 1 the amount cancels out and leaves 1.
    return t * t * ((amount + 1) * t - amount);
  } else if constexpr (E == Ease::BackOut) {
    const float u = t - 1;
    return u * u * ((amount + 1) * u + amount) + 1;
  } else if constexpr (E == Ease::BackInOut) {
    // The overshoot is scaled up for the halved curves. Any value of s still joins them at 0.5,
    // because it cancels out at u = 1 and, after the shift by 2, at u = -1.
    const float s = amount * 1.525f;
    float u = 2 * t;
    if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
    u -= 2;
    return 0.5f * (u * u * ((s + 1) * u + s) + 2);
  } else if constexpr (E == Ease::BounceIn) {
    // The in form is the out form turned around in both time and value; BounceInOut joins a
    // half-size copy of each at 0.5.
    return 1 - BounceOut(1 - t);
  } else if constexpr (E == Ease::BounceOut) {
    return BounceOut(t);
  } else if constexpr (E == Ease::BounceInOut) {
    return t < 0.5f ? 0.5f * (1 - BounceOut(1 - 2 * t)) : 0.5f * BounceOut(2 * t - 1) + 0.5f;
  } else if constexpr (E == Ease::Flash) {
    return FlashWave(t, amount, period);
  } else if constexpr (E == Ease::FlashIn) {
    // The flash variants bend time with the matching quad curve and leave the wave itself alone,
    // so the flashes come at uneven intervals.
    return FlashWave(t * t, amount, period);
  } else if constexpr (E == Ease::FlashOut) {
    return FlashWave(t * (2 - t), amount, period);
  } else if constexpr (E == Ease::FlashInOut) {
    return FlashWave(t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t, amount, period);
  } else {
    return t;
  }
}

// The eased progress of kind E: 0 up to t = 0, 1 from t = 1, the curve between.
template <Ease E>
inline float EaseAt(float t, float amount, float period) {
  // Several curves only approach 0 or 1, and the circular ones need t within range, so both ends
  // are answered before Curve is called.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return Curve<E>(t, amount, period);
}

// Calls f with the ease kind as a compile-time constant (std::integral_constant<Ease, E>); an
// unknown value is passed as Linear.
template <class F>
[[gnu::always_inline]] inline decltype(auto) WithEase(Ease ease, F&& f) {
  // Each case instantiates f separately, and all instances must return the same type for
  // decltype(auto) to work. With no default label, a compiler that checks switches over
  // enumerations can point out an ease added without a case.
  switch (ease) {
    case Ease::Linear:
      return f(std::integral_constant<Ease, Ease::Linear>{});
    case Ease::SineIn:
      return f(std::integral_constant<Ease, Ease::SineIn>{});
    case Ease::SineOut:
      return f(std::integral_constant<Ease, Ease::SineOut>{});
    case Ease::SineInOut:
      return f(std::integral_constant<Ease, Ease::SineInOut>{});
    case Ease::QuadIn:
      return f(std::integral_constant<Ease, Ease::QuadIn>{});
    case Ease::QuadOut:
      return f(std::integral_constant<Ease, Ease::QuadOut>{});
    case Ease::QuadInOut:
      return f(std::integral_constant<Ease, Ease::QuadInOut>{});
    case Ease::CubicIn:
      return f(std::integral_constant<Ease, Ease::CubicIn>{});
    case Ease::CubicOut:
      return f(std::integral_constant<Ease, Ease::CubicOut>{});
    case Ease::CubicInOut:
      return f(std::integral_constant<Ease, Ease::CubicInOut>{});
    case Ease::QuartIn:
      return f(std::integral_constant<Ease, Ease::QuartIn>{});
    case Ease::QuartOut:
      return f(std::integral_constant<Ease, Ease::QuartOut>{});
    case Ease::QuartInOut:
      return f(std::integral_constant<Ease, Ease::QuartInOut>{});
    case Ease::QuintIn:
      return f(std::integral_constant<Ease, Ease::QuintIn>{});
    case Ease::QuintOut:
      return f(std::integral_constant<Ease, Ease::QuintOut>{});
    case Ease::QuintInOut:
      return f(std::integral_constant<Ease, Ease::QuintInOut>{});
    case Ease::ExpoIn:
      return f(std::integral_constant<Ease, Ease::ExpoIn>{});
    case Ease::ExpoOut:
      return f(std::integral_constant<Ease, Ease::ExpoOut>{});
    case Ease::ExpoInOut:
      return f(std::integral_constant<Ease, Ease::ExpoInOut>{});
    case Ease::CircIn:
      return f(std::integral_constant<Ease, Ease::CircIn>{});
    case Ease::CircOut:
      return f(std::integral_constant<Ease, Ease::CircOut>{});
    case Ease::CircInOut:
      return f(std::integral_constant<Ease, Ease::CircInOut>{});
    case Ease::ElasticIn:
      return f(std::integral_constant<Ease, Ease::ElasticIn>{});
    case Ease::ElasticOut:
      return f(std::integral_constant<Ease, Ease::ElasticOut>{});
    case Ease::ElasticInOut:
      return f(std::integral_constant<Ease, Ease::ElasticInOut>{});
    case Ease::BackIn:
      return f(std::integral_constant<Ease, Ease::BackIn>{});
    case Ease::BackOut:
      return f(std::integral_constant<Ease, Ease::BackOut>{});
    case Ease::BackInOut:
      return f(std::integral_constant<Ease, Ease::BackInOut>{});
    case Ease::BounceIn:
      return f(std::integral_constant<Ease, Ease::BounceIn>{});
    case Ease::BounceOut:
      return f(std::integral_constant<Ease, Ease::BounceOut>{});
    case Ease::BounceInOut:
      return f(std::integral_constant<Ease, Ease::BounceInOut>{});
    case Ease::Flash:
      return f(std::integral_constant<Ease, Ease::Flash>{});
    case Ease::FlashIn:
      return f(std::integral_constant<Ease, Ease::FlashIn>{});
    case Ease::FlashOut:
      return f(std::integral_constant<Ease, Ease::FlashOut>{});
    case Ease::FlashInOut:
      return f(std::integral_constant<Ease, Ease::FlashInOut>{});
  }
  return f(std::integral_constant<Ease, Ease::Linear>{});
}

}  // namespace tween
