/*
 * Simulates a movie by blocking the calling thread until the configured time has passed or
 * something interrupts it, then records the call. The duration and the interrupt flag are atomics,
 * so other threads can reach them during playback; the history has its own mutex.
 */
#include "engine/core/Movie.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct MovieState {
  std::mutex mutex;
  std::vector<Movie::Playback> history;
  std::atomic<float> duration{0.0f};
  std::atomic<bool> interrupt{false};
};

MovieState& M() {
  // Never destroyed: objects released during exit may still reach it.
  static MovieState* m = new MovieState;
  return *m;
}

}  // namespace

bool Movie::PlayFullScreen(const std::string& path, Color background, FullScreenMovieControlMode controlMode,
                           FullScreenMovieScalingMode scalingMode) {
  Log::Info("Playing movie " + path);
  MovieState& m = M();
  // Drops an interrupt requested before this playback began.
  m.interrupt = false;
  const auto start = std::chrono::steady_clock::now();
  const float length = m.duration.load();
  bool interrupted = false;
  while (std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count() < length) {
    // The exchange consumes the interrupt, while queued input is only looked at and remains for
    // the next BeginFrame.
    if (m.interrupt.exchange(false) || (controlMode != FullScreenMovieControlMode::Hidden && Input::hasQueuedInput())) {
      interrupted = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Locked only after the wait, so history() does not block during playback.
  std::lock_guard lock(m.mutex);
  m.history.push_back({path, background, controlMode, scalingMode, interrupted});
  return !interrupted;
}

float Movie::duration() { return M().duration.load(); }
void Movie::set_duration(float seconds) { M().duration = seconds < 0.0f ? 0.0f : seconds; }
void Movie::Interrupt() { M().interrupt = true; }

std::vector<Movie::Playback> Movie::history() {
  std::lock_guard lock(M().mutex);
  return M().history;
}

void Movie::ClearHistory() {
  std::lock_guard lock(M().mutex);
  M().history.clear();
}

}  // namespace engine
