/*
 * Checks the dynamic value type: which kind each constructor gives, how conversions round, parse
 * or throw, and how containers and objects behave once a value holds them. Copying a value that
 * holds a dictionary or list shares the container, so the tests change it through one handle and
 * read it through another. Reading with operator[] gives null for what is absent, while Get and at
 * throw.
 */
#include <gtest/gtest.h>

#include "engine/base/Exception.h"
#include "orvex/data/Value.h"

using namespace Orvex;

TEST(Value, KindsAndConversions) {
  EXPECT_EQ(sizeof(Value), 16u);
  EXPECT_TRUE(Value().IsNull());
  EXPECT_EQ(Value(int32_t{5}).kind(), ValueKind::Int32);
  EXPECT_EQ(Value(int64_t{5}).kind(), ValueKind::Int64);
  EXPECT_EQ(Value(uint64_t{5}).kind(), ValueKind::UInt64);
  EXPECT_EQ(Value(uint8_t{5}).kind(), ValueKind::Byte);
  EXPECT_EQ(Value(0.5f).kind(), ValueKind::Single);
  EXPECT_EQ(Value("x").kind(), ValueKind::String);
  EXPECT_EQ(Value(static_cast<const char*>(nullptr)).kind(), ValueKind::Null);

  // Halves go to the even neighbour, from numbers, text and decimals alike: 2.5 gives 2, 3.5 gives
  // 4, "-1.5" gives -2 and 10.5 gives 10. Null counts as 0.
  struct Case {
    Value v;
    int32_t i;
  } toInt[] = {
      {Value(2.5), 2},  {Value(3.5f), 4}, {Value("42"), 42},        {Value("-1.5"), -2},
      {Value(true), 1}, {Value(), 0},     {Value(int64_t{-7}), -7}, {Value::Decimal("10.5"), 10},
  };
  for (auto& c : toInt) EXPECT_EQ(c.v.ToInt32(), c.i) << c.v.ToString();
  // 2^40 and 3e9 both exceed INT32_MAX (2147483647); the conversion throws rather than wrapping or
  // clamping.
  EXPECT_THROW(Value(int64_t{1} << 40).ToInt32(), engine::OverflowException);
  EXPECT_THROW(Value(3e9).ToInt32(), engine::OverflowException);
  EXPECT_THROW(Value("abc").ToInt32(), engine::FormatException);

  struct BoolCase {
    Value v;
    bool b;
  } toBool[] = {
      {Value(true), true}, {Value("TRUE"), true}, {Value("false"), false},
      {Value(2), true},    {Value(0.0), false},   {Value(), false},
  };
  for (auto& c : toBool) EXPECT_EQ(c.v.ToBoolean(), c.b) << c.v.ToString();
  EXPECT_THROW(Value("yes").ToBoolean(), engine::FormatException);

  EXPECT_EQ(Value(true).ToString(), "True");
  // The text must come from the float's own precision: 0.1f widened to double would print as
  // 0.10000000149011612.
  EXPECT_EQ(Value(0.1f).ToString(), "0.1");
  EXPECT_EQ(Value(1e15).ToString(), "1E+15");
  EXPECT_EQ(Value::Char(u'\u00e9').ToString(), "\xC3\xA9");
  EXPECT_EQ(Value::Undefined().ToString(), "undefined");
  EXPECT_EQ(Value::Decimal("+1.50").ToString(), "1.50");
  EXPECT_THROW(Value::Decimal("1e5"), engine::FormatException);
  // The As accessors demand the exact kind and never parse, hence a different exception from the
  // ToInt32 case above.
  EXPECT_THROW(Value("x").AsInt32(), engine::InvalidOperationException);
}

TEST(Value, CollectionsShareByReferenceAndKeepInsertionOrder) {
  Value v = Value::NewDictionary();
  Value alias = v;
  alias.AsDictionary().Set("b", 1);
  v.AsDictionary().Set("a", 2);
  v.AsDictionary().Set("b", 3);  // replaces in place
  ASSERT_EQ(v.AsDictionary().size(), 2u);
  EXPECT_EQ(v.AsDictionary().entries()[0].first, "b");
  EXPECT_EQ(v["b"], Value(3));
  EXPECT_TRUE(v["missing"].IsNull());
  EXPECT_THROW(v.AsDictionary().Get("missing"), engine::KeyNotFoundException);
  EXPECT_THROW(v.AsDictionary().Add("a", 1), engine::ArgumentException);

  // Past the linear-search size the index takes over; order and lookups stay right across growth
  // and removal.
  Dictionary& d = v.AsDictionary();
  for (int i = 0; i < 100; ++i) d.Set("k" + std::to_string(i), i);
  EXPECT_EQ(d.size(), 102u);
  EXPECT_TRUE(d.Remove("k10"));
  EXPECT_FALSE(d.Contains("k10"));
  for (int i = 0; i < 100; ++i)
    if (i != 10) {
      EXPECT_EQ(*d.Find("k" + std::to_string(i)), Value(i));
    }
  // "b" and "a" hold places 0 and 1, so k0 is at 2 and k9 at 11; removing k10 closes the gap and
  // k11 moves up to 12.
  EXPECT_EQ(d.entries()[2].first, "k0");
  EXPECT_EQ(d.entries()[12].first, "k11");

  Value list = Value::NewList();
  list.AsList().Add(1);
  list.AsList().Add("two");
  Value copy = list;
  copy.AsList().Add(3.0);
  EXPECT_EQ(list.AsList().size(), 3u);
  EXPECT_THROW(list.AsList().at(3), engine::ArgumentOutOfRangeException);
  EXPECT_TRUE(list[7].IsNull());
}

struct Point : IMemberSource {
  int x = 1;
  void GetMembers(Dictionary& out) const override { out.Set("x", x); }
};

TEST(Value, ObjectsAreLookedUpByExactType) {
  auto p = std::make_shared<Point>();
  Value v = Value::Object(p);
  EXPECT_EQ(v.AsObject<Point>(), p);
  EXPECT_EQ(v.AsObject<int>(), nullptr);
  EXPECT_NE(v.ObjectMembers(), nullptr);
  // An empty pointer becomes a null value, not an object holding nothing.
  EXPECT_EQ(Value::Object(std::shared_ptr<Point>()).kind(), ValueKind::Null);
}
