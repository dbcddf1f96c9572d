/*
 * Runs a Lua script against the bound controls and compares the strings it collects with an exact
 * list. The fixture registers the engine and control classes in a Lua state and records script log
 * messages separately, so a check can tell what the script reported from what went wrong while it
 * ran. The test then raises events from C++ on a listener the script left in a global, which
 * exercises the opposite direction, from engine to script callback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include "orvex/assets/bind_assets.h"
#include "orvex/ui/controls/EventTriggerListener.h"
#include "orvex/ui/controls/bind_controls.h"
#include "script/Script.h"
#include "script/ScriptLog.h"
#include "script/engine/EngineClasses.h"
#include "tests/orvex/ui/controls/AtlasWorld.h"
#include "tests/support/LuaState.h"

namespace controls_test {
namespace {

using ::testing::ElementsAre;

class ControlsScriptTest : public AtlasWorld {
 protected:
  void SetUp() override {
    AtlasWorld::SetUp();
    // Every level is recorded, so even a plain warning makes the check for an empty list fail.
    script::SetLogHandler([this](script::LogLevel, std::string_view text) { errors.emplace_back(text); });
    server.Register(script::EngineCoreClasses());
    server.Register(script::EngineUIClasses());
    server.Register({"custom classes",
                     {&Orvex::BindUIAtlasBase, &Orvex::BindUIAtlas, &Orvex::BindUIVirtualAtlas, &Orvex::BindUIImage,
                      &Orvex::BindUIIcon, &Orvex::BindUIToggleButton, &Orvex::BindUIFont, &Orvex::BindAssets,
                      &Orvex::BindUIButton, &Orvex::BindUIGraphicsDarkEffect, &Orvex::BindUIRendererSprite,
                      &Orvex::BindEventTriggerListener, &Orvex::BindSpriteCollection}});
  }
  void TearDown() override {
    // The handler captures this fixture, so it is detached before the base teardown and before the
    // members it writes to are destroyed.
    script::SetLogHandler(nullptr);
    AtlasWorld::TearDown();
  }
  // Reads the Lua global afresh on each call and returns a copy, so it must be called again after
  // events to see their lines.
  std::vector<std::string> Log() { return test_support::GlobalStrings(server.G(), "log"); }

  test_support::LuaState server;
  std::vector<std::string> errors;
};

TEST_F(ControlsScriptTest, TheControlsAsScriptsSeeThem) {
  lua_State* L = server.G();
  const int top = lua_gettop(L);
  server.doFile("controls");
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_THAT(Log(), ElementsAre("A: 1 sprite(s), answers red with yellow", "A's replacement has 2, its replacement 2",
                                 "only_b through the chain: nil", "sprites through the chain: 2, first yellow",
                                 "same atlas by any kind: true", "virtual: 3 listed, star is 6x2, sprites nil",
                                 "image shows yellow until changed; atlas is Common: true",
                                 "after the swap the image still shows yellow",
                                 "renamed: blue from the replacement: true", "no atlas: nil", "inherited colour: 1",
                                 "icon loaded its atlas: true, shows green", "renderer: blue (move_0), colour alpha 1",
                                 "frames 2 1 0 3, 4 sprite(s), idle_1 is green", "font replacement: nil", "dark: true",
                                 "toggle button is a toggle: isOn false", "button: true"));

  // Events raised by the engine reach the callbacks the script assigned.
  lua_getglobal(L, "zone");
  auto* zone = script::Traits<EventTriggerListener*>::Check(L, -1);
  lua_pop(L, 1);
  ASSERT_TRUE(zone);
  engine::PointerEventData drop(events);
  drop.position = {12, 34};
  zone->OnDrop(drop);
  engine::AxisEventData move(events);
  move.moveDir = engine::MoveDirection::Right;
  zone->OnMove(move);
  engine::BaseEventData submit(events);
  zone->OnSubmit(submit);
  // Were this to log anything, the three lines expected below would no longer be the last three.
  zone->OnSelect(submit);  // no callback assigned
  const auto log = Log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(log.end() - 3, log.end()),
              ElementsAre("onDrog at 12,34 by button 0", "onMove 2", "onSubmit used false"));
  // A failing callback is logged with its place and goes no further than the event.
  engine::PointerEventData click(events);
  zone->OnPointerClick(click);
  // The list was empty after the script ran, so a count of one also proves that the earlier events
  // logged no error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("a failing callback"), std::string::npos) << errors[0];
  // An error value left behind by the failed call would show here as a higher stack top.
  EXPECT_EQ(lua_gettop(L), top);
}

}  // namespace
}  // namespace controls_test
