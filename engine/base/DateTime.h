/*
 * Both types wrap a single signed 64-bit tick count, so sums, differences and comparisons are
 * plain integer operations and no time zone is stored. Subtracting one DateTime from another gives
 * a TimeSpan, and adding a TimeSpan to a DateTime gives a new DateTime. Clock parts are cut out of
 * the count by division and remainder each time they are asked for. Unix time is the same count
 * shifted by kUnixEpochTicks.
 */
#pragma once
// UTC points in time and durations, both counted in 100-nanosecond ticks. A DateTime counts from
// 0001-01-01T00:00:00 UTC; the Unix epoch is kUnixEpochTicks.
#include <compare>
#include <cstdint>

namespace engine {

class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  // Explicit, so a bare integer cannot silently turn into a duration; the argument is in ticks,
  // not milliseconds.
  constexpr explicit TimeSpan(int64_t ticks) : m_Ticks(ticks) {}
  // Rounded to the nearest millisecond, as the runtime's From* helpers do.
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);

  constexpr int64_t ticks() const { return m_Ticks; }
  // Components of the duration (truncated towards zero, sign kept).
  constexpr int days() const { return static_cast<int>(m_Ticks / TicksPerDay); }
  // Division drops the smaller units and the remainder drops the larger ones. Minus 90 minutes
  // gives hours() -1 and minutes() -30, so the parts still add up to the whole.
  constexpr int hours() const { return static_cast<int>((m_Ticks / TicksPerHour) % 24); }
  constexpr int minutes() const { return static_cast<int>((m_Ticks / TicksPerMinute) % 60); }
  constexpr int seconds() const { return static_cast<int>((m_Ticks / TicksPerSecond) % 60); }
  constexpr int milliseconds() const { return static_cast<int>((m_Ticks / TicksPerMillisecond) % 1000); }
  // Totals as doubles.
  constexpr double totalDays() const { return static_cast<double>(m_Ticks) / TicksPerDay; }
  // Unlike hours(), this keeps the fraction: 90 minutes gives 1.5 here and 1 there.
  constexpr double totalHours() const { return static_cast<double>(m_Ticks) / TicksPerHour; }
  constexpr double totalMinutes() const { return static_cast<double>(m_Ticks) / TicksPerMinute; }
  constexpr double totalSeconds() const { return static_cast<double>(m_Ticks) / TicksPerSecond; }
  constexpr double totalMilliseconds() const { return static_cast<double>(m_Ticks) / TicksPerMillisecond; }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(m_Ticks + o.m_Ticks); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(m_Ticks - o.m_Ticks); }
  constexpr TimeSpan operator-() const { return TimeSpan(-m_Ticks); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  int64_t m_Ticks = 0;
};

class DateTime {
 public:
  // Equals 719,162 days of 864,000,000,000 ticks each.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  constexpr explicit DateTime(int64_t ticks) : m_Ticks(ticks) {}
  // Midnight UTC of a calendar date, plus a time of day.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

  // The system clock, in UTC.
  static DateTime UtcNow();
  static constexpr DateTime UnixEpoch() { return DateTime(kUnixEpochTicks); }

  constexpr int64_t ticks() const { return m_Ticks; }
  // Whole-second and millisecond Unix time.
  int64_t ToUnixTimeSeconds() const;
  int64_t ToUnixTimeMilliseconds() const;
  static DateTime FromUnixTimeSeconds(int64_t seconds) {
    // Integer arithmetic keeps this exact; second 1 becomes 621,355,968,010,000,000 ticks, and
    // negative seconds give times before 1970.
    return DateTime(kUnixEpochTicks + seconds * TimeSpan::TicksPerSecond);
  }
  // Inherits the millisecond rounding of FromSeconds; for a finer step, add a TimeSpan built from
  // ticks.
  DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }

  int year() const;
  int month() const;
  int day() const;
  // Needs no calendar work, because tick 0 is a midnight and every day has the same number of
  // ticks.
  int hour() const { return static_cast<int>((m_Ticks / TimeSpan::TicksPerHour) % 24); }
  int minute() const { return static_cast<int>((m_Ticks / TimeSpan::TicksPerMinute) % 60); }
  int second() const { return static_cast<int>((m_Ticks / TimeSpan::TicksPerSecond) % 60); }
  int millisecond() const { return static_cast<int>((m_Ticks / TimeSpan::TicksPerMillisecond) % 1000); }

  constexpr DateTime operator+(TimeSpan d) const { return DateTime(m_Ticks + d.ticks()); }
  constexpr DateTime operator-(TimeSpan d) const { return DateTime(m_Ticks - d.ticks()); }
  constexpr TimeSpan operator-(DateTime o) const { return TimeSpan(m_Ticks - o.m_Ticks); }
  // Compares m_Ticks, the only data member, so a later time is the greater one.
  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  void ToDate(int& year, int& month, int& day) const;
  int64_t m_Ticks = 0;
};

}  // namespace engine
