/*
 * Checks calendar dates against Unix time, the parts and totals of time spans, and that the clock
 * does not run backwards between two reads.
 */
#include <gtest/gtest.h>

#include "engine/base/DateTime.h"

using namespace engine;

TEST(DateTime, EpochCalendarAndDurations) {
  EXPECT_EQ(DateTime(1970, 1, 1).ticks(), DateTime::kUnixEpochTicks);
  DateTime t(2024, 2, 29, 13, 45, 30, 250);
  EXPECT_EQ(t.year(), 2024);
  EXPECT_EQ(t.month(), 2);
  EXPECT_EQ(t.day(), 29);
  EXPECT_EQ(t.hour(), 13);
  EXPECT_EQ(t.millisecond(), 250);
  // Whole seconds only: the 250 milliseconds are dropped.
  EXPECT_EQ(t.ToUnixTimeSeconds(), 1709214330);
  EXPECT_EQ(DateTime::FromUnixTimeSeconds(1709214330).ToUnixTimeSeconds(), 1709214330);

  TimeSpan d = DateTime(2024, 3, 1, 2, 3, 4, 5) - DateTime(2024, 2, 28);
  // From 28 February to 1 March is two days because 2024 has a 29 February.
  EXPECT_EQ(d.days(), 2);
  EXPECT_EQ(d.hours(), 2);
  EXPECT_EQ(d.minutes(), 3);
  EXPECT_EQ(d.seconds(), 4);
  EXPECT_EQ(d.milliseconds(), 5);
  // Two days and two hours make 50 hours; minutes, seconds and milliseconds add their fractions.
  EXPECT_DOUBLE_EQ(d.totalHours(), 50 + 3 / 60.0 + 4 / 3600.0 + 0.005 / 3600.0);
  // 1.0005 s is 1000.5 ms, which rounds to 1001 ms; at 10,000 ticks each that is 10,010,000.
  EXPECT_EQ(TimeSpan::FromSeconds(1.0005).ticks(), 10'010'000);  // rounded to the millisecond
  TimeSpan neg = -TimeSpan(TimeSpan::TicksPerHour + TimeSpan::TicksPerSecond);
  // In a negative span each part carries the sign, rather than borrowing from the hour.
  EXPECT_EQ(neg.hours(), -1);
  EXPECT_EQ(neg.seconds(), -1);

  DateTime now = DateTime::UtcNow();
  EXPECT_GT(now.year(), 2020);
  // Two quick reads may return the same tick, so equality is allowed.
  EXPECT_GE(DateTime::UtcNow(), now);
}
