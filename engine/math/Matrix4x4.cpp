/*
 * Builds, combines, inverts and applies 4x4 transforms for column vectors, so in a * b the
 * right-hand matrix acts first. Translation sits in e[12] to e[14], the fourth column that the
 * point transforms add. Builders that start from a plain Matrix4x4 set only some elements and rely
 * on the default constructor leaving the rest zero. The projections look down negative z and map
 * depth to -1 at the near plane and 1 at the far plane.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::identity() {
  Matrix4x4 r;
  r.e[0] = r.e[5] = r.e[10] = r.e[15] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r = identity();
  r.e[12] = t.x;
  r.e[13] = t.y;
  r.e[14] = t.z;
  return r;
}

// Expects a unit quaternion, as nothing is normalised here. A quarter turn about z, (0, 0, 0.7071,
// 0.7071), makes zz and wz 1, so the first column becomes (0, 1, 0) and x turns into y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 r;
  r.m(0, 0) = 1.0f - (yy + zz);
  r.m(0, 1) = xy - wz;
  r.m(0, 2) = xz + wy;
  r.m(1, 0) = xy + wz;
  r.m(1, 1) = 1.0f - (xx + zz);
  r.m(1, 2) = yz - wx;
  r.m(2, 0) = xz - wy;
  r.m(2, 1) = yz + wx;
  r.m(2, 2) = 1.0f - (xx + yy);
  r.m(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.e[0] = s.x;
  r.e[5] = s.y;
  r.e[10] = s.z;
  r.e[15] = 1.0f;
  return r;
}

// Equals Translate(t) * Rotate(q) * Scale(s) without the two products: scaling from the right only
// multiplies each rotation column by its axis factor. A point is therefore scaled, then rotated,
// then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r = Rotate(q);
  for (int row = 0; row < 3; ++row) {
    r.m(row, 0) *= s.x;
    r.m(row, 1) *= s.y;
    r.m(row, 2) *= s.z;
  }
  r.e[12] = t.x;
  r.e[13] = t.y;
  r.e[14] = t.z;
  return r;
}

// Maps each range to -1..1: with left 0 and right 200, x = 50 gives 50 * 0.01 - 1 = -0.5. Each
// pair of bounds must differ, since their difference is a divisor.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r = identity();
  r.m(0, 0) = 2.0f / (right - left);
  r.m(1, 1) = 2.0f / (top - bottom);
  r.m(2, 2) = -2.0f / (zFar - zNear);
  r.m(0, 3) = -(right + left) / (right - left);
  r.m(1, 3) = -(top + bottom) / (top - bottom);
  r.m(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

// fovDeg is the full vertical angle; 90 gives f = 1. The -1 in the last row puts -z into w, so the
// later divide by w shrinks distant points.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  const float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r;
  r.m(0, 0) = f / aspect;
  r.m(1, 1) = f;
  r.m(2, 2) = (zFar + zNear) / (zNear - zFar);
  r.m(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  r.m(3, 2) = -1.0f;
  return r;
}

// Gives the pose of an object standing at from, local to world, rather than a world-to-view
// matrix.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

float Matrix4x4::determinant() const {
  const Matrix4x4& a = *this;
  // Determinant of the 3x3 minor picked by the given rows and columns; the return expands along
  // the top row with alternating signs.
  auto d3 = [&](int r0, int r1, int r2, int c0, int c1, int c2) {
    return a.m(r0, c0) * (a.m(r1, c1) * a.m(r2, c2) - a.m(r1, c2) * a.m(r2, c1)) -
           a.m(r0, c1) * (a.m(r1, c0) * a.m(r2, c2) - a.m(r1, c2) * a.m(r2, c0)) +
           a.m(r0, c2) * (a.m(r1, c0) * a.m(r2, c1) - a.m(r1, c1) * a.m(r2, c0));
  };
  return a.m(0, 0) * d3(1, 2, 3, 1, 2, 3) - a.m(0, 1) * d3(1, 2, 3, 0, 2, 3) + a.m(0, 2) * d3(1, 2, 3, 0, 1, 3) -
         a.m(0, 3) * d3(1, 2, 3, 0, 1, 2);
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan elimination with partial pivoting, in double.
  double a[4][8];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m(r, c);
      // The right half starts as the identity and receives the same row operations as the left, so
      // it holds the inverse once the left is the identity.
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    // No usable pivot means the matrix is singular, and the caller gets the zero matrix instead of
    // an error.
    if (std::fabs(a[pivot][c]) < 1e-30) return zero();
    if (pivot != c)
      for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
    const double inv = 1.0 / a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] *= inv;
    for (int r = 0; r < 4; ++r) {
      // The pivot row must be skipped, or it would subtract itself away.
      if (r == c || a[r][c] == 0.0) continue;
      // Saved first because the loop overwrites a[r][c] when k reaches c.
      const double f = a[r][c];
      for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
    }
  }
  Matrix4x4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m(r, c) = static_cast<float>(a[r][c + 4]);
  return out;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.m(row, col) = m(col, row);
  return r;
}

bool Matrix4x4::isIdentity() const {
  // Multiples of 5 (0, 5, 10, 15) are the diagonal. The comparison is exact, so slight rounding
  // error makes this false.
  for (int i = 0; i < 16; ++i)
    if (e[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) return false;
  return true;
}

// Column lengths carry no sign, so a scale of -2 reads back as 2.
Vector3 Matrix4x4::lossyScale() const {
  return {Vector3(m(0, 0), m(1, 0), m(2, 0)).magnitude(), Vector3(m(0, 1), m(1, 1), m(2, 1)).magnitude(),
          Vector3(m(0, 2), m(1, 2), m(2, 2)).magnitude()};
}

// Uses the third column as forward and the second as up; the first is not read, so a flip along x
// goes unnoticed.
Quaternion Matrix4x4::rotation() const {
  Vector3 f(m(0, 2), m(1, 2), m(2, 2));
  Vector3 u(m(0, 1), m(1, 1), m(2, 1));
  return Quaternion::LookRotation(f, u);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  float x = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3);
  float y = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3);
  float z = m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3);
  float w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
  // The perspective divide; affine matrices have w = 1 and are unchanged by it.
  w = 1.0f / w;
  return {x * w, y * w, z * w};
}

// Skips the bottom row and the divide, so it matches MultiplyPoint only when that row is (0, 0, 0,
// 1).
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
          m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
          m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

// Leaves out the fourth column, so directions ignore translation.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
          m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m(row, k) * b.m(k, col);
      r.m(row, col) = s;
    }
  return r;
}

// Returns w undivided, leaving any perspective divide to the caller.
Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  return {a.m(0, 0) * v.x + a.m(0, 1) * v.y + a.m(0, 2) * v.z + a.m(0, 3) * v.w,
          a.m(1, 0) * v.x + a.m(1, 1) * v.y + a.m(1, 2) * v.z + a.m(1, 3) * v.w,
          a.m(2, 0) * v.x + a.m(2, 1) * v.y + a.m(2, 2) * v.z + a.m(2, 3) * v.w,
          a.m(3, 0) * v.x + a.m(3, 1) * v.y + a.m(3, 2) * v.z + a.m(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.e[i] != b.e[i]) return false;
  return true;
}

}  // namespace engine
