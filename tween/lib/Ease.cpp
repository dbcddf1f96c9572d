#include "tween/lib/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tween {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;

float BounceOut(float t) {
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

struct Elastic {
  float a, p, s;
  Elastic(float amplitude, float period, float defaultPeriod) {
    p = period > 0 ? period : defaultPeriod;
    a = std::max(amplitude, 1.f);
    s = p / kTwoPi * std::asin(1 / a);
  }
  // The wave growing towards u = 0 (u <= 0), and the one decaying from it (u >= 0).
  float Wave(float u) const { return a * std::exp2(10 * u) * std::sin((u - s) * kTwoPi / p); }
  float Decay(float u) const { return a * std::exp2(-10 * u) * std::sin((u - s) * kTwoPi / p); }
};

// A triangle wave of `flashes` rises with `flashes - 1` dips between them; ends at 1.
float FlashWave(float t, float amount, float period) {
  const int flashes = std::max(1, static_cast<int>(std::lround(amount)));
  const int segments = 2 * flashes - 1;
  const float p = t * segments;
  const int k = std::min(static_cast<int>(p), segments - 1);
  const float local = p - k;
  const float wave = (k % 2 == 0) ? local : 1 - local;
  if (k == 0) return wave;
  period = std::clamp(period, -1.f, 1.f);
  const float floor = period >= 0 ? period * t : -period * (1 - t);
  return wave + (1 - wave) * floor;
}
}  // namespace

bool IsValidEase(int value) {
  return value >= static_cast<int>(Ease::Linear) && value <= static_cast<int>(Ease::FlashInOut);
}

float Evaluate(Ease ease, float t, float amount, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::SineIn:
      return 1 - std::cos(t * kPi / 2);
    case Ease::SineOut:
      return std::sin(t * kPi / 2);
    case Ease::SineInOut:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::QuadIn:
      return t * t;
    case Ease::QuadOut:
      return t * (2 - t);
    case Ease::QuadInOut:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::CubicIn:
      return t * t * t;
    case Ease::CubicOut: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::CubicInOut: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Ease::QuartIn:
      return t * t * t * t;
    case Ease::QuartOut: {
      const float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::QuartInOut: {
      if (t < 0.5f) return 8 * t * t * t * t;
      const float u = t - 1;
      return 1 - 8 * u * u * u * u;
    }
    case Ease::QuintIn:
      return t * t * t * t * t;
    case Ease::QuintOut: {
      const float u = t - 1;
      return u * u * u * u * u + 1;
    }
    case Ease::QuintInOut: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      const float u = 2 * t - 2;
      return 0.5f * u * u * u * u * u + 1;
    }
    case Ease::ExpoIn:
      return std::exp2(10 * (t - 1));
    case Ease::ExpoOut:
      return 1 - std::exp2(-10 * t);
    case Ease::ExpoInOut:
      return t < 0.5f ? 0.5f * std::exp2(20 * t - 10) : 1 - 0.5f * std::exp2(-20 * t + 10);
    case Ease::CircIn:
      return 1 - std::sqrt(1 - t * t);
    case Ease::CircOut: {
      const float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::CircInOut: {
      if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
      const float u = 2 * t - 2;
      return 0.5f * (std::sqrt(1 - u * u) + 1);
    }
    case Ease::ElasticIn:
      return -Elastic(amount, period, 0.3f).Wave(t - 1);
    case Ease::ElasticOut:
      return Elastic(amount, period, 0.3f).Decay(t) + 1;
    case Ease::ElasticInOut: {
      const Elastic e(amount, period, 0.45f);
      const float u = 2 * t - 1;
      return u < 0 ? -0.5f * e.Wave(u) : 0.5f * e.Decay(u) + 1;
    }
    case Ease::BackIn:
      return t * t * ((amount + 1) * t - amount);
    case Ease::BackOut: {
      const float u = t - 1;
      return u * u * ((amount + 1) * u + amount) + 1;
    }
    case Ease::BackInOut: {
      const float s = amount * 1.525f;
      float u = 2 * t;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::BounceIn:
      return 1 - BounceOut(1 - t);
    case Ease::BounceOut:
      return BounceOut(t);
    case Ease::BounceInOut:
      return t < 0.5f ? 0.5f * (1 - BounceOut(1 - 2 * t)) : 0.5f * BounceOut(2 * t - 1) + 0.5f;
    case Ease::Flash:
      return FlashWave(t, amount, period);
    case Ease::FlashIn:
      return FlashWave(t * t, amount, period);
    case Ease::FlashOut:
      return FlashWave(t * (2 - t), amount, period);
    case Ease::FlashInOut:
      return FlashWave(t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t, amount, period);
  }
  return t;  // an out-of-range value cast to Ease plays linearly
}

}  // namespace tween
