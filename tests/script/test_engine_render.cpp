// The engine's vector and rendering classes from a script, with the stack left as found.
#include <gtest/gtest.h>

#include "engine/core/Player.h"
#include "script/Script.h"
#include "script/engine/PlatformLists.h"
#include "tests/support/LuaState.h"

namespace {

TEST(EngineRender, ScriptCasesPass) {
  engine::Player::Reset();
  test_support::LuaState server;
  for (const auto& list : script::PlatformLists()) server.Register(list);
  server.Run("render");
  EXPECT_EQ(lua_gettop(server.G()), 0);
  engine::Player::Reset();
}

}  // namespace
