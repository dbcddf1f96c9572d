/*
 * Converts between calendar dates, Unix time and a count of 100-nanosecond ticks from 0001-01-01.
 * DaysFromCivil and ToDate are inverses, both working in 400-year eras of 146097 days whose years
 * begin in March, so that a leap day falls at the end of a year.
 */
#include "engine/base/DateTime.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
  // Howard Hinnant's algorithm, shifted from 1970-01-01 to 0001-01-01 (719162 days).
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 0001-01-01, y is 0 and doy is 306, so the result is 306 - 719468 + 719162 = 0.
  return era * 146097 + doe - 719468 + 719162;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  // Rounds to whole milliseconds: 1.2346 seconds becomes 1235 ms.
  return TimeSpan(static_cast<int64_t>(std::llround(seconds * 1000.0)) * TicksPerMillisecond);
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  return TimeSpan(static_cast<int64_t>(std::llround(milliseconds)) * TicksPerMillisecond);
}

// The time parts are simply added, so minute 75 carries into the next hour.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
    : m_Ticks(DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
              minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
              millisecond * TimeSpan::TicksPerMillisecond) {}

DateTime DateTime::UtcNow() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since);
  return DateTime(kUnixEpochTicks + ticks.count());
}

int64_t DateTime::ToUnixTimeSeconds() const {
  int64_t t = m_Ticks - kUnixEpochTicks;
  // Rounds down before 1970 too: one tick before the epoch gives -1, where plain division would
  // give 0.
  return (t >= 0 ? t : t - (TimeSpan::TicksPerSecond - 1)) / TimeSpan::TicksPerSecond;
}

int64_t DateTime::ToUnixTimeMilliseconds() const {
  int64_t t = m_Ticks - kUnixEpochTicks;
  return (t >= 0 ? t : t - (TimeSpan::TicksPerMillisecond - 1)) / TimeSpan::TicksPerMillisecond;
}

void DateTime::ToDate(int& year, int& month, int& day) const {
  int64_t z = m_Ticks / TimeSpan::TicksPerDay - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March, so 10 and 11 are January and February, which belong to the next calendar
  // year.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int DateTime::year() const {
  int y, m, d;
  ToDate(y, m, d);
  return y;
}

int DateTime::month() const {
  int y, m, d;
  ToDate(y, m, d);
  return m;
}

int DateTime::day() const {
  int y, m, d;
  ToDate(y, m, d);
  return d;
}

}  // namespace engine
