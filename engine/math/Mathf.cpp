/*
 * Converts doubles to int with saturation and finds nearby powers of two.
 */
#include "engine/math/Mathf.h"

namespace engine {

int Mathf::ToIntSaturated(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

int Mathf::NextPowerOfTwo(int v) {
  if (v <= 1) return 1;
  // Subtracting one keeps exact powers: 8 becomes 7, then returns to 8.
  unsigned u = static_cast<unsigned>(v - 1);
  u |= u >> 1;
  u |= u >> 2;
  u |= u >> 4;
  u |= u >> 8;
  u |= u >> 16;
  return u >= 0x7fffffffu ? std::numeric_limits<int>::max() : static_cast<int>(u + 1);
}

int Mathf::ClosestPowerOfTwo(int v) {
  if (v <= 1) return 1;
  int next = NextPowerOfTwo(v);
  int prev = next >> 1;
  // Ties go up: 6 is two away from both 4 and 8, giving 8.
  return (v - prev) < (next - v) ? prev : next;
}

}  // namespace engine
