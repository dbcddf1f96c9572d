// The engine's vector and rendering classes from a script, with the stack left as found.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "engine/core/Player.h"
#include "script/Script.h"
#include "script/engine/PlatformLists.h"

namespace {

TEST(EngineRender, ScriptCasesPass) {
  engine::Player::Reset();
  script::LuaServer server;
  server.SetLoader([](const std::string& name) {
    std::ifstream in(std::string(ORVEX_TEST_DIR) + "/lua/" + name + ".lua", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return script::ScriptSource{ss.str(), name + ".lua"};
  });
  for (const auto& list : script::PlatformLists()) server.Register(list);
  EXPECT_NO_THROW(server.doFile("render"));
  EXPECT_EQ(lua_gettop(server.G()), 0);
  engine::Player::Reset();
}

}  // namespace
