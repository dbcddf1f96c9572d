// The shared Lua test fixture itself: where its loader looks, how it names chunks, errorOf, and
// the checks it offers, on modules written into a folder of the test's own.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "tests/support/LuaState.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder holding two modules. The process id in its name keeps test
// programs that run at the same time from deleting each other's files.
class LuaStateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orvex_lua_state_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "a");
    // The error is on the second line on purpose, so a test can check the line number in
    // "a/b.lua:2:" as well as the chunk name.
    Write("a/b.lua", "local t = ...\nerror('broken at two')\n");
    Write("own.lua", "return 'own'\n");
  }
  void TearDown() override { fs::remove_all(folder); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // loader reads it. Subfolders must already exist, as the stream does not create them.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  fs::path folder;
};

TEST_F(LuaStateFixture, ModulesAreFoundInTheOwnFoldersFirstThenBesideTheCaseRunner) {
  struct Case {
    const char* setup;  // written to cases.lua in the own folder, or nothing
    const char* check;
  } cases[] = {
      {nullptr, "return type(require('cases')) == 'function'"},
      {"return 'mine'", "return require('cases') == 'mine'"},
  };
  // The order matters: the first case needs a folder without cases.lua, so that the shared one is
  // found, and the second then writes its own. Each case takes a new state because require caches
  // what it loaded.
  for (const auto& c : cases) {
    if (c.setup) Write("cases.lua", c.setup);
    test_support::LuaState lua{{folder}};
    EXPECT_TRUE(lua.ChunkReturnsTrue(c.check)) << c.check;
    EXPECT_TRUE(lua.ChunkReturnsTrue("return require('own') == 'own'"));
  }
}

TEST_F(LuaStateFixture, ChunksAreNamedAfterTheirFileAndMissingModulesSaySo) {
  test_support::LuaState lua{{folder}};
  EXPECT_TRUE(lua.ChunkReturnsTrue(R"(
    local ok, err = pcall(require, "a.b")
    assert(not ok and err:find("a/b.lua:2: broken at two", 1, true), err)
    ok, err = pcall(require, "no.such")
    assert(not ok and err == "Can't find no/such.lua", err)
    return true
  )"));
}

// Level 0 keeps error from putting a position before the text, so "plain" comes back unchanged. A
// table is turned into text by tostring, and errorOf itself raises when the function it calls
// succeeds.
TEST_F(LuaStateFixture, ErrorOfGivesTheMessageAndFailsWhenNothingFails) {
  test_support::LuaState lua{{folder}};
  EXPECT_TRUE(lua.ChunkReturnsTrue(R"(
    assert(errorOf(error, "plain", 0) == "plain")
    assert(errorOf(error, {}, 0):find("^table: "), "a non-text error as text")
    local ok, err = pcall(errorOf, function() end)
    assert(not ok and err:find("expected a failure", 1, true), err)
    return true
  )"));
}

TEST_F(LuaStateFixture, ChunkReturnsTrueFailsOnEveryWayAChunkGoesWrong) {
  struct Case {
    const char* chunk;
    const char* message;
  } cases[] = {
      {"return (", "unexpected symbol"},
      {"error('went wrong', 0)", "went wrong"},
      {"return false", "did not return true"},
  };
  // The chunks fail at three different stages: loading, running and the returned value. On each
  // path the stack must be back at its earlier height, since a failed load or call leaves its
  // message there.
  for (const auto& c : cases) {
    test_support::LuaState lua{{folder}};
    const int top = lua_gettop(lua.G());
    const ::testing::AssertionResult result = lua.ChunkReturnsTrue(c.chunk);
    EXPECT_FALSE(result) << c.chunk;
    EXPECT_NE(std::string(result.message()).find(c.message), std::string::npos) << result.message();
    EXPECT_EQ(lua_gettop(lua.G()), top) << c.chunk;
  }
  test_support::LuaState lua{{folder}};
  lua.SetGlobal("answer", 42);
  EXPECT_EQ(lua.GlobalText("answer"), "42");
  EXPECT_EQ(lua.GlobalText("nothing"), "nil");
}

}  // namespace
