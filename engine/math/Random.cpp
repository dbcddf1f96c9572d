/*
 * Produces a repeatable stream of 32-bit words and shapes it into floats, integers and points.
 * Each draw goes through NextUInt, which advances the four state words, so results depend on both
 * the seed and the order of calls. The point functions retry until a sample fits and so use a
 * varying number of words.
 */
#include "engine/math/Random.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

void RandomSource::InitState(std::uint32_t seed) {
  // Knuth's multiplicative spread fills the other words, so nearby seeds give unrelated streams
  // and the state is never all zero.
  m_X = seed;
  m_Y = m_X * 1812433253u + 1u;
  m_Z = m_Y * 1812433253u + 1u;
  m_W = m_Z * 1812433253u + 1u;
}

std::uint32_t RandomSource::NextUInt() {
  // Must be read before the words shift down, since m_X is overwritten next.
  std::uint32_t t = m_X ^ (m_X << 11);
  m_X = m_Y;
  m_Y = m_Z;
  m_Z = m_W;
  m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
  return m_W;
}

float RandomSource::value() {
  // 23 bits divided by 2^23 - 1: the all-zero and all-one draws give exactly 0 and 1.
  return static_cast<float>(NextUInt() & 0x7fffffu) / 8388607.0f;
}

float RandomSource::Range(float min, float max) {
  float lo = Mathf::Min(min, max), hi = Mathf::Max(min, max);
  float t = value();
  // This form gives exactly min at t = 0 and max at t = 1; the clamp catches rounding in between.
  float v = (1.0f - t) * min + t * max;
  return Mathf::Clamp(v, lo, hi);
}

int RandomSource::Range(int min, int max) {
  // Returns without drawing, so an empty range leaves the stream where it was.
  if (max <= min) return min;
  // 64 bits are needed because the span of two ints can exceed the int range.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(NextUInt() % span));
}

Vector2 RandomSource::insideUnitCircle() {
  for (;;) {
    Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Keeping only points inside the circle, about 79% of the square, spreads them evenly over its
    // area.
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 RandomSource::insideUnitSphere() {
  for (;;) {
    Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 RandomSource::onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    // Very short vectors are redrawn because normalized() could return zero for them.
    if (v.sqrMagnitude() > 1e-6f) return v.normalized();
  }
}

RandomSource& Random::Shared() {
  // Created on first use with a fixed seed, so runs start with the same sequence until InitState
  // is called.
  static RandomSource source(static_cast<std::uint32_t>(0x4f72766));
  return source;
}

}  // namespace engine
