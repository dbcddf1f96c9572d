#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

#include "engine/base/Exception.h"
#include "engine/base/NumberText.h"
#include "orvex/data/DecimalToDouble.h"
#include "orvex/data/JSON.h"
#include "orvex/data/JsonScan.h"

using namespace Orvex;

namespace {

// The handle shares its list, so adding through AsList() fills the very list that is returned.
Value MakeList(std::initializer_list<Value> items) {
  Value v = Value::NewList();
  for (auto& i : items) v.AsList().Add(i);
  return v;
}

// Members go in through Set, so their order is the order of writing, which the stringify tests
// depend on.
Value MakeDict(std::initializer_list<std::pair<const char*, Value>> members) {
  Value v = Value::NewDictionary();
  for (auto& [k, m] : members) v.AsDictionary().Set(k, m);
  return v;
}

}  // namespace

TEST(JSONParse, NumberTyping) {
  struct Case {
    const char* text;
    Value value;
  } cases[] = {
      {"0.5", Value(0.5f)},
      {"1e39", Value(1e39)},
      {"-1e39", Value(-1e39)},
      {"3.4028234663852886e38", Value(3.4028234663852886e38f)},
      {"1.5e-50", Value(0.0f)},  // fits the float range, rounds to 0
      {"2147483647", Value(int32_t{2147483647})},
      {"2147483648", Value(int64_t{2147483648})},
      {"-2147483648", Value(int32_t{-2147483647 - 1})},
      {"-2147483649", Value(int64_t{-2147483649})},
      {"9223372036854775807", Value(int64_t{INT64_MAX})},
      {"9223372036854775808", Value(uint64_t{9223372036854775808ull})},
      {"18446744073709551615", Value(uint64_t{UINT64_MAX})},
      {"-9223372036854775808", Value(int64_t{INT64_MIN})},
      {"-0", Value(int32_t{0})},
      {".5", Value(0.5f)},
      {"-.5", Value(-0.5f)},
      {"012", Value(int32_t{0})},
      {"0e5", Value(0.0f)},  // an exponent after a lone 0 belongs to the number
      {"[0E+1,0x]", MakeList({0.0f, 0, Value()})},
      {"1E2", Value(100.0f)},
      {"1e+2", Value(100.0f)},
      {"0.1", Value(0.1f)},
      {"123456789.123", Value(123456789.123f)},
      {" 7 ", Value(int32_t{7})},
  };
  for (auto& c : cases) {
    Value v = JSON::Parse(c.text);
    EXPECT_EQ(v.kind(), c.value.kind()) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  EXPECT_TRUE(std::signbit(JSON::Parse("-0.0").AsSingle()));

  struct Abort {
    const char* text;
    bool overflow;
  } aborts[] = {
      {"-", false},
      {"-x", false},
      {"1.x", false},
      {"1e5e5", false},
      {"1.5.5", false},
      {"1e5.5", false},
      {"[1e]", false},
      {"\"\\u00zz\"", false},
      {"\"\\u 4 1\"", false},
      {"18446744073709551616", true},
      {"-9223372036854775809", true},
      {"[99999999999999999999999]", true},
  };
  for (auto& a : aborts) {
    if (a.overflow)
      EXPECT_THROW(JSON::Parse(a.text), engine::OverflowException) << a.text;
    else
      EXPECT_THROW(JSON::Parse(a.text), engine::FormatException) << a.text;
  }
}

TEST(JSONParse, Recovery) {
  Value null;
  struct Case {
    const char* text;
    Value value;
  } cases[] = {
      {"", null},
      {"   \t\n ", null},
      {"nul", null},
      {"true false", Value(true)},
      {"[1,,2,]", MakeList({1, 2})},
      {"[,]", MakeList({})},
      {"{\"a\":1 \"b\":2}", MakeDict({{"a", 1}, {"b", 2}})},
      {"{\"a\":1,\"a\":2}", MakeDict({{"a", 2}})},
      {"{,\"a\":1,,}", MakeDict({{"a", 1}})},
      {"[1,2", null},
      {"{\"a\":1", null},
      {"{\"a\" 1}", null},
      {"{1:2}", null},
      {"[0", null},
      {"[x]", MakeList({null})},
      {"[tru]", MakeList({null, null, null})},
      {"[\"a\\qb\"]", MakeList({"ab"})},
      {"\"\\u0041\"", Value("A")},
      {"\"\\u 041\"", Value("A")},  // blanks at the ends of the four digits are tolerated
      {"\"abc", null},
      {"\"a\\", null},
      {"\"\\u12\"", null},
      {"[1 2]", MakeList({1, 2})},
      {"[\"\xF0\x9F\x98\x80\"]", MakeList({"\xF0\x9F\x98\x80"})},
      {"[\xF0\x9F\x98\x80]", MakeList({null, null})},  // one character, two code units, two bad elements
      {"\xC2\xA0\xE3\x80\x80[\xEF\xBB\xBF"
       "1]",
       MakeList({1})},  // the wider white-space set
      {"[\"a\xFF"
       "b\"]",
       MakeList({"a\xEF\xBF\xBD"
                 "b"})},
      {"[\"\\ud83d\\ude00\"]", MakeList({"\xF0\x9F\x98\x80"})},
      {"[\"\\ud83d\"]", MakeList({"\xED\xA0\xBD"})},  // a lone surrogate is kept
      // A bad escape of a character outside the basic plane drops the backslash and the high
      // surrogate; the low one and the rest of the value stay.
      {"[\"\\\xF0\x9F\x98\x80\"]", MakeList({"\xED\xB8\x80"})},
      {"[\"a\\\xF0\x9F\x98\x80z\", 2]", MakeList({"a\xED\xB8\x80z", 2})},
      {"{\"k\\\xF0\x9F\x98\x80\":1}", MakeDict({{"k\xED\xB8\x80", 1}})},
      {"[true,false,null]", MakeList({true, false, null})},
      {"{\"a\":[{}]} trailing", MakeDict({{"a", MakeList({MakeDict({})})}})},
      {"\"tab\there\"", Value("tab\there")},  // control characters pass through
  };
  for (auto& c : cases) EXPECT_EQ(JSON::Parse(c.text), c.value) << c.text;
  EXPECT_EQ(JSON::Parse(std::string_view("[1,\0 2]", 7)), null);  // U+0000 reads like the end of the text
  EXPECT_THROW(JSON::Parse(static_cast<const char*>(nullptr)), engine::ArgumentNullException);
}

TEST(JSONParse, DepthLimit) {
  // Nesting of exactly kMaxDepth still has to parse, so the limit is inclusive.
  std::string ok(JSON::kMaxDepth, '[');
  ok += std::string(JSON::kMaxDepth, ']');
  EXPECT_TRUE(JSON::Parse(ok).IsList());
  // Neither this text nor the object text below is ever closed, and a merely truncated text would
  // give null. The exception therefore shows that the limit acts on the way down, before the
  // recursion can exhaust the stack. It also means kMaxDepth has to stay below 600.
  std::string deep(100000, '[');
  EXPECT_THROW(JSON::Parse(deep), engine::FormatException);
  std::string objects;
  for (int i = 0; i < 600; ++i) objects += "{\"a\":";
  EXPECT_THROW(JSON::Parse(objects), engine::FormatException);
}

TEST(JSONParse, ReviverOrder) {
  // The reviver runs on children before their container, and on the root last with an empty key;
  // list elements get their index as key. Its result replaces the value, so 10 and 20 are already
  // 11 and 21 when "a" is visited.
  std::vector<std::string> keys;
  Value v = JSON::Parse("{\"a\":[10,20],\"b\":{\"c\":true}}", [&](const std::string& key, const Value& value) {
    keys.push_back(key);
    if (value.kind() == ValueKind::Int32) return Value(value.AsInt32() + 1);
    return value;
  });
  EXPECT_EQ(keys, (std::vector<std::string>{"0", "1", "a", "c", "b", ""}));
  EXPECT_EQ(v, MakeDict({{"a", MakeList({11, 21})}, {"b", MakeDict({{"c", true}})}}));
}

TEST(JSONStringify, ValuesAndEscapes) {
  struct Case {
    Value value;
    const char* text;
  } cases[] = {
      {Value(), "null"},
      {JSON::undefined, "null"},
      {Value(true), "true"},
      {Value(int32_t{-5}), "-5"},
      {Value(uint64_t{UINT64_MAX}), "18446744073709551615"},
      {Value(0.1f), "0.1"},
      {Value(0.1), "0.1"},
      {Value(1e15), "1E+15"},
      {Value(1e-5), "1E-05"},
      {Value(123456.7), "123456.7"},
      {Value(static_cast<double>(0.1f)), "0.100000001490116"},
      {Value(12345678.0f), "1.234568E+07"},
      {Value(NAN), "null"},
      {Value(-INFINITY), "null"},
      {Value::Decimal("1.50"), "1.50"},
      {Value::Char(u'\t'), "\"\\t\""},
      {Value::Char(u'\u00e9'), "\"\\u00e9\""},
      {Value("\xC3\xA9\t"), "\"\\u00e9\\t\""},
      {Value("q\"b\\s/\b\f\n\r"), "\"q\\\"b\\\\s/\\b\\f\\n\\r\""},
      {Value("\x01\x1f\x7f"), "\"\\u0001\\u001f\x7f\""},
      {Value("\xF0\x9F\x98\x80"), "\"\\ud83d\\ude00\""},
      {Value("\xED\xA0\xBD"), "\"\\ud83d\""},
      {Value(std::string_view("a\0b", 3)), "\"a\\u0000b\""},
      {MakeDict({}), "{}"},
      {MakeList({}), "[]"},
      {MakeDict({{"a", 1}, {"b", MakeList({true})}}), "{\"a\":1,\"b\":[true]}"},
  };
  for (auto& c : cases) EXPECT_EQ(JSON::Stringify(c.value), c.text);
}

// Floats and doubles are written with the runtime's number text whatever the writer's path:
// random bit patterns, ties at the eighth digit, and the edges of the plain (no exponent) form.
TEST(JSONStringify, NumberTextOfReals) {
  std::vector<float> floats = {1234566.5f,    1234567.5f,      9999999.0f, 9999999.5f,  0.00001f,
                               0.0000099999f, 0.000099999995f, 1e7f,       16777215.0f, 0.1f,
                               1.0f / 3.0f,   123456.75f,      8388607.5f};
  std::mt19937 rng(11);
  for (int i = 0; i < 60000; ++i) {
    uint32_t bits = rng();
    // Mostly magnitudes that are written without an exponent.
    if (i % 4) bits = (bits & 0x807FFFFFu) | ((110u + rng() % 40u) << 23);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) floats.push_back(f);
  }
  for (float f : floats) {
    ASSERT_EQ(JSON::Stringify(Value(f)), engine::ToText(f)) << f;
    ASSERT_EQ(JSON::Stringify(Value(-f)), engine::ToText(-f)) << f;
  }
  for (double d : {0.1, 1e300, -2.5e-7, 123456789012345.0, 1.0 / 3.0})
    EXPECT_EQ(JSON::Stringify(Value(d)), engine::ToText(d)) << d;
  // Subnormal doubles are coarser than 15 digits: they are rounded to 15, not written shortest.
  struct Subnormal {
    double value;
    const char* text;
  } subnormals[] = {
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {-std::numeric_limits<double>::denorm_min(), "-4.94065645841247E-324"},
      {1e-320, "9.99988867182683E-321"},
      {1.5e-315, "1.50000000019285E-315"},
      {std::nextafter(std::numeric_limits<double>::min(), 0.0), "2.2250738585072E-308"},
      {std::numeric_limits<double>::min(), "2.2250738585072E-308"},
  };
  for (auto& c : subnormals) EXPECT_EQ(JSON::Stringify(Value(c.value)), c.text) << c.text;
}

TEST(JSONStringify, SpaceRules) {
  Value v = MakeDict({{"a", 1}, {"b", MakeList({true})}});
  EXPECT_EQ(JSON::Stringify(v, 2), "{\n  \"a\": 1,\n  \"b\": [\n    true\n  ]\n}");
  struct Case {
    std::string text;
    std::string indent;
  } cases[] = {
      {JSON::Stringify(MakeList({1}), 20), std::string(10, ' ')},
      {JSON::Stringify(MakeList({1}), -3), ""},
      {JSON::Stringify(MakeList({1}), "abcdefghijklmnop"), "abcdefghij"},
      {JSON::Stringify(MakeList({1}), ""), ""},
      {JSON::Stringify(MakeList({1}), "\t"), "\t"},
  };
  for (auto& c : cases) {
    if (c.indent.empty())
      EXPECT_EQ(c.text, "[1]");
    else
      EXPECT_EQ(c.text, "[\n" + c.indent + "1\n]");
  }
  EXPECT_EQ(JSON::Stringify(MakeDict({}), 4), "{}");
  EXPECT_EQ(JSON::Stringify(MakeList({}), 4), "[]");
  EXPECT_EQ(JSON::Stringify(MakeDict({{"e", MakeList({})}}), 1), "{\n \"e\": []\n}");
}

TEST(JSONStringify, ReplacerAndFilter) {
  Value v = MakeDict({{"keep", 1}, {"drop", 2}, {"list", MakeList({1, 2, 3})}});
  std::vector<std::string> seen;
  std::string text = JSON::Stringify(v, [&](const std::string& key, const Value& value) {
    seen.push_back(key);
    if (key == "drop" || key == "1") return JSON::undefined;
    return value;
  });
  EXPECT_EQ(text, "{\"keep\":1,\"list\":[1,null,3]}");
  EXPECT_EQ(seen, (std::vector<std::string>{"", "keep", "drop", "list", "0", "1", "2"}));
  EXPECT_EQ(JSON::Stringify(v, [](const std::string&, const Value&) { return JSON::undefined; }), "null");

  Value nested = MakeDict({{"b", MakeDict({{"a", 1}, {"b", 2}})}, {"a", 3}, {"c", 4}});
  EXPECT_EQ(JSON::Stringify(nested, JSON::Filter{"a", "b", "x"}), "{\"a\":3,\"b\":{\"a\":1,\"b\":2}}");
  EXPECT_EQ(JSON::Stringify(nested, JSON::Filter{"c"}, 1), "{\n \"c\": 4\n}");
  EXPECT_EQ(JSON::Stringify(nested, JSON::Filter{}), "{}");
  EXPECT_EQ(JSON::Stringify(
                nested, [](const std::string& k, const Value& x) { return k == "a" ? Value("A") : x; }, 0),
            "{\"b\":{\"a\":\"A\",\"b\":2},\"a\":\"A\",\"c\":4}");
}

// An object supplies its members by filling a dictionary, which is then written like any other;
// one without this interface comes out as "{}".
struct Member : IMemberSource {
  void GetMembers(Dictionary& out) const override {
    out.Set("id", 7);
    out.Set("name", "n");
  }
};

TEST(JSONStringify, ObjectsAndCycles) {
  EXPECT_EQ(JSON::Stringify(MakeList({Value::Object(std::make_shared<Member>())})), "[{\"id\":7,\"name\":\"n\"}]");
  EXPECT_EQ(JSON::Stringify(Value::Object(std::make_shared<int>(1))), "{}");

  Value loop = Value::NewList();
  // The list now holds a handle to itself, so writing it would recurse without end unless the
  // cycle is detected.
  loop.AsList().Add(loop);
  EXPECT_THROW(JSON::Stringify(loop), engine::InvalidOperationException);
  loop.AsList().Clear();  // break the cycle so the list is freed

  Value shared = MakeList({1});
  EXPECT_EQ(JSON::Stringify(MakeList({shared, shared})), "[[1],[1]]");  // shared, not a cycle
}

TEST(JSON, RoundTripsThroughText) {
  Value v = MakeDict({{"s", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 \"q\""},
                      {"n", MakeList({1, -2.5f, 1e300, uint64_t{UINT64_MAX}})},
                      {"o", MakeDict({{"", Value()}})}});
  EXPECT_EQ(JSON::Parse(JSON::Stringify(v)), v);
  EXPECT_EQ(JSON::Parse(JSON::Stringify(v, 3)), v);
}

TEST(JSONParse, NumbersAreExactlyRounded) {
  // The one-pass conversion against the library's own correctly rounded text conversion, over
  // every digit count up to 19 and exponents across the whole double range, halfway cases too.
  std::mt19937_64 rng(7);
  auto check = [](uint64_t w, int q) {
    const std::string text = std::to_string(w) + "e" + std::to_string(q);
    double expected = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), expected);
    double got = 0;
    const bool done = detail::DecimalToDouble(w, q, false, got);
    if (res.ec == std::errc() && expected != 0 && std::isfinite(expected) &&
        std::fabs(expected) >= std::numeric_limits<double>::min()) {
      ASSERT_TRUE(done) << text;
      ASSERT_EQ(got, expected) << text;
    } else if (done) {
      ASSERT_EQ(got, expected) << text;  // only exact zero or a value from_chars agrees on
    }
  };
  for (int i = 0; i < 400000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 19);
    uint64_t w = rng() % 9 + 1;
    for (int d = 1; d < digits; ++d) w = w * 10 + rng() % 10;
    check(w, static_cast<int>(rng() % 680) - 360);
  }
  // Halfway between two doubles: 2^53 + 1, and 9007199254740993 x 10^k for small k.
  for (int q = -30; q <= 30; ++q) {
    check(9007199254740993ull, q);
    check(9007199254740995ull, q);
    check(4503599627370497ull, q);
  }
  check(17976931348623157ull, 292);   // the largest double
  check(17976931348623159ull, 292);   // rounds to infinity: left to the text path
  check(22250738585072014ull, -324);  // the smallest normal
  check(1, -400);
  check(1, 400);

  // Through the reader: numbers with 17 significant digits, as map outlines have them.
  for (int i = 0; i < 20000; ++i) {
    std::string text =
        (i & 1 ? "-" : "") + std::to_string(rng() % 180) + "." + std::to_string(rng() % 100000000000000000ull);
    double x = 0;
    std::from_chars(text.data(), text.data() + text.size(), x);
    ASSERT_EQ(JSON::Parse(text), Value(static_cast<float>(x))) << text;
    const std::string big = text + "e300";
    std::from_chars(big.data(), big.data() + big.size(), x);
    ASSERT_EQ(JSON::Parse(big), Value(x)) << big;
  }
}

// Lists of numbers take a loop of their own; with a reviver every element goes through the
// general reader instead, so the two must agree on every list, including the ones the loop
// hands back part way (blanks it does not skip, bad numbers, other values, the text's end).
TEST(JSONParse, NumberListsReadAsTheGeneralReaderDoes) {
  const auto identity = [](const std::string&, const Value& value) { return value; };
  // The outcome as text: the value's JSON, or the kind of exception.
  const auto outcome = [](const auto& parse) -> std::string {
    try {
      return JSON::Stringify(parse());
    } catch (const engine::OverflowException&) {
      return "overflow";
    } catch (const engine::FormatException&) {
      return "format";
    }
  };
  const auto check = [&](const std::string& text) {
    const std::string fast = outcome([&] { return JSON::Parse(text); });
    const std::string general = outcome([&] { return JSON::Parse(text, identity); });
    EXPECT_EQ(fast, general) << text;
    return fast;
  };

  struct Case {
    const char* text;
    Value value;
  } cases[] = {
      {"[1,2,3]", MakeList({1, 2, 3})},
      {"[ -1 ,\n\t2\r, 3 ]", MakeList({-1, 2, 3})},
      {"[1,,2,]", MakeList({1, 2})},
      {"[0.5,-65.613616999999977]", MakeList({0.5f, static_cast<float>(-65.613616999999977)})},
      {"[2147483648,1e39,0]", MakeList({Value(int64_t{2147483648}), Value(1e39), 0})},
      {"[1,\v2]", MakeList({1, 2})},  // a blank only the general reader skips
      {"[1,\xC2\xA0"
       "2]",
       MakeList({1, 2})},  // U+00A0 is a blank too
      {"[1,\"a\",2]", MakeList({1, "a", 2})},
      {"[1,[2,3],4]", MakeList({1, MakeList({2, 3}), 4})},
      {"[1,true,null]", MakeList({1, true, Value()})},
      {"[1 x 2]", MakeList({1, Value(), 2})},
      {"[1,-.5,2]", MakeList({1, -0.5f, 2})},  // not the strict form: read unit by unit
      {"[012,3]", MakeList({0, 12, 3})},
      {"[1,2", Value()},
      {"[1,", Value()},
  };
  for (auto& c : cases) {
    EXPECT_EQ(JSON::Parse(c.text), c.value) << c.text;
    check(c.text);
  }
  for (const char* text : {"[1,2e]", "[1,-]", "[1,1.5.5]", "[3,99999999999999999999999]", "[1,1e5e5]"}) check(text);
  EXPECT_EQ(check("[1,2e]"), "format");
  EXPECT_EQ(check("[3,99999999999999999999999]"), "overflow");

  // Random lists of numbers, separators and blanks, cut at random places.
  std::mt19937 rng(11);
  const char* pieces[] = {"0",
                          "7",
                          "-3",
                          "12.25",
                          "-0.0",
                          "1e5",
                          "2E-3",
                          "123456789012345678901",
                          "-65.613616999999977",
                          ",",
                          ",",
                          " ",
                          "\n",
                          "\v",
                          "[",
                          "]",
                          "x",
                          ".5",
                          "e",
                          "-"};
  for (int i = 0; i < 3000; ++i) {
    std::string text = "[";
    const int n = static_cast<int>(rng() % 12);
    for (int k = 0; k < n; ++k) text += pieces[rng() % std::size(pieces)];
    if (rng() % 4) text += "]";
    check(text);
  }
}

TEST(JSONParse, ScansFindTheFirstStopAtEveryOffset) {
  // The vector scans against a byte-at-a-time reference: every start, every stop position, runs
  // short and long (the long ones take the widest loads the CPU has), ending at the text's end.
  std::mt19937 rng(3);
  const char stops[] = {'"', '\\', '\0', '\x80', '\xE2'};
  const char blanksNot[] = {'a', '"', '\v', '\f', '\0'};
  for (size_t length : {0u, 1u, 15u, 16u, 17u, 63u, 64u, 65u, 100u, 257u}) {
    for (size_t stop = 0; stop <= length; ++stop) {
      std::string plain(length, 'x'), blank(length, ' ');
      for (size_t i = 0; i < length; ++i) blank[i] = " \n\r\t"[rng() % 4];
      if (stop < length) {
        plain[stop] = stops[rng() % 5];
        blank[stop] = blanksNot[rng() % 5];
      }
      for (size_t from = 0; from <= std::min(stop, size_t{40}); ++from) {
        ASSERT_EQ(detail::PlainRun(plain.data(), from, length), stop) << length << " " << stop << " " << from;
        ASSERT_EQ(detail::BlankRun(blank.data(), from, length), stop) << length << " " << stop << " " << from;
      }
    }
  }
  RecordProperty("avx2", detail::JsonScanUsesAvx2() ? "yes" : "no");
}

TEST(JSONStringify, IntegersOfEveryWidthAndDigitCount) {
  // Each power of ten and its neighbours, both signs, in every integer kind, against the runtime's
  // own text; and inside objects and arrays, where the writer puts them beside separators.
  std::vector<Value> values;
  std::string expected = "[";
  auto add = [&](Value v, const std::string& text) {
    if (values.size()) expected += ',';
    values.push_back(v);
    expected += text;
  };
  uint64_t p = 1;
  for (int k = 0; k <= 19; ++k, p *= 10) {
    for (uint64_t u : {p - 1, p, p + 1}) add(Value(u), std::to_string(u));
    if (p <= static_cast<uint64_t>(INT64_MAX)) {
      const auto i = static_cast<int64_t>(p);
      for (int64_t s : {i - 1, i, -i, -(i - 1)}) add(Value(s), std::to_string(s));
    }
  }
  add(Value(UINT64_MAX), "18446744073709551615");
  add(Value(INT64_MIN), "-9223372036854775808");
  add(Value(int8_t{-128}), "-128");
  add(Value(uint16_t{65535}), "65535");
  add(Value(int32_t{0}), "0");
  Value list = Value::NewList();
  for (auto& v : values) list.AsList().Add(v);
  EXPECT_EQ(JSON::Stringify(list), expected + "]");
  EXPECT_EQ(JSON::Stringify(MakeDict({{"a", 0}, {"b", -7}, {"listed_count", 0}, {"c", MakeList({0, 10, -1})}})),
            "{\"a\":0,\"b\":-7,\"listed_count\":0,\"c\":[0,10,-1]}");
}
