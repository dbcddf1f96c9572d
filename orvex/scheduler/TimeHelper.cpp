#include "orvex/scheduler/TimeHelper.h"

#include <chrono>
#include <cmath>

#include "engine/base/Exception.h"

namespace Orvex {

namespace {

int64_t SteadyTicks() {
  using namespace std::chrono;
  return duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(steady_clock::now().time_since_epoch()).count();
}

struct State {
  const engine::DateTime m_StandardTime = engine::DateTime::UnixEpoch();
  bool m_Synced = false;
  int64_t m_LocalTimeAtSync = 0;  // monotonic ticks, so device clock changes do not count
  engine::DateTime m_RemoteTimeAtSync;
  TimeHelper::UtcClockFn utc = &engine::DateTime::UtcNow;
  TimeHelper::MonotonicClockFn monotonic = &SteadyTicks;
};

State& S() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* state = new State();
  return *state;
}

}  // namespace

void TimeHelper::Sync(int32_t timestamp) {
  auto& s = S();
  s.m_Synced = true;
  s.m_LocalTimeAtSync = s.monotonic();
  s.m_RemoteTimeAtSync = engine::DateTime::FromUnixTimeSeconds(timestamp);
}

engine::DateTime TimeHelper::now() {
  auto& s = S();
  if (!s.m_Synced) return s.utc();
  return s.m_RemoteTimeAtSync + engine::TimeSpan(s.monotonic() - s.m_LocalTimeAtSync);
}

engine::TimeSpan TimeHelper::SinceEpoch() { return now() - S().m_StandardTime; }

int32_t TimeHelper::timestamp() {
  const double rounded = std::nearbyint(totalSeconds());
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
    throw engine::OverflowException("Value was either too large or too small for an Int32.");
  return static_cast<int32_t>(rounded);
}

double TimeHelper::totalSeconds() { return SinceEpoch().totalSeconds(); }
double TimeHelper::totalMinutes() { return SinceEpoch().totalMinutes(); }
double TimeHelper::totalHours() { return SinceEpoch().totalHours(); }
double TimeHelper::totalMilliseconds() { return SinceEpoch().totalMilliseconds(); }
int32_t TimeHelper::hours() { return SinceEpoch().hours(); }
int32_t TimeHelper::minutes() { return SinceEpoch().minutes(); }
int32_t TimeHelper::seconds() { return SinceEpoch().seconds(); }
int32_t TimeHelper::milliseconds() { return SinceEpoch().milliseconds(); }

void TimeHelper::Reset() { S().m_Synced = false; }

void TimeHelper::SetClocks(UtcClockFn utcNow, MonotonicClockFn monotonicNow) {
  auto& s = S();
  s.utc = utcNow ? utcNow : &engine::DateTime::UtcNow;
  s.monotonic = monotonicNow ? monotonicNow : &SteadyTicks;
}

}  // namespace Orvex
