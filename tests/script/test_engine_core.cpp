// The engine core classes through a Lua state: the script cases of lua/engine_core.lua, run
// against the engine with a phone-sized screen and a preferences store in a folder of its own.
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/media/Screen.h"
#include "script/Script.h"
#include "script/engine/PlatformLists.h"
#include "tests/support/LuaState.h"

namespace fs = std::filesystem;

namespace {

class EngineCore : public ::testing::Test {
 protected:
  void SetUp() override {
    data = fs::temp_directory_path() / ("orvex_engine_core_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    engine::Application::set_persistentDataPath(data.string());
    engine::Prefs::Reload();
    engine::Screen::SetResolution(720, 1280);
    engine::Screen::set_dpi(320);
    engine::Screen::set_safeArea(engine::Rect(0, 48, 720, 1184));
    for (const auto& list : script::PlatformLists()) server.Register(list);
  }
  void TearDown() override {
    engine::Screen::Reset();
    engine::Scene::CloseAll();
    engine::Prefs::Reload();
    fs::remove_all(data);
  }
  fs::path data;
  test_support::LuaState server;
};

TEST_F(EngineCore, ScriptCasesPass) {
  engine::LogCapture log;
  EXPECT_NO_THROW(server.doFile("engine_core"));
  EXPECT_EQ(lua_gettop(server.G()), 0);
  // What the preferences case saved is in the store's file, for the next run to read.
  engine::Prefs::Reload();
  EXPECT_EQ(engine::Prefs::GetString("name"), "Ada");
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("volume"), 0.25f);
  EXPECT_FALSE(engine::Prefs::HasKey("level"));
}

// Touches come from the frame's pointer events: a finger that goes down, moves and lifts shows
// each phase once, a tap within one frame shows Began and then Ended, and the mouse is separate.
TEST_F(EngineCore, TouchesFollowThePointerEventsOfEachFrame) {
  using engine::PointerPhase;
  ASSERT_TRUE(server.doString(R"(
    function Touches()
      local out = {}
      for i = 0, Engine.Input.touchCount - 1 do
        local t = Engine.Input.GetTouch(i)
        out[#out + 1] = string.format("%d:%d@%g,%g", t.fingerId, t.phase, t.position.x, t.position.y)
      end
      return table.concat(out, " ")
    end
  )",
                              "touches"));
  struct Frame {
    std::vector<engine::PointerEvent> events;
    const char* touches;  // fingerId:phase@x,y with phases Began 0, Moved 1, Stationary 2, Ended 3
  };
  const Frame frames[] = {
      {{{0, PointerPhase::Down, {10, 20}, {}}}, "0:0@10,20"},
      {{{0, PointerPhase::Move, {15, 20}, {}}, {1, PointerPhase::Down, {100, 100}, {}}}, "0:1@15,20 1:0@100,100"},
      {{}, "0:2@15,20 1:2@100,100"},
      {{{0, PointerPhase::Up, {16, 21}, {}}}, "0:3@16,21 1:2@100,100"},
      {{{2, PointerPhase::Down, {5, 5}, {}}, {2, PointerPhase::Up, {5, 5}, {}}}, "1:2@100,100 2:0@5,5"},
      {{{-1, PointerPhase::Down, {50, 50}, {}}}, "1:2@100,100 2:3@5,5"},
      {{{1, PointerPhase::Cancel, {100, 100}, {}}}, "1:4@100,100"},
      {{}, ""},
  };
  lua_State* L = server.G();
  int frame = 0;
  for (const Frame& f : frames) {
    for (const auto& e : f.events) engine::Input::QueuePointer(e);
    engine::Player::Step(1.0f / 60);
    lua_getglobal(L, "Touches");
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), LUA_OK) << lua_tostring(L, -1);
    EXPECT_STREQ(lua_tostring(L, -1), f.touches) << "frame " << frame;
    lua_pop(L, 1);
    ++frame;
  }
  engine::Input::Reset();
}

}  // namespace
