#pragma once
// engine::Time: the game clock and the real clock, both float32 and stamped once per frame by the
// frame loop (Player::Step), so headless runs are deterministic.
//  - time(): game seconds, advanced each frame by deltaTime() = dt * timeScale(); at time scale 0
//    it stands still.
//  - unscaledTime() / realtimeSinceStartup(): the real clock, the sum of unscaled frame deltas
//    (with --realtime the deltas are measured wall time). Long frames are not clamped unless
//    set_maximumDeltaTime() asks for it, so clocks advance by the real gap and catch-up runs happen.
//  - frameCount(): the number of the frame being run (1 for the first Step, 0 before it).
//  - fixedDeltaTime(): the step of the fixed-update phase (one fixed step per frame headless).
#include <limits>

namespace engine {

namespace detail {
struct TimeState {
  float time = 0.0f;
  float deltaTime = 0.0f;
  float unscaledTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float maximumDeltaTime = std::numeric_limits<float>::infinity();
  float fixedDeltaTime = 0.02f;
  int frameCount = 0;
};
}  // namespace detail

class Time {
 public:
  static float time() { return s.time; }
  static double timeAsDouble() { return s.time; }
  static float deltaTime() { return s.deltaTime; }
  static float unscaledTime() { return s.unscaledTime; }
  static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
  static float realtimeSinceStartup() { return s.unscaledTime; }
  static float timeScale() { return s.timeScale; }
  // Negative scales count as 0.
  static void set_timeScale(float v) { s.timeScale = v < 0.0f ? 0.0f : v; }
  static int frameCount() { return s.frameCount; }
  static float maximumDeltaTime() { return s.maximumDeltaTime; }
  static void set_maximumDeltaTime(float v) { s.maximumDeltaTime = v; }
  static float fixedDeltaTime() { return s.fixedDeltaTime; }
  static void set_fixedDeltaTime(float v) { s.fixedDeltaTime = v; }
  static bool inFixedTimeStep() { return false; }
  // Where the two clocks are kept, for readers that look at the stamped value on every use
  // instead of calling (the scheduler's short path).
  static const float* timeSource() { return &s.time; }
  static const float* realtimeSource() { return &s.unscaledTime; }

  // Frame loop: stamps the clocks for a new frame of `unscaledDelta` seconds.
  static void BeginFrame(float unscaledDelta);
  // Back to the start-up state (time scale 1, clocks 0, no clamp).
  static void Reset() { s = State{}; }

 private:
  using State = detail::TimeState;
  static inline State s;
};

}  // namespace engine
