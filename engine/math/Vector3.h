/*
 * Provides the 3D vector arithmetic that the quaternion code builds on. Helpers take and return
 * vectors by value, and the compound assignments reuse the binary operators. Very short input gets
 * a fixed answer instead of a division: normalized and Project give zero, and Angle gives 0.
 * Conversion to and from Vector2 is implicit, so a 3D value passed where a 2D one is expected
 * silently loses its z.
 */
#pragma once
// float32 3D vector (left-handed, y up: forward is +z, right is +x). Equality is tolerant: two
// vectors are equal when the squared length of their difference is below 1e-10.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
  constexpr operator Vector2() const { return {x, y}; }

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

  // There is no range check: every index other than 0 and 1 reaches z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    float m = magnitude();
    // Quaternion::AngleAxis and LookRotation test for this zero result to detect a missing axis or
    // parallel directions, so changing the fallback or the 1e-5 limit affects them.
    return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
  }
  void Normalize() { *this = normalized(); }
  void Set(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
  }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order matters, as swapping the arguments negates the result. In this frame right x up
  // gives forward: (1, 0, 0) and (0, 1, 0) yield (0, 0, 1).
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude(); }
  static float Magnitude(Vector3 v) { return v.magnitude(); }
  static float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
  static Vector3 Normalize(Vector3 v) { return v.normalized(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static Vector3 Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d(target.x - current.x, target.y - current.y, target.z - current.z);
    float m = d.magnitude();
    // A step that would reach or pass the target lands exactly on it. From the origin to (0, 3, 4)
    // with maxDelta 1, the distance is 5 and the result is (0, 0.6, 0.8). A negative maxDelta
    // moves away from the target, and the zero test then keeps equal points from dividing 0 by 0.
    if (m <= maxDelta || m == 0.0f) return target;
    return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta, current.z + d.z / m * maxDelta};
  }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    float sq = v.sqrMagnitude();
    // Vectors within the limit come back unchanged, without the rounding that rescaling would add.
    if (sq <= maxLength * maxLength) return v;
    float m = std::sqrt(sq);
    return {v.x / m * maxLength, v.y / m * maxLength, v.z / m * maxLength};
  }
  static Vector3 Project(Vector3 v, Vector3 onNormal) {
    // Dividing by the squared length means onNormal need not be a unit vector: projecting (3, 4,
    // 0) on (2, 0, 0) gives sq = 4, d = 1.5 and the result (3, 0, 0).
    float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return zero();
    float d = Dot(v, onNormal) / sq;
    return {onNormal.x * d, onNormal.y * d, onNormal.z * d};
  }
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // Removing the part along the normal leaves the part in the plane, so (3, 4, 0) with normal
    // (2, 0, 0) gives (0, 4, 0). A near-zero normal projects to zero and v comes back unchanged.
    Vector3 p = Project(v, planeNormal);
    return {v.x - p.x, v.y - p.y, v.z - p.z};
  }
  // Angle between the two in degrees, [0, 180].
  static float Angle(Vector3 from, Vector3 to) {
    float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    // The clamp keeps acos from returning NaN when rounding pushes the ratio of parallel or
    // opposite vectors past +-1.
    return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }

  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
  friend Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
  friend Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
  Vector3& operator+=(Vector3 b) { return *this = *this + b; }
  Vector3& operator-=(Vector3 b) { return *this = *this - b; }
  Vector3& operator*=(float d) { return *this = *this * d; }
  Vector3& operator/=(float d) { return *this = *this / d; }
  friend bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
  friend bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
  bool ExactlyEquals(Vector3 b) const { return x == b.x && y == b.y && z == b.z; }
};

}  // namespace engine
