#pragma once
// The engine's vector, colour and rotation types, and the few operations the tweens need on top.
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace tween {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Number of float components, so the interpolation code is written once.
template <class T>
inline constexpr int kCount = 0;
template <>
inline constexpr int kCount<Vector2> = 2;
template <>
inline constexpr int kCount<Vector3> = 3;
template <>
inline constexpr int kCount<Vector4> = 4;
template <>
inline constexpr int kCount<Color> = 4;

template <class T>
float Magnitude(const T& v) {
  float s = 0;
  for (int i = 0; i < kCount<T>; ++i) s += v[i] * v[i];
  return std::sqrt(s);
}

inline float Dot(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }
inline Quaternion AngleAxis(float degrees, Vector3 axis) { return Quaternion::AngleAxis(degrees, axis); }
inline Quaternion Euler(Vector3 degrees) { return Quaternion::Euler(degrees); }
inline Vector3 EulerAngles(Quaternion q) { return q.eulerAngles(); }
inline float Angle(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }
// Spherical interpolation along the shorter arc; t may leave [0, 1] (overshooting eases).
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);

}  // namespace tween
