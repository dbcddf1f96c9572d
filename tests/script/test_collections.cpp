// ListInt, DictIntStr and String as scripts use them (cases in lua/collections.lua).
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "script/Collections.h"
#include "script/Script.h"

namespace {

TEST(Collections, ScriptCasesPass) {
  script::LuaServer server;
  server.SetLoader([](const std::string& name) {
    std::ifstream in(std::string(ORVEX_TEST_DIR) + "/lua/" + name + ".lua", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return script::ScriptSource{ss.str(), name + ".lua"};
  });
  server.Register({"collections", {&script::BindListInt, &script::BindDictIntStr, &script::BindString}});
  EXPECT_NO_THROW(server.doFile("collections"));
  EXPECT_EQ(lua_gettop(server.G()), 0);
}

}  // namespace
