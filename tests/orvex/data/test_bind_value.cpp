/*
 * Checks how Orvex values cross between C++ and Lua in both directions. Values are pushed and
 * examined by small Lua expressions, and Lua expressions are read back and compared by kind and
 * JSON text. Three functions bound under Test.Values repeat the trip through real calls. The last
 * test covers cycles and types that cannot be converted, where the Lua stack must come back to its
 * old height.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "orvex/data/JSON.h"
#include "orvex/data/bind_value.h"
#include "script/Script.h"

namespace {

using Orvex::Value;
using Orvex::ValueKind;

class ValueScript : public ::testing::Test {
 protected:
  void SetUp() override {
    // Echo takes a value in and hands it back, Json shows what arrived from Lua, and Parse
    // produces values that did not start as Lua tables.
    server.Register({"test", {[](script::Binder& b) {
                       b.StaticClass("Test.Values")
                           .Function("Echo", [](const Value& v) { return v; })
                           .Function("Json", [](const Value& v) { return Orvex::JSON::Stringify(v); })
                           .Function("Parse", [](const std::string& text) { return Orvex::JSON::Parse(text); });
                     }}});
  }
  // Runs a chunk that returns true when its checks hold, or a message saying which did not.
  std::string Run(const std::string& chunk) {
    lua_State* L = server.G();
    // A failed load and a failed call both leave one message on the stack, so one pop serves both.
    // A failing assert in a chunk therefore comes back as its error text.
    if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
      // The text is copied before the pop, since Lua may free the string once it is off the stack.
      std::string error = lua_tostring(L, -1);
      lua_pop(L, 1);
      return error;
    }
    std::string result = lua_toboolean(L, -1) ? "ok" : (lua_isstring(L, -1) ? lua_tostring(L, -1) : "false");
    lua_pop(L, 1);
    return result;
  }
  script::LuaServer server;
};

TEST_F(ValueScript, ValuesPushWithTheirScriptTypes) {
  // The dictionary is used twice, as a case of its own and as the second element of the list, so
  // nesting is covered too.
  Value dict = Value::NewDictionary();
  dict.AsDictionary().Set("name", Value("knight"));
  dict.AsDictionary().Set("level", Value(int32_t{7}));
  Value list = Value::NewList();
  list.AsList().Add(Value(1.5));
  list.AsList().Add(dict);
  struct Case {
    Value value;
    const char* check;  // v is the pushed value
  };
  // Integers keep Lua's integer type while they fit its signed 64 bits. The largest uint64_t, 2^64
  // - 1, does not fit and becomes a float, which rounds to 2^64. math.type is checked because
  // Lua's == treats 2 and 2.0 as equal.
  const std::vector<Case> cases = {
      {Value(), "v == nil"},
      {Value::Undefined(), "v == nil"},
      {Value(true), "v == true"},
      {Value(int8_t{-3}), "math.type(v) == 'integer' and v == -3"},
      {Value(int32_t{42}), "math.type(v) == 'integer' and v == 42"},
      {Value(int64_t{1} << 40), "math.type(v) == 'integer' and v == 1 << 40"},
      {Value(uint64_t{7}), "math.type(v) == 'integer' and v == 7"},
      {Value(~uint64_t{0}), "math.type(v) == 'float' and v == 2.0^64"},
      {Value(2.0), "math.type(v) == 'float' and v == 2.0"},
      {Value(0.5f), "math.type(v) == 'float' and v == 0.5"},
      {Value::Decimal("12.25"), "math.type(v) == 'float' and v == 12.25"},
      {Value("text"), "v == 'text'"},
      {Value::Char(u'A'), "v == 'A'"},
      {dict, "v.name == 'knight' and math.type(v.level) == 'integer' and v.level == 7"},
      {list, "#v == 2 and v[1] == 1.5 and v[2].name == 'knight'"},
  };
  lua_State* L = server.G();
  for (const Case& c : cases) {
    const int top = lua_gettop(L);
    script::Traits<Value>::Push(L, c.value);
    // A push must add exactly one stack slot, even for nested collections; lua_setglobal then
    // takes it off again.
    EXPECT_EQ(lua_gettop(L), top + 1);
    lua_setglobal(L, "v");
    EXPECT_EQ(Run(std::string("return ") + c.check), "ok") << c.check;
  }
}

// Each expression is evaluated in Lua, read with Check and compared by kind as well as by JSON.
// The kind is needed because the double 2.0 prints as 2, just like an integer. 3 fits in Int32,
// while 1 << 40 needs Int64. An empty table could be a list or a dictionary and is read as a
// dictionary.
TEST_F(ValueScript, TablesReadBackAsListsAndDictionaries) {
  struct Case {
    const char* expr;
    const char* json;
    ValueKind kind;
  };
  const std::vector<Case> cases = {
      {"nil", "null", ValueKind::Null},
      {"false", "false", ValueKind::Boolean},
      {"3", "3", ValueKind::Int32},
      {"1 << 40", "1099511627776", ValueKind::Int64},
      {"2.0", "2", ValueKind::Double},
      {"'a\"b'", R"("a\"b")", ValueKind::String},
      {"{10, 20, 'x'}", R"([10,20,"x"])", ValueKind::List},
      {"{}", "{}", ValueKind::Dictionary},
      // Keys come back sorted, whatever order the table hashes them in.
      {"{zeta = 1, alpha = {1, 2}, mid = {b = true}}", R"({"alpha":[1,2],"mid":{"b":true},"zeta":1})",
       ValueKind::Dictionary},
      // A sequence with other keys, or with holes, keeps every key as text.
      {"{1, 2, extra = 3}", R"({"1":1,"2":2,"extra":3})", ValueKind::Dictionary},
      {"{[1] = 'a', [3] = 'c'}", R"({"1":"a","3":"c"})", ValueKind::Dictionary},
  };
  lua_State* L = server.G();
  for (const Case& c : cases) {
    const int top = lua_gettop(L);
    ASSERT_EQ(luaL_dostring(L, (std::string("return ") + c.expr).c_str()), LUA_OK) << c.expr;
    // Check only reads the slot, so the test pops it afterwards.
    const Value v = script::Traits<Value>::Check(L, -1);
    lua_pop(L, 1);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(v.kind(), c.kind) << c.expr;
    EXPECT_EQ(Orvex::JSON::Stringify(v), c.json) << c.expr;
  }
}

// The null in the parsed list reads as nil at index 4, yet index 5 still holds the object, so a
// null keeps its place. 9007199254740993 is 2^53 + 1, which a double cannot hold, so equality
// shows that the number stayed an integer all the way.
TEST_F(ValueScript, BoundFunctionsTakeAndReturnValues) {
  EXPECT_EQ(Run(R"(
    local Values = Test.Values
    local v = Values.Echo({hp = 10, tags = {'a', 'b'}, ratio = 0.25})
    assert(v.hp == 10 and math.type(v.hp) == 'integer' and v.tags[2] == 'b' and v.ratio == 0.25)
    assert(Values.Json({b = 1, a = {x = false}}) == '{"a":{"x":false},"b":1}')
    local parsed = Values.Parse('{"list":[1,2.5,"three",null,{"k":"v"}],"big":9007199254740993}')
    assert(math.type(parsed.list[1]) == 'integer' and math.type(parsed.list[2]) == 'float')
    assert(parsed.list[3] == 'three' and parsed.list[4] == nil and parsed.list[5].k == 'v')
    assert(parsed.big == 9007199254740993)
    return true)"),
            "ok");
}

TEST_F(ValueScript, CyclesAndForeignValuesAreRefusedWithTheStackKept) {
  lua_State* L = server.G();
  const int top = lua_gettop(L);
  Value dict = Value::NewDictionary();
  // Collections are shared by reference, so the dictionary now contains itself.
  dict.AsDictionary().Set("self", dict);
  EXPECT_THROW(script::Traits<Value>::Push(L, dict), script::ScriptError);
  // The throw comes after part of the table may have been built, and those slots must be gone
  // again.
  EXPECT_EQ(lua_gettop(L), top);
  Value list = Value::NewList();
  Value inner = Value::NewList();
  list.AsList().Add(inner);
  // A longer cycle: list holds inner and inner holds list, so comparing a collection with its
  // direct parent would not find it.
  inner.AsList().Add(list);
  EXPECT_THROW(script::Traits<Value>::Push(L, list), script::ScriptError);
  EXPECT_EQ(lua_gettop(L), top);
  dict.AsDictionary().Clear();  // break the cycles so the test frees what it made
  inner.AsList().Clear();

  // The same collection twice, side by side, is no cycle.
  Value shared = Value::NewList();
  Value twice = Value::NewList();
  // The refusal must depend on the collections currently being entered, not on those seen before.
  twice.AsList().Add(shared);
  twice.AsList().Add(shared);
  script::Traits<Value>::Push(L, twice);
  EXPECT_EQ(lua_rawlen(L, -1), 2u);
  lua_pop(L, 1);

  // The same rule in the other direction, for a Lua table read into a value.
  EXPECT_NE(Run("local t = {}; t.me = t; Test.Values.Echo(t)").find("table contains itself"), std::string::npos);
  // A function has no plain value form. The message names the argument position of the bound call
  // although the function sits inside the table.
  EXPECT_NE(Run("Test.Values.Echo({f = print})").find("bad argument #1 to 'Echo' (plain value expected, got function)"),
            std::string::npos);
  EXPECT_NE(Run("Test.Values.Echo({[true] = 1})").find("table key must be a string or a number, got boolean"),
            std::string::npos);
  // The failed calls must not leave anything behind either; Run pops their messages.
  EXPECT_EQ(lua_gettop(L), top);
}

}  // namespace
