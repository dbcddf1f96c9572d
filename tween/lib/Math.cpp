/*
 * Blends two rotations by weighting their quaternions by angle and normalizing the result.
 */
#include "tween/lib/Math.h"

#include <algorithm>
#include <cmath>

namespace tween {

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosom = Quaternion::Dot(a, b);
  // q and -q are the same rotation; flipping one selects the shorter arc.
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float ka, kb;
  // For nearly equal rotations sin(om) approaches 0, so linear weights avoid the division.
  if (cosom > 0.9995f) {
    ka = 1 - t;
    kb = t;
  } else {
    const float om = std::acos(std::min(cosom, 1.f));
    const float so = std::sin(om);
    ka = std::sin((1 - t) * om) / so;
    kb = std::sin(t * om) / so;
  }
  return Quaternion::Normalize({a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb});
}

}  // namespace tween
