/*
 * Packs the example game from its sources, runs its launcher in a Lua server and compares what the
 * scripts print with a fixed list. The fixture points the runtime at the packed folder and
 * collects log messages; the test then runs frames until the game asks to quit. Output reaches the
 * test through a Lua global, because print is replaced before the launcher starts.
 */
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/core/Application.h"
#include "orvex/assets/bind_assets.h"
#include "orvex/scheduler/Scheduler.h"
#include "orvex/scheduler/bind_scheduler.h"
#include "orvex/shell/LuaRuntime.h"
#include "orvex/shell/OrvexHelper.h"
#include "orvex/shell/OrvexLua.h"
#include "script/Log.h"
#include "script/Script.h"
#include "script/engine/EngineClasses.h"
#include "tests/orvex/assets/Support.h"
#include "tools/pack/Packer.h"

namespace assets_test {
namespace {

// The example game under examples/bundles, packed by orvex-pack and played the way the runner
// plays a game: its scripts are read through the host's loader, which reads through the asset
// manager's stored-file table.
class ExampleTest : public AssetsWorld {
 protected:
  void SetUp() override {
    AssetsWorld::SetUp();
    game = DataFolder().parent_path() / "bundles-game";
    const fs::path source = fs::path(ORVEX_SOURCE_DIR) / "examples" / "bundles" / "source";
    // Clears what an earlier run may have left, so a stale file cannot stand in for one the packer
    // no longer writes.
    fs::remove_all(game);
    Orvex::Pack::WritePlan(Orvex::Pack::MakePlan(source), source, game);
    // Has to come after the base SetUp and the packing, since scripts and bundles are read from
    // this folder from here on.
    Orvex::LuaRuntime::SetFolders(Downloaded().string(), game.string());
    Orvex::OrvexLua::set_rootPath("");
    Orvex::OrvexLua::AddPackagePath("Game");
    // The level is ignored, so any message, even a harmless one, fails the test. The handler holds
    // this and must be removed before the fixture goes.
    script::SetLogHandler([this](script::LogLevel, std::string_view text) { errors.emplace_back(text); });
  }
  void TearDown() override {
    // The handler goes first, so nothing logged during the cleanup reaches the fixture. The
    // folders are set back before the base TearDown runs, and the packed game is deleted last,
    // when nothing points to it.
    script::SetLogHandler(nullptr);
    Orvex::Scheduler::RemoveAll();
    Orvex::LuaRuntime::SetFolders(Downloaded().string(), PackedGame().string());
    AssetsWorld::TearDown();
    fs::remove_all(game);
  }
  fs::path game;
  std::vector<std::string> errors;
};

TEST_F(ExampleTest, TheBundledExamplePlaysFromItsPackedBundles) {
  script::LuaServer server;
  server.Register(script::EngineCoreClasses());
  server.Register({"custom classes",
                   {&Orvex::BindAssets, &Orvex::BindDisposable, &Orvex::BindGameObjectPool, &Orvex::BindSceneHelper,
                    &Orvex::BindScheduler}});
  server.SetLoader(&Orvex::OrvexLua::LoadFile);
  // Must run before the launcher so that no line is missed. The replacement keeps just the first
  // argument of each print call.
  ASSERT_TRUE(server.doString("printed = {} print = function(s) printed[#printed + 1] = s end", "capture"));
  server.doFile("Launch.Launcher");
  // The limit of 30 frames keeps a game that never quits from hanging the test run.
  for (int i = 0; i < 30 && !engine::Application::quitRequested(); ++i) Frames(1);
  // The message is built only when the assertion fails, so front() is not called on an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();

  std::vector<std::string> printed;
  lua_State* L = server.G();
  lua_getglobal(L, "printed");
  // Lua arrays start at 1. The table must be on top of the stack at the start of each round, which
  // is why the value pushed by lua_rawgeti is popped again.
  for (lua_Integer i = 1; i <= luaL_len(L, -1); ++i) {
    lua_rawgeti(L, -1, i);
    printed.emplace_back(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  EXPECT_EQ(printed, (std::vector<std::string>{
                         "[bundles] greeting: Welcome to the bundled example.\n",
                         "[bundles] view Title with 2 children",
                         "[bundles] dealt 3 cards",
                         "[bundles] dealt again, reused: true",
                         "[bundles] scene Arena is active",
                         "[bundles] done",
                     }));
  EXPECT_TRUE(engine::Application::quitRequested());
  EXPECT_FALSE(Bundle("views").used) << "released once the view and the pool were gone";
  // Takes the game's scene away so that it does not stay loaded for a later test.
  engine::SceneManager::UnloadScene("Arena");
}

}  // namespace
}  // namespace assets_test
