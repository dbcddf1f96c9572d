// ListInt, DictIntStr and String as scripts use them (cases in lua/collections.lua).
#include <gtest/gtest.h>

#include "script/Collections.h"
#include "script/Script.h"
#include "tests/support/LuaState.h"

namespace {

TEST(Collections, ScriptCasesPass) {
  test_support::LuaState server;
  server.Register({"collections", {&script::BindListInt, &script::BindDictIntStr, &script::BindString}});
  server.Run("collections");
  EXPECT_EQ(lua_gettop(server.G()), 0);
}

}  // namespace
