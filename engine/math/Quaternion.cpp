/*
 * Builds rotation quaternions from Euler angles, axis and angle, or directions, then blends,
 * compares and applies them. Normalize is the usual last step of the blends and of the
 * direction-based builders; it, Inverse and AngleAxis answer degenerate input with identity
 * instead of dividing by zero. Since q and -q describe the same rotation, the blends and Angle
 * handle a negative dot product explicitly.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

double NormalizeDegrees(double a) {
  // fmod keeps the sign of its first argument: -30 stays -30 here and is then lifted to 330.
  a = std::fmod(a, 360.0);
  if (a < 0.0) a += 360.0;
  return a;
}

float ToRange360(double deg) {
  float f = static_cast<float>(NormalizeDegrees(deg));
  // A tiny negative angle wraps to 360 - tiny, which may round to exactly 360 in float.
  return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const double hx = xDeg * (M_PI / 360.0), hy = yDeg * (M_PI / 360.0), hz = zDeg * (M_PI / 360.0);
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz, expanded.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
  // Rotation matrix entries of the normalised quaternion; R = Ry * Rx * Rz gives
  // m12 = -sin(x), m02 = sin(y)cos(x), m22 = cos(y)cos(x), m10 = cos(x)sin(z), m11 = cos(x)cos(z).
  double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (n == 0.0) return Vector3::zero();
  const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
  const double m00 = 1 - 2 * (qy * qy + qz * qz);
  const double m02 = 2 * (qx * qz + qw * qy);
  const double m10 = 2 * (qx * qy + qw * qz);
  const double m11 = 1 - 2 * (qx * qx + qz * qz);
  const double m12 = 2 * (qy * qz - qw * qx);
  const double m20 = 2 * (qx * qz - qw * qy);
  const double m22 = 1 - 2 * (qx * qx + qy * qy);
  // Rounding can leave this slightly outside [-1, 1], where asin returns NaN.
  double sx = -m12;
  if (sx > 1.0) sx = 1.0;
  if (sx < -1.0) sx = -1.0;
  const double rx = std::asin(sx);
  double ry, rz;
  // The limit is reached within about 0.06 degrees of x = +-90, where m02, m22, m10 and m11 shrink
  // towards zero and atan2 would read mostly rounding noise. Euler(90, 30, 10) comes back as about
  // (90, 20, 0), the same rotation.
  if (std::fabs(sx) < 0.9999995) {
    ry = std::atan2(m02, m22);
    rz = std::atan2(m10, m11);
  } else {
    // Gimbal lock: only y + z (or y - z) is defined; put it all into y.
    ry = std::atan2(-m20, m00);
    rz = 0.0;
  }
  const double k = 180.0 / M_PI;
  return {ToRange360(rx * k), ToRange360(ry * k), ToRange360(rz * k)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  const double h = angleDeg * (M_PI / 360.0);
  const double s = std::sin(h);
  return {static_cast<float>(n.x * s), static_cast<float>(n.y * s), static_cast<float>(n.z * s),
          static_cast<float>(std::cos(h))};
}

// acos covers 0 to 180 degrees, so the doubled angle covers 0 to 360: a w of -0.7071 reads as 270
// degrees.
void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  double cw = q.w;
  if (cw > 1.0) cw = 1.0;
  if (cw < -1.0) cw = -1.0;
  angleDeg = static_cast<float>(2.0 * std::acos(cw) * 180.0 / M_PI);
  double s = std::sqrt(1.0 - cw * cw);
  // s is the length of the vector part. Near 0 or 360 degrees it vanishes and the axis is
  // undefined, so a fixed one is returned.
  if (s < 1e-6) {
    axis = Vector3::right();
  } else {
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
  }
}

// Divides the conjugate by the squared length, so a non-unit q is inverted too: (0, 0, 0, 2) has n
// = 4 and gives w = 0.5.
Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  if (n == 0.0f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  float m = std::sqrt(Dot(q, q));
  if (m < Mathf::Epsilon) return identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // Negating b on a negative dot product takes the shorter arc; with b = -a the blend stays at a.
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  Quaternion r{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
               a.w + (sign * b.w - a.w) * t};
  return Normalize(r);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  double d = Dot(a, b);
  double sign = 1.0;
  if (d < 0.0) {
    d = -d;
    sign = -1.0;
  }
  // Here the quaternions are less than about 1.8 degrees apart and sin(theta) nears zero, so the
  // linear blend avoids dividing by it.
  if (d > 0.9995) return Lerp(a, b, t);
  double theta = std::acos(d);
  double s = std::sin(theta);
  double wa = std::sin((1.0 - t) * theta) / s;
  double wb = sign * std::sin(t * theta) / s;
  return Normalize({static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                    static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::fabs(Dot(Normalize(a), Normalize(b)));
  // Rotations less than about 0.16 degrees apart give exactly 0, which RotateTowards uses to snap
  // to its target and avoid dividing by zero.
  if (d > 0.999999f) return 0.0f;
  return static_cast<float>(2.0 * std::acos(std::fmin(d, 1.0f)) * 180.0 / M_PI);
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return Slerp(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 f = from.normalized(), t = to.normalized();
  float d = Vector3::Dot(f, t);
  if (d >= 1.0f - 1e-6f) return identity();
  // Opposite directions leave the axis open, and the general formula below would shrink to a zero
  // quaternion. Any perpendicular axis works; up replaces right when f lies along the x axis.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), f);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), f);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(f, t);
  // The cross product and 1 + d are the half-angle sine and cosine scaled by the same factor, so
  // normalising suffices. From +x to +y gives (0, 0, 1, 1), which is 90 degrees about z.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(upwards, f).normalized();
  // Without a usable side vector, as when forward is parallel to upwards, the up hint is ignored.
  if (r.sqrMagnitude() == 0.0f) return FromToRotation(Vector3::forward(), f);
  Vector3 u = Vector3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  double m00 = r.x, m01 = u.x, m02 = f.x;
  double m10 = r.y, m11 = u.y, m12 = f.y;
  double m20 = r.z, m21 = u.z, m22 = f.z;
  double tr = m00 + m11 + m22;
  double qx, qy, qz, qw;
  // Each branch makes s four times one component and divides by it, picking a component that is
  // not near zero. A half turn about y has diagonal (-1, 1, -1), so the m11 branch gets s = 4, qy
  // = 1 and qw = 0.
  if (tr > 0.0) {
    double s = std::sqrt(tr + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Normalize({static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)});
}

// Applies the rotation matrix of q without building a Matrix4x4. The entries assume a unit q,
// which is not normalised here.
Vector3 operator*(Quaternion q, Vector3 v) {
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

}  // namespace engine
