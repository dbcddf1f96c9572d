/*
 * Feeds text straight to ReadLocaleFile, without files or the shared locale, and compares the
 * resulting entries and the reported line. The rows fix the format: a line splits at its first
 * equals sign, a line without one is skipped, and invalid UTF-8 is replaced rather than refused.
 */
#include <gtest/gtest.h>
#include <map>

#include "orvex/locale/Locale.h"

namespace {

using Orvex::LocaleTable;
using Orvex::ReadLocaleFile;
using Entries = std::map<std::string, std::string>;

// Starts from an empty table and copies the result into an ordered map, so comparison does not
// depend on the table's own order. The bad line is written only when the caller passes a place for
// it.
Entries Read(std::string_view text, std::size_t* badLine = nullptr) {
  LocaleTable table;
  const auto report = ReadLocaleFile(text, table);
  if (badLine) *badLine = report.firstBadLine;
  return Entries(table.begin(), table.end());
}

TEST(LocaleFileReader, ReadsLinesAsTheFormatSays) {
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string text;
    Entries expected;
    std::size_t badLine;
  } cases[] = {
      {"two equals signs", "a=b=c", {{"a", "b=c"}}, 0},
      {"a leading equals sign", "=x", {{"", "x"}}, 0},
      {"no equals sign", "abc\nk=v", {{"k", "v"}}, 0},
      {"empty lines", "\n\nk=v\n\n\n", {{"k", "v"}}, 0},
      {"an empty text", "k=", {{"k", ""}}, 0},
      {"backslash-n", "k=one\\ntwo\\n", {{"k", "one\ntwo\n"}}, 0},
      {"backslash backslash-n", "k=a\\\\nb", {{"k", "a\\\nb"}}, 0},
      {"other escapes stay", "k=a\\tb\\", {{"k", "a\\tb\\"}}, 0},
      {"carriage returns stay",
       "k=v\r\nj=w\r\n\r\n",
       {
           {"k", "v\r"},
           {"j", "w\r"},
       },
       0},
      {"a lone carriage return is no line end", "k=v\rj=w", {{"k", "v\rj=w"}}, 0},
      {"keys and texts untrimmed", " k = v \n", {{" k ", " v "}}, 0},
      {"a duplicate replaces", "k=1\nk=2\nk=3", {{"k", "3"}}, 0},
      {"no final line feed", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}, 0},
      {"a byte-order mark", "\xEF\xBB\xBFk=v", {{"k", "v"}}, 0},
      {"a byte-order mark only at the start", "k=\xEF\xBB\xBFv", {{"k", "\xEF\xBB\xBFv"}}, 0},
      {"a legacy code page",
       "a=ok\nb=caf\xE9\nc=\xE9t\xE9",
       {{"a", "ok"}, {"b", "caf" + replacement}, {"c", replacement + "t" + replacement}},
       2},
      {"truncated inside a character", "k=\xE2\x82", {{"k", replacement}}, 1},
      {"an invalid key", "\n\xFF=v", {{replacement, "v"}}, 2},
      {"UTF-8 text", "k=\xE4\xBD\xA0\xE5\xA5\xBD", {{"k", "\xE4\xBD\xA0\xE5\xA5\xBD"}}, 0},
      {"nothing", "", {}, 0},
  };
  for (const Case& c : cases) {
    // No row expects 99, so a value that was never written cannot pass.
    std::size_t badLine = 99;
    EXPECT_EQ(Read(c.text, &badLine), c.expected) << c.what;
    EXPECT_EQ(badLine, c.badLine) << c.what;
  }
}

TEST(LocaleFileReader, AddsToTheTableItIsGiven) {
  LocaleTable table{{"kept", "old"}, {"k", "old"}};
  const auto report = ReadLocaleFile("k=new\nother=x\nskipped\n", table);
  // Replacing "k" counts as an entry read just as adding "other" does; the line without an equals
  // sign does not.
  EXPECT_EQ(report.entriesRead, 2u);
  EXPECT_EQ(Entries(table.begin(), table.end()), (Entries{{"kept", "old"}, {"k", "new"}, {"other", "x"}}));
}

}  // namespace
