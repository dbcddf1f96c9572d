#pragma once
// float32 4x4 matrix acting on column vectors (p' = M * p), stored column-major. m(row, col)
// addresses an entry. TRS composes translate * rotate * scale; MultiplyPoint3x4 is the affine
// point transform, MultiplyPoint the projective one. Ortho and Perspective build clip-space
// projections with z in [-1, 1].
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  // Column-major: e[col * 4 + row].
  float e[16] = {0};

  static Matrix4x4 identity();
  static Matrix4x4 zero() { return {}; }
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Vertical field of view in degrees.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

  float& m(int row, int col) { return e[col * 4 + row]; }
  float m(int row, int col) const { return e[col * 4 + row]; }
  float operator()(int row, int col) const { return m(row, col); }

  Vector4 GetColumn(int c) const { return {e[c * 4], e[c * 4 + 1], e[c * 4 + 2], e[c * 4 + 3]}; }
  Vector4 GetRow(int r) const { return {e[r], e[4 + r], e[8 + r], e[12 + r]}; }
  void SetColumn(int c, Vector4 v) {
    e[c * 4] = v.x;
    e[c * 4 + 1] = v.y;
    e[c * 4 + 2] = v.z;
    e[c * 4 + 3] = v.w;
  }
  void SetRow(int r, Vector4 v) {
    e[r] = v.x;
    e[4 + r] = v.y;
    e[8 + r] = v.z;
    e[12 + r] = v.w;
  }
  Vector3 GetPosition() const { return {e[12], e[13], e[14]}; }

  float determinant() const;
  // General inverse; a singular matrix gives the zero matrix.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  bool isIdentity() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;

  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
  friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

}  // namespace engine
