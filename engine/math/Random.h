#pragma once
// Seedable pseudo-random source (xorshift128). value() is uniform in [0, 1] with both ends
// reachable; Range(float, float) includes both ends; Range(int, int) includes min and excludes
// max (Range(0, n) picks an index). RandomSource is an independent stream; Random is the shared
// one that scripts and components use, reseeded with InitState.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = 0) { InitState(seed); }
  void InitState(std::uint32_t seed);

  std::uint32_t NextUInt();
  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform in [min, max] (either order), both ends included.
  float Range(float min, float max);
  // Uniform in [min, max) when min < max; min when the range is empty.
  int Range(int min, int max);
  Vector2 insideUnitCircle();
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();

  struct State {
    std::uint32_t s0, s1, s2, s3;
  };
  State state() const { return {m_X, m_Y, m_Z, m_W}; }
  void set_state(State s) {
    m_X = s.s0;
    m_Y = s.s1;
    m_Z = s.s2;
    m_W = s.s3;
  }

 private:
  std::uint32_t m_X = 0, m_Y = 0, m_Z = 0, m_W = 0;
};

class Random {
 public:
  static void InitState(std::uint32_t seed) { Shared().InitState(seed); }
  static float value() { return Shared().value(); }
  static float Range(float min, float max) { return Shared().Range(min, max); }
  static int Range(int min, int max) { return Shared().Range(min, max); }
  static Vector2 insideUnitCircle() { return Shared().insideUnitCircle(); }
  static Vector3 insideUnitSphere() { return Shared().insideUnitSphere(); }
  static Vector3 onUnitSphere() { return Shared().onUnitSphere(); }
  static RandomSource& Shared();
};

}  // namespace engine
