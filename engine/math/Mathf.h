#pragma once
// Scalar helpers on float32 with the engine's conventions: degrees/radians constants, clamping,
// interpolation, round half to even (Round, RoundToInt), Sign(0) == +1, and a float remainder that
// keeps the sign of the dividend.
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159274f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  static constexpr float Deg2Rad = 0.017453292f;
  static constexpr float Rad2Deg = 57.295776f;
  // Smallest positive float (denormal), used for "is this non-zero" style checks.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float MaxValue = 3.40282347e38f;

  static float Abs(float v) { return std::fabs(v); }
  static int Abs(int v) { return v < 0 ? -v : v; }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  static float Sin(float v) { return std::sin(v); }
  static float Cos(float v) { return std::cos(v); }
  static float Tan(float v) { return std::tan(v); }
  static float Asin(float v) { return std::asin(v); }
  static float Acos(float v) { return std::acos(v); }
  static float Atan(float v) { return std::atan(v); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Pow(float b, float e) { return std::pow(b, e); }
  static float Exp(float v) { return std::exp(v); }
  static float Log(float v) { return std::log(v); }
  static float Log(float v, float base) { return std::log(v) / std::log(base); }
  static float Log10(float v) { return std::log10(v); }
  static float Floor(float v) { return std::floor(v); }
  static float Ceil(float v) { return std::ceil(v); }
  // Round half to even: Round(0.5) == 0, Round(1.5) == 2, Round(-2.5) == -2.
  static float Round(float v) { return std::nearbyint(v); }
  // Out-of-range values saturate; NaN gives 0 (a plain cast would be undefined).
  static int ToIntSaturated(double v);
  static int FloorToInt(float v) { return ToIntSaturated(std::floor(v)); }
  static int CeilToInt(float v) { return ToIntSaturated(std::ceil(v)); }
  static int RoundToInt(float v) { return ToIntSaturated(std::nearbyint(static_cast<double>(v))); }
  // +1 for zero and positive values (including +0 and -0), -1 for negative ones.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
  // Remainder with the sign of the dividend (C's fmod): Remainder(-3, 2) == -1.
  static float Remainder(float a, float b) { return std::fmod(a, b); }
  // Wraps into [0, length).
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  // Shortest signed difference between two angles in degrees, in [-180, 180].
  static float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
  }
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  // Equal within a few ulps at the magnitude of the operands.
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  }
  static bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
  static int NextPowerOfTwo(int v);
  static int ClosestPowerOfTwo(int v);
};

}  // namespace engine
