/*
 * Checks how numbers become text and how text becomes numbers. The formatting half covers a short
 * general form, a longer form that parses back to the same value, and format strings such as N2 or
 * X4. The parsing half covers accepted and refused spellings and what happens at the edges of each
 * range. Most checks are tables of an input and its expected result run through one loop, and the
 * last test compares two formatters over many generated values.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

#include "engine/base/Exception.h"
#include "engine/base/NumberParse.h"
#include "engine/base/NumberText.h"

using namespace engine;

// Doubles keep 15 significant digits. An exponent appears once the value reaches 1E+15 or falls to
// 1E-05, so 1e14 and 0.0001 stay plain. The choice follows the rounding: 999999999999999.9 has 16
// digits, rounds up to 10^15 and so prints as 1E+15.
TEST(NumberText, GeneralFormatOfDoubles) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {1.0, "1"},
      {-1.5, "-1.5"},
      {0.1, "0.1"},
      {123456.7, "123456.7"},
      {1e15, "1E+15"},
      {1e14, "100000000000000"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {1e-5, "1E-05"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {1.5e-7, "1.5E-07"},
      {1e100, "1E+100"},
      {-2.5e-300, "-2.5E-300"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {99999999999999.99, "100000000000000"},
      {999999999999999.9, "1E+15"},
  };
  // The streamed value tells which row failed, since the rows share this one line.
  for (auto& c : cases) EXPECT_EQ(ToText(c.value), c.text) << c.value;
}

// For floats the switch to an exponent comes after seven digits: 1234567 stays plain, while
// 12345678 rounds to 1.234568E+07.
TEST(NumberText, FloatsUseSevenDigits) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"},
      {123456.7f, "123456.7"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {1e7f, "1E+07"},
      {3.4028235e38f, "3.402823E+38"},
      {1.0f / 3.0f, "0.3333333"},
      {1e-5f, "1E-05"},
      {16777216.0f, "1.677722E+07"},
      {0.5f, "0.5"},
  };
  for (auto& c : cases) EXPECT_EQ(ToText(c.value), c.text) << c.value;
  // The same numbers as doubles carry more digits.
  EXPECT_EQ(ToText(static_cast<double>(0.1f)), "0.100000001490116");
  // Eight digits fit within the fifteen of a double, so the value that needed an exponent as a
  // float stays plain here.
  EXPECT_EQ(ToText(12345678.0), "12345678");
}

TEST(NumberText, NonFiniteAndRoundTrip) {
  EXPECT_EQ(ToText(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(ToText(-std::numeric_limits<double>::infinity()), "-Infinity");
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e15, "1E+15"},
      {1e21, "1E+21"},
      {123456789012345680.0, "1.2345678901234568E+17"},
      {1e-7, "1E-07"},
      {5e-324, "5E-324"},
  };
  // Parsing the text back must give the very same double, so the comparison has no tolerance. That
  // is why 0.1 + 0.2 needs 17 digits here, although ToText shows it as 0.3.
  for (auto& c : cases) {
    EXPECT_EQ(ToRoundTripText(c.value), c.text);
    EXPECT_EQ(ParseDouble(ToRoundTripText(c.value)), c.value);
  }
  // The float overload looks for the shortest digits that identify a float. Widening to double
  // first would bring out digits such as 0.100000001490116.
  EXPECT_EQ(ToRoundTripText(0.1f), "0.1");
  EXPECT_EQ(ToRoundTripText(16777216.0f), "16777216");
  EXPECT_EQ(ToRoundTripText(3.4028235e38f), "3.4028235E+38");
}

TEST(NumberText, StandardFormats) {
  EXPECT_EQ(FormatNumber(1234567.891, "N2"), "1,234,567.89");
  // A value that rounds to zero loses its minus sign.
  EXPECT_EQ(FormatNumber(-0.004, "N2"), "0.00");
  EXPECT_EQ(FormatNumber(-1234.5, "N0"), "-1,235");  // exact ties round away from zero
  EXPECT_EQ(FormatNumber(2.5, "F0"), "3");
  // 0.125 is exact in binary, so this is a true tie and goes up to 0.13.
  EXPECT_EQ(FormatNumber(0.125, "F2"), "0.13");
  EXPECT_EQ(FormatNumber(1.005, "F2"), "1.00");  // 1.005 is just below the tie in binary
  EXPECT_EQ(FormatNumber(3.14159, "F3"), "3.142");
  EXPECT_EQ(FormatNumber(int64_t{42}, "D5"), "00042");
  // The 5 counts digits, not characters; the sign comes on top of the padding.
  EXPECT_EQ(FormatNumber(int64_t{-42}, "D5"), "-00042");
  EXPECT_EQ(FormatNumber(int64_t{255}, "X4"), "00FF");
  // Negative numbers show their 64-bit two's complement, and the case of the format letter sets
  // the case of the digits.
  EXPECT_EQ(FormatNumber(int64_t{-1}, "x"), "ffffffffffffffff");
  EXPECT_EQ(FormatNumber(int64_t{1234567}, "N2"), "1,234,567.00");
  // The E format pads its exponent to three digits, where the general format pads to two.
  EXPECT_EQ(FormatNumber(12345.678, "E2"), "1.23E+004");
  EXPECT_EQ(FormatNumber(0.256, "P1"), "25.6 %");
  EXPECT_THROW(FormatNumber(1.0, "Q"), FormatException);
  EXPECT_THROW(FormatNumber(1.5, "D2"), FormatException);
}

TEST(NumberParse, DoublesAndIntegers) {
  EXPECT_EQ(ParseDouble("0.5"), 0.5);
  EXPECT_EQ(ParseDouble(" -1.25e2 "), -125.0);
  EXPECT_EQ(ParseDouble(".5"), 0.5);
  EXPECT_EQ(ParseDouble("5."), 5.0);
  EXPECT_EQ(ParseDouble("+3"), 3.0);
  // Doubles too large for the type become infinity and too small ones become zero; neither throws,
  // unlike the integer parsers below.
  EXPECT_TRUE(std::isinf(ParseDouble("1e400")));
  EXPECT_EQ(ParseDouble("-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseDouble("1e-400"), 0.0);
  EXPECT_EQ(ParseDouble("0.000000000000000000000000000000000000000000000000000000000000000000"
                        "00000000000000000000000000000000000000000000000000000000000000000000"
                        "00000000000000000000000000000000000000000000000000000000000000000000"
                        "00000000000000000000000000000000000000000000000000000000000000000000"
                        "000000000000000000000000000000000000000000000000000000000000000001"),
            0.0);
  // C's strtod would accept inf, nan and 0x10, so a parser built on it has to refuse them itself.
  for (const char* bad : {"", " ", "-", "1.x", "1e5e5", "1.5.5", "1e", "inf", "nan", "0x10", "1,5", "- 5", "e5"})
    EXPECT_THROW(ParseDouble(bad), FormatException) << bad;

  // The lowest value has no positive counterpart in 64 bits, so parsing the digits as a positive
  // int64_t and negating afterwards would overflow.
  EXPECT_EQ(ParseInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(ParseInt64("9223372036854775807"), INT64_MAX);
  EXPECT_THROW(ParseInt64("9223372036854775808"), OverflowException);
  EXPECT_THROW(ParseInt64("-9223372036854775809"), OverflowException);
  EXPECT_THROW(ParseInt64("12a"), FormatException);
  EXPECT_EQ(ParseUInt64("18446744073709551615"), UINT64_MAX);
  EXPECT_THROW(ParseUInt64("18446744073709551616"), OverflowException);
  // A minus sign is valid syntax here, so -1 is a range error and not a format error, and -0 is
  // simply zero.
  EXPECT_THROW(ParseUInt64("-1"), OverflowException);
  EXPECT_EQ(ParseUInt64("-0"), 0u);
  EXPECT_EQ(ParseInt32(" 200 "), 200);
  EXPECT_THROW(ParseInt32("2147483648"), OverflowException);
  EXPECT_EQ(TryParseInt32("x"), std::nullopt);
  EXPECT_EQ(ParseHex(" 0041"), 0x41u);
  EXPECT_EQ(ParseHex("fFfF "), 0xFFFFu);
  // Spaces around the digits are accepted, but a prefix, a sign or a space between digits is not.
  for (const char* bad : {"", "  ", "0x41", "4 1", "-1", "g"}) EXPECT_THROW(ParseHex(bad), FormatException) << bad;
}

// Ties go to the even neighbour, so 1.5 and 2.5 both give 2. The range check applies to the
// rounded value: 2147483647.4 rounds down and fits, while 2147483647.5 is a tie whose even
// neighbour, 2147483648, is out of range.
TEST(NumberParse, RoundHalfToEvenAndBooleans) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {2.4999, 2},
      {2147483647.4, 2147483647},
      {-2147483648.4, -2147483647 - 1},
  };
  for (auto& c : cases) EXPECT_EQ(ToInt32(c.in), c.out) << c.in;
  EXPECT_THROW(ToInt32(2147483647.5), OverflowException);
  EXPECT_THROW(ToInt32(std::nan("")), OverflowException);
  EXPECT_TRUE(ParseBoolean(" TRUE "));
  EXPECT_FALSE(ParseBoolean("False"));
  EXPECT_THROW(ParseBoolean("1"), FormatException);
}

TEST(NumberText, DefaultTextAgreesWithTheGeneralFormatForManyValues) {
  // The default text takes a shortcut through the shortest digits; it must never differ from
  // rounding the exact value.
  uint32_t bits = 0x3F800000;
  // The bit patterns come from a fixed recurrence on a wrapping unsigned value, so a failure shows
  // up again at the same step of the next run.
  for (int i = 0; i < 200000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    float f;
    std::memcpy(&f, &bits, 4);
    // Some bit patterns stand for infinity or NaN, which have no digits to compare.
    if (!std::isfinite(f)) continue;
    ASSERT_EQ(ToText(f), FormatGeneral(f, 7)) << bits;
    // The factor and the added index give the double digits that a widened float would not have.
    double d = static_cast<double>(f) * 1.0000001 + i;
    ASSERT_EQ(ToText(d), FormatGeneral(d, 15)) << d;
  }
  // Values close to 1 or to a rounding edge: 8388607.5f is an exact tie at seven digits, and
  // 1e-45f gives the smallest positive float.
  for (float f : {9.9999997f, 0.99999994f, 999999.94f, 1e-45f, 8388607.5f, 1.0000001f})
    EXPECT_EQ(ToText(f), FormatGeneral(f, 7)) << f;
}
