/*
 * Checks a server-time helper against two hand-driven clocks, one for UTC and one monotonic.
 * Before Sync, time follows the UTC clock; afterwards it is the synced timestamp plus the
 * monotonic ticks passed since. The fixture installs the fake clocks and then resets the helper
 * before each test, and puts the default clocks back at the end.
 */
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>

#include "engine/base/Exception.h"
#include "orvex/scheduler/TimeHelper.h"

using Orvex::TimeHelper;

namespace {

int64_t g_Utc = 0;  // Unix ticks
int64_t g_Mono = 0;
engine::DateTime Utc() { return engine::DateTime(engine::DateTime::kUnixEpochTicks + g_Utc); }
int64_t Mono() { return g_Mono; }

constexpr int64_t S = engine::TimeSpan::TicksPerSecond;

class TimeHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Utc = 1'700'000'000 * S;
    g_Mono = 123 * S;
    TimeHelper::SetClocks(&Utc, &Mono);
    TimeHelper::Reset();
  }
  void TearDown() override { TimeHelper::SetClocks(nullptr, nullptr); }
  void Advance(int64_t ticks) {
    g_Utc += ticks;
    g_Mono += ticks;
  }
};

TEST_F(TimeHelperTest, BeforeSyncFollowsTheDeviceClock) {
  // The fraction is 0.501 s, just past the half, so the timestamp rounds up to the next second.
  g_Utc = 1'700'000'000 * S + S / 2 + S / 1000;
  EXPECT_EQ(TimeHelper::timestamp(), 1'700'000'001);
  TimeHelper::SetClocks(nullptr, nullptr);
  const auto device =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(TimeHelper::timestamp(), device, 1);
}

TEST_F(TimeHelperTest, RoundsHalvesToEven) {
  TimeHelper::Sync(1000);
  Advance(S * 5 / 2);
  EXPECT_DOUBLE_EQ(TimeHelper::totalSeconds(), 1002.5);
  // 1002.5 goes down to the even 1002, and one second later 1003.5 goes up to the even 1004.
  EXPECT_EQ(TimeHelper::timestamp(), 1002);
  Advance(S);
  EXPECT_EQ(TimeHelper::timestamp(), 1004);
  EXPECT_DOUBLE_EQ(TimeHelper::totalMilliseconds(), 1003500.0);
}

TEST_F(TimeHelperTest, Components) {
  // 13:45:30.250 on some day.
  const int32_t day = 19'000 * 86'400;
  TimeHelper::Sync(day + 13 * 3600 + 45 * 60 + 30);
  Advance(S / 4);
  EXPECT_EQ(TimeHelper::hours(), 13);
  EXPECT_EQ(TimeHelper::minutes(), 45);
  EXPECT_EQ(TimeHelper::seconds(), 30);
  EXPECT_EQ(TimeHelper::milliseconds(), 250);
  EXPECT_EQ(TimeHelper::now().hour(), 13);
  EXPECT_DOUBLE_EQ(TimeHelper::totalHours(), (day + 13 * 3600 + 45 * 60 + 30.25) / 3600.0);
  EXPECT_DOUBLE_EQ(TimeHelper::totalMinutes(), (day + 13 * 3600 + 45 * 60 + 30.25) / 60.0);
}

TEST_F(TimeHelperTest, MovingTheDeviceClockDoesNotMoveServerTime) {
  TimeHelper::Sync(5000);
  Advance(2 * S);
  // Only the UTC clock jumps; the monotonic one still shows 2 s since Sync, which gives 5000 + 2.
  g_Utc -= 3600 * S;  // the user sets the device clock back an hour
  EXPECT_EQ(TimeHelper::timestamp(), 5002);
  TimeHelper::Sync(9000);  // a second Sync restarts from its own timestamp
  Advance(S);
  EXPECT_EQ(TimeHelper::timestamp(), 9001);
}

TEST_F(TimeHelperTest, TimestampOverflowsAfter2038) {
  TimeHelper::Sync(2'147'483'647);
  EXPECT_EQ(TimeHelper::timestamp(), 2'147'483'647);
  // One more second makes 2'147'483'648, one past the largest int32_t, and the call throws instead
  // of wrapping to a negative time.
  Advance(S);
  EXPECT_THROW(TimeHelper::timestamp(), engine::OverflowException);
}

}  // namespace
