#pragma once

#include <cstdint>

#include "engine/base/DateTime.h"

namespace Orvex {

// The game server's idea of the current time, in UTC. Sync hands it a server Unix timestamp; from
// then on the server time advances by a monotonic clock, so moving the device clock does not move
// it. Before the first Sync it reports the device's UTC time.
class TimeHelper {
 public:
  static void Sync(int32_t timestamp);

  static engine::DateTime now();
  // totalSeconds rounded to the nearest integer, a half to the even neighbour; fails with an
  // overflow error outside the 32-bit range.
  static int32_t timestamp();
  static double totalSeconds();
  static double totalMinutes();
  static double totalHours();
  static double totalMilliseconds();
  // Components of the time since the epoch: the UTC hour of the day, and so on.
  static int32_t hours();
  static int32_t minutes();
  static int32_t seconds();
  static int32_t milliseconds();

  // Clock sources: the device's UTC time, and a monotonic clock in ticks. Tests and tools may
  // replace them; null restores the system clocks.
  using UtcClockFn = engine::DateTime (*)();
  using MonotonicClockFn = int64_t (*)();
  static void SetClocks(UtcClockFn utcNow, MonotonicClockFn monotonicNow);
  // Forgets the last Sync (tools and tests).
  static void Reset();

 private:
  static engine::TimeSpan SinceEpoch();
};

}  // namespace Orvex
