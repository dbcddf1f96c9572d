/*
 * Drives the script bindings for assets, the object pool and scenes through a real Lua state. The
 * fixture first builds the packed game world, then registers the engine and Orvex classes and
 * gives scripts the global assetsPath. Scripts put their findings into Lua globals, which the C++
 * side reads back as text through Field. Anything the script layer logs lands in errors, so each
 * test checks that list before it trusts the results.
 */
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "orvex/assets/bind_assets.h"
#include "orvex/scheduler/bind_scheduler.h"
#include "orvex/shell/OrvexHelper.h"
#include "script/Script.h"
#include "script/ScriptLog.h"
#include "script/engine/EngineClasses.h"
#include "tests/orvex/assets/Support.h"
#include "tests/support/LuaState.h"

namespace assets_test {
namespace {

class ScriptTest : public AssetsWorld {
 protected:
  void SetUp() override {
    AssetsWorld::SetUp();
    // The handler keeps every message whatever its level, so a single script warning is enough to
    // fail the empty check in the tests.
    script::SetLogHandler([this](script::LogLevel, std::string_view text) { errors.emplace_back(text); });
    server.Register(script::EngineCoreClasses());
    server.Register(
        {"custom classes",
         {&Orvex::BindAssets, &Orvex::BindDisposable, &Orvex::BindGameObjectPool, &Orvex::BindSceneHelper}});
    lua_pushstring(server.G(), Orvex::OrvexHelper::assetsPath().c_str());
    lua_setglobal(server.G(), "assetsPath");
  }
  void TearDown() override {
    // The handler captured this fixture, so it has to be detached before the fixture is destroyed.
    script::SetLogHandler(nullptr);
    AssetsWorld::TearDown();
  }
  std::string Field(const char* global, const char* key = nullptr) { return server.GlobalText(global, key); }
  // The scripts are the fixtures' lua/ folder.
  test_support::LuaState server{{Fixture("lua")}};
  // Declared after server and so destroyed before it; TearDown has by then cut the handler that
  // appends here.
  std::vector<std::string> errors;
};

TEST_F(ScriptTest, ScriptsReachTheAssetsThePoolAndTheScenes) {
  // Running a script file must leave the Lua stack at the height it had before.
  const int top = lua_gettop(server.G());
  server.doFile("assets");
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(lua_gettop(server.G()), top);
  struct Case {
    const char* key;
    std::string expected;
  } cases[] = {
      {"loginName", "Login"},
      {"sameAgain", "true"},
      {"copyName", "Login"},
      {"copyOfTemplate", "Login"},
      {"missing", "true"},
      {"bytes", "return \"hello from a stored script\"\n"},
      {"noBytes", "true"},
      {"samePooled", "true"},
      {"resets", "2"},
      {"calledWithinLoad", "false"},
      {"scratchName", "ScriptScratch"},
      {"scratchValid", "true"},
      {"unloadedScratch", "true"},
      {"scratchAfterUnload", "false"},
      {"badOverload", "No matched override function to call"},
      {"greeting", "hello from a bundle\n"},
  };
  // Values are compared as text, so a Lua boolean is expected as "true" or "false"; the key is
  // printed to show which row failed.
  for (const auto& c : cases) EXPECT_EQ(Field("results", c.key), c.expected) << c.key;
  // Only the argument number is looked for, and the whole message is printed on failure.
  EXPECT_NE(Field("results", "badType").find("bad argument #2"), std::string::npos) << Field("results", "badType");

  // The script's sceneDone is read after one frame has been stepped, not straight after the file
  // has run.
  Frames(1);
  EXPECT_EQ(Field("sceneDone"), "Battle");
  // Unloading also shows that Battle was really loaded, and keeps it from staying open into later
  // tests.
  EXPECT_TRUE(engine::SceneManager::UnloadScene("Battle"));
}

// A name nothing knows still gives nil, and one warning per name with the nearest known name.
TEST_F(ScriptTest, UnknownNamesWarnOnceWithTheNearestKnownName) {
  std::vector<std::string> warnings;
  // The listener writes to a local vector, so it must be removed before this test returns.
  auto token = engine::Log::AddListener([&warnings](const std::string& text, const std::string&, engine::LogType type) {
    if (type == engine::LogType::Warning) warnings.push_back(text);
  });
  // Four lookups fail here but three warnings are expected, because the second request for
  // "UI/Views/Logn" repeats a name already reported.
  server.doString(R"(
    assert(Orvex.Assets.Load("UI/Views/Logn", Engine.Node) == nil)
    assert(Orvex.Assets.Load("UI/Views/Logn", Engine.Node) == nil)
    assert(Orvex.Assets.InstantiatePrefab("UI/Widget/Button") == nil)
    assert(Orvex.Assets.LoadBytes("qqqqqqqqqqqqqqqqqqqqqqqqqqqq") == nil)
  )",
                  "unknown");
  engine::Log::RemoveListener(token);
  ASSERT_TRUE(errors.empty()) << errors.front();
  // Comparing the whole vector fixes the order and the count of the warnings as well as their
  // text.
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "Assets: nothing is known by the name \"UI/Views/Logn\"; the nearest known name is "
                          "\"UI/Views/Login.prefab\"",
                          "Assets: nothing is known by the name \"UI/Widget/Button\"; the nearest known name is "
                          "\"UI/Widgets/Button.prefab\"",
                          "Assets: nothing is known by the name \"qqqqqqqqqqqqqqqqqqqqqqqqqqqq\" (no known name is "
                          "near it)",
                      }));
}

}  // namespace
}  // namespace assets_test
