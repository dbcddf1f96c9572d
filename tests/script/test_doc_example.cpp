// The example of docs/scripting.md, compiled from the page itself (CMake cuts it out into
// doc_example.inc) and driven from a script.
#include <gtest/gtest.h>

#include "doc_example.inc"

namespace {

TEST(DocExample, TheScriptingPageExampleBindsAndRuns) {
  script::LuaServer server;
  server.Register({"doc", {&Orvex::BindCounter}});
  lua_State* L = server.G();
  const int top = lua_gettop(L);
  const char* chunk = R"(
    local c = Orvex.Counter(3)
    assert(c:Add(2) == 2 and c:Add() == 3 and c.value == 3)
    c.name = "coins"
    assert(c.name == "coins")
    local reached
    c.onLimit = function(v) reached = v end
    c:Add(1)
    assert(reached == 4)
    assert(Orvex.Counter.Twice(3) == 6)
    local ok, n = Orvex.Counter.Halve(9)
    assert(ok == true and n == 4)
    assert(not pcall(function() c.value = 1 end))
    assert(Orvex.Counter.New(1):Add(5) == 5)
    return true)";
  ASSERT_EQ(luaL_dostring(L, chunk), LUA_OK) << lua_tostring(L, -1);
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  EXPECT_EQ(lua_gettop(L), top);
}

}  // namespace
