/*
 * Checks conversion between UTF-8 and UTF-16, and case mapping. Inside the program a lone
 * surrogate is kept as a three-byte sequence that strict UTF-8 forbids, so UTF-16 text with broken
 * pairs survives the trip. DecodeUtf8 and EncodeUtf8 stand at the border and turn such sequences
 * into U+FFFD.
 */
#include <gtest/gtest.h>

#include "engine/base/Utf.h"

using namespace engine;

TEST(Utf, RoundTripsThroughUtf16KeepingLoneSurrogates) {
  std::u16string cases[] = {
      u"",
      u"abc",
      u"\u00e9t\u00e9",
      u"\U0001F600",
      u"a\xD800z",
      u"\xDC00",
      u"\xD83D",
      std::u16string{0xDBFF, 0xDFFF},
      std::u16string{0xDC00, 0xD800},
  };
  for (auto& s : cases) EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(s)), s);
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800z"), "a\xED\xA0\x80z");
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  // The length counts UTF-16 units, so a character above U+FFFF counts as two.
  EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);
  EXPECT_EQ(Utf16Length("a\xC3\xA9"), 2u);
}

// The second half of a pair must replace the three bytes of the first with one four-byte
// character. In the reverse order the units form no pair and both stay.
TEST(Utf, JoinsAPairAppendedUnitByUnit) {
  std::string s = "x";
  AppendCodeUnit(s, 0xD83D);
  AppendCodeUnit(s, 0xDE00);
  EXPECT_EQ(s, "x\xF0\x9F\x98\x80");
  std::string lone;
  AppendCodeUnit(lone, 0xDE00);
  AppendCodeUnit(lone, 0xD83D);
  EXPECT_EQ(Utf8ToUtf16(lone), (std::u16string{0xDE00, 0xD83D}));
}

// A cut-off but valid beginning such as E2 82 gives one replacement. In ED A0 80 the A0 may not
// follow ED, so each of the three bytes gives its own.
TEST(Utf, InvalidBytesBecomeReplacementCharacters) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"ok", "ok"},
      {"\xFF", "\xEF\xBF\xBD"},
      {"a\xC3", "a\xEF\xBF\xBD"},                                // truncated
      {"\xE2\x82", "\xEF\xBF\xBD"},                              // one maximal subpart
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate from outside
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},  // a real U+FFFD stays
  };
  for (auto& c : cases) EXPECT_EQ(DecodeUtf8(std::string_view(c.in)), c.out) << c.in;
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
  EXPECT_TRUE(IsValidUtf8("\xE6\x97\xA5\xE6\x9C\xAC"));
  // Internal lone surrogates leave the process as U+FFFD.
  EXPECT_EQ(EncodeUtf8("a\xED\xA0\x80"), "a\xEF\xBF\xBD");
  // The length is that of the replaced text: one byte for the letter and three for U+FFFD.
  EXPECT_EQ(EncodedUtf8Length("a\xED\xA0\x80"), 4u);
}

TEST(Utf, Casing) {
  EXPECT_EQ(ToUpper("abc\xC3\xA9\xD0\xB4"), "ABC\xC3\x89\xD0\x94");
  EXPECT_EQ(ToLower("ABC\xC3\x89\xD0\x94"), "abc\xC3\xA9\xD0\xB4");
  EXPECT_EQ(ToUpperCodePoint(0x3C2), 0x3A3u);  // final sigma
}
