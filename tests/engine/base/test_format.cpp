/*
 * Checks composite formatting: numbered items with optional width and format text, escaped braces,
 * and the errors for malformed patterns. The value is formatted first and padded afterwards, and
 * custom arguments get the format text handed to a callback.
 */
#include <gtest/gtest.h>

#include "engine/base/Exception.h"
#include "engine/base/Format.h"

using namespace engine;

TEST(Format, Items) {
  EXPECT_EQ(Format("{0} and {1}", 1, "two"), "1 and two");
  EXPECT_EQ(Format("[{0,5}]", 42), "[   42]");
  EXPECT_EQ(Format("[{0,-5}]", 42), "[42   ]");
  // The width is a minimum; longer text is not cut.
  EXPECT_EQ(Format("[{0,3}]", "toolong"), "[toolong]");
  EXPECT_EQ(Format("{0:N2}", 1234.5), "1,234.50");
  // N1 gives "1,234.6", seven characters, so three spaces fill the width of 10.
  EXPECT_EQ(Format("[{0,10:N1}]", 1234.56), "[   1,234.6]");
  // Read from the left: "{{" is a literal brace, "{0}" the item and "}}" the closing literal.
  EXPECT_EQ(Format("{{{0}}}", 7), "{7}");
  EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
  EXPECT_EQ(Format("{0} {1} {2}", true, 0.1f, 1e15), "True 0.1 1E+15");
  EXPECT_EQ(Format("{0}", FormatArg()), "");
  EXPECT_EQ(Format("{0:X}", 255), "FF");
  EXPECT_EQ(Format("[{0,4}]", "\xC3\xA9"), "[   \xC3\xA9]");  // width counts characters, not bytes
  // Without a colon the callback receives an empty format text; in the next line the doubled brace
  // reaches it as a single one.
  EXPECT_EQ(Format("{0}", FormatArg::Custom([](std::string_view f) { return "<" + std::string(f) + ">"; })), "<>");
  EXPECT_EQ(Format("{0:a}}b}", FormatArg::Custom([](std::string_view f) { return std::string(f); })), "a}b");
  EXPECT_EQ(Format("no items"), "no items");
}

TEST(Format, Errors) {
  // One argument is passed, so index 0 would be valid and only the syntax can cause the exception.
  for (const char* bad : {"{0", "{", "}", "a}b", "{x}", "{0,}", "{0,x}", "{0:ab", "{ 0}", "{-1}", "{0{}"})
    EXPECT_THROW(Format(bad, 1), FormatException) << bad;
  try {
    // Two arguments allow the indices 0 and 1, so 2 is the first one out of range.
    Format("{2}", 1, 2);
    FAIL();
  } catch (const FormatException& e) {
    EXPECT_EQ(e.typeName(), "System.FormatException");
    EXPECT_EQ(e.message(),
              "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
  }
}
