/*
 * Runs the file_helper script against the bound file helper and checks what it leaves in two Lua
 * globals. The script gets a per-process temporary folder through the global root. A digest and an
 * error message come back the same way.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "orvex/data/bind_data.h"
#include "script/Script.h"
#include "tests/support/LuaState.h"

TEST(FileHelperScript, ReadsWritesAndDigestsFromLua) {
  const std::string root =
      (std::filesystem::temp_directory_path() / ("orvex_bind_data_" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(root);
  std::vector<std::string> errors;
  script::SetLogHandler([&](script::LogLevel, std::string_view text) { errors.emplace_back(text); });
  {
    // The inner scope closes the Lua state before the log handler is cleared and the folder is
    // deleted.
    test_support::LuaState server{{std::filesystem::path(ORVEX_TEST_DIR) / "fixtures"}};
    server.Register({"custom", {&Orvex::BindFileHelper}});
    lua_State* L = server.G();
    const int top = lua_gettop(L);
    lua_pushstring(L, root.c_str());
    lua_setglobal(L, "root");
    // The last logged message is printed if the script throws, as the exception alone may not tell
    // enough.
    ASSERT_NO_THROW(server.doFile("file_helper")) << (errors.empty() ? "" : errors.back());
    lua_getglobal(L, "digest");
    EXPECT_STREQ(lua_tostring(L, -1), "900150983cd24fb0d6963f7d28e17f72");
    lua_getglobal(L, "failure");
    // Checked first, because building a std::string from the null that lua_tostring gives for a
    // non-string would be undefined.
    ASSERT_TRUE(lua_isstring(L, -1));
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("Path cannot be the empty string"), std::string::npos);
    // Drops the two globals pushed above so the height can be compared with top.
    lua_pop(L, 2);
    EXPECT_EQ(lua_gettop(L), top);
  }
  script::SetLogHandler(nullptr);
  std::filesystem::remove_all(root);
}
