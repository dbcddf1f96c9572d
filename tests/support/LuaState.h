#pragma once
// The Lua state of the tests that run script fixtures: a script::LuaServer whose loader finds
// "a.b" as a/b.lua in the test's own folders and then in the shared folder tests/script/lua (the
// case runner "cases"), with the chunk named after the file ("a/b.lua", as the game's loader names
// it), and the global `errorOf(f, ...)`: the message (as text) of the failure f(...) must raise.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/Script.h"

namespace test_support {

// The shared folder of the script helpers every fixture may require.
inline std::filesystem::path SharedLuaFolder() { return std::filesystem::path(ORVEX_SOURCE_DIR) / "tests/script/lua"; }

#ifdef ORVEX_TEST_DIR
// The test's own fixtures: lua/ beside its sources.
inline std::filesystem::path TestLuaFolder() { return std::filesystem::path(ORVEX_TEST_DIR) / "lua"; }
#endif

// The file of module `name` under the first of `folders` that has it; fails with "Can't find
// a/b.lua" when none does.
inline script::ScriptSource ReadLuaModule(const std::vector<std::filesystem::path>& folders, const std::string& name) {
  std::string file = name;
  for (char& c : file)
    if (c == '.') c = '/';
  file += ".lua";
  for (const auto& folder : folders) {
    std::ifstream in(folder / file, std::ios::binary);
    if (!in) continue;
    std::stringstream text;
    text << in.rdbuf();
    return script::ScriptSource{text.str(), file};
  }
  throw std::runtime_error("Can't find " + file);
}

// The strings of the global array `global` (a script's log of what happened), in order; the
// stack is left as found.
inline std::vector<std::string> GlobalStrings(lua_State* L, const char* global) {
  std::vector<std::string> out;
  lua_getglobal(L, global);
  for (lua_Integer i = 1; i <= luaL_len(L, -1); ++i) {
    lua_rawgeti(L, -1, i);
    out.emplace_back(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return out;
}

// A test's Lua state: a LuaServer with the loader above and `errorOf`; the classes are the test's
// own to register.
class LuaState : public script::LuaServer {
 public:
  // folders: searched in order, before the shared folder.
  explicit LuaState(std::vector<std::filesystem::path> folders) : m_Folders(std::move(folders)) {
    m_Folders.push_back(SharedLuaFolder());
    SetLoader([this](const std::string& name) { return ReadLuaModule(m_Folders, name); });
    if (!doString(R"(
      function errorOf(f, ...)
        local ok, err = pcall(f, ...)
        assert(not ok, "expected a failure")
        return tostring(err)
      end
    )",
                  "errorOf"))
      throw std::runtime_error("errorOf could not be defined");
  }
#ifdef ORVEX_TEST_DIR
  LuaState() : LuaState(std::vector<std::filesystem::path>{TestLuaFolder()}) {}
#endif

  using script::LuaServer::Register;
  void Register(const std::vector<script::LuaServer::List>& lists) {
    for (const auto& list : lists) Register(list);
  }

  // The global `name` set to value, as the binding layer pushes it.
  template <class T>
  void SetGlobal(const char* name, const T& value) {
    script::Push(G(), value);
    lua_setglobal(G(), name);
  }

  // The global `global` (or its field `key`) as tostring shows it, "nil" when unset; the stack is
  // left as found.
  std::string GlobalText(const char* global, const char* key = nullptr) {
    lua_State* L = G();
    const int top = lua_gettop(L);
    lua_getglobal(L, global);
    if (key) lua_getfield(L, -1, key);
    std::string out = lua_isnil(L, -1) ? "nil" : luaL_tolstring(L, -1, nullptr);
    lua_settop(L, top);
    return out;
  }

  // Runs `chunk`: it must load, run without failing and return true, and leave the stack as it
  // found it. Use as ASSERT_TRUE(server.ChunkReturnsTrue(chunk)).
  ::testing::AssertionResult ChunkReturnsTrue(const char* chunk) {
    lua_State* L = G();
    const int top = lua_gettop(L);
    if (luaL_loadstring(L, chunk) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
      const std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
      lua_settop(L, top);
      return ::testing::AssertionFailure() << message;
    }
    const bool returnedTrue = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (!returnedTrue) return ::testing::AssertionFailure() << "the chunk did not return true";
    if (lua_gettop(L) != top)
      return ::testing::AssertionFailure() << "the stack holds " << lua_gettop(L) << " values, not " << top;
    return ::testing::AssertionSuccess();
  }

  // Runs the fixture `module` (its case tables through the shared runner): it must not fail and
  // must leave the stack as it found it.
  void Run(const std::string& module) {
    const int top = lua_gettop(G());
    EXPECT_NO_THROW(doFile(module)) << module;
    EXPECT_EQ(lua_gettop(G()), top) << module;
  }

 private:
  std::vector<std::filesystem::path> m_Folders;
};

}  // namespace test_support
