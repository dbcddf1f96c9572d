/*
 * Stores only center and extents and derives min and max on demand. Changes to a corner go through
 * SetMinMax, which recomputes both stored values, and the queries work from the derived corners.
 */
#pragma once
// Axis-aligned box kept as centre and extents (half size). Contains(point) is inclusive at the
// faces; equality is tolerant like Vector3's (centre and extents compared). The default box is
// all zero.
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // Takes the full size, not the half size: (2, 4, 6) is stored as extents (1, 2, 3).
  constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  void set_size(Vector3 s) { extents = s * 0.5f; }
  void set_extents(Vector3 e) { extents = e; }
  void set_center(Vector3 c) { center = c; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void set_min(Vector3 v) { SetMinMax(v, max()); }
  void set_max(Vector3 v) { SetMinMax(min(), v); }

  // Extents come first because center is built from them: corners (0, 0, 0) and (4, 2, 2) give
  // extents (2, 1, 1) and center (2, 1, 1).
  void SetMinMax(Vector3 mn, Vector3 mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }
  // A default box is a point at the origin, so growing one also keeps the origin inside.
  void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.center - b.extents);
    Encapsulate(b.center + b.extents);
  }
  // The amount is the total growth per axis: 2 moves each face out by 1.
  void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
  void Expand(Vector3 amount) { extents += amount * 0.5f; }
  bool Contains(Vector3 p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  bool Intersects(const Bounds& b) const {
    Vector3 mn = min(), mx = max(), bmn = b.min(), bmx = b.max();
    return mn.x <= bmx.x && mx.x >= bmn.x && mn.y <= bmx.y && mx.y >= bmn.y && mn.z <= bmx.z && mx.z >= bmn.z;
  }
  Vector3 ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }
  float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

  friend bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
  friend bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
};

}  // namespace engine
