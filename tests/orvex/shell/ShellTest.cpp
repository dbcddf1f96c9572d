/*
 * Drives a Lua-scripted game shell through launch, reload, events and coroutines, and checks the
 * outcome from both the C++ and the Lua side. The in-process tests share one Lua state, one
 * framework node and one list of reported events, so globals, package paths and folders left by
 * one test are seen by the next; that is why many of them end by undoing what they changed. Launch
 * and reload are spread over frames, so a test steps the player before it looks at results. When
 * ORVEX_RUNNER is defined, a second group drives the command-line runner instead and judges it by
 * exit code, printed text and written files.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/base/Files.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Prefs.h"
#include "engine/native/NativeRegistry.h"
#include "engine/ui/Image.h"
#include "orvex/scheduler/Scheduler.h"
#include "orvex/scheduler/bind_scheduler.h"
#include "orvex/shell/LuaRuntime.h"
#include "orvex/shell/Main.h"
#include "orvex/shell/OrvexHelper.h"
#include "orvex/shell/OrvexLua.h"
#include "orvex/shell/bind_shell.h"
#include "script/Script.h"
#include "script/engine/EngineClasses.h"
#include "tests/support/RunRunner.h"

namespace fs = std::filesystem;
using Orvex::OrvexHelper;
using Orvex::OrvexLua;

namespace {

// One application for the whole suite: the Lua state and the framework node live for the
// process, as they do in the game. The tests run in file order and build on each other.
struct App {
  // The process id keeps two suites running at once out of each other's files. The paths below are
  // built from root, so root has to stay declared first: members are initialised in declaration
  // order.
  std::string root = (fs::temp_directory_path() / ("orvex_shell_" + std::to_string(::getpid()))).string();
  std::string persistent = root + "/persistent";
  std::string packaged = std::string(ORVEX_TEST_DIR) + "/fixtures/game";
  // Pairs of event name and JSON parameters, in the order reported. LaunchSequence empties the
  // list between the first and the second start.
  std::vector<std::pair<std::string, std::string>> events;
  std::shared_ptr<engine::NativeClass> chat, activityClass;
  std::shared_ptr<engine::NativeObject> context, assetManager;

  // Whatever launch reads has to be in place before a Main component is added: folders, device
  // identity, native classes and binding lists. The removal clears leftovers of an earlier process
  // that happened to have the same id.
  App() {
    fs::remove_all(root);
    // The Android side: the running activity, and the chat SDK that the host initialises.
    activityClass = engine::NativeRegistry::Register("android.app.Activity");
    // These two are only compared by identity later. The current activity is another object of the
    // same class, so launch code that asks it for its application context or its assets receives
    // exactly these.
    context = activityClass->NewObject();
    assetManager = activityClass->NewObject();
    activityClass->Returns("getApplicationContext", context).Returns("getAssets", assetManager);
    engine::NativeRegistry::Register(engine::kPlayerClassName)
        ->SetStaticField("currentActivity", activityClass->NewObject());
    chat = engine::NativeRegistry::Register("com.varnok.natter.Natter");
    engine::Device::set_deviceUniqueIdentifier("device-42");
    engine::Files::CreateDirectories(persistent);
    engine::Application::set_persistentDataPath(persistent);
    engine::Application::set_streamingAssetsPath(packaged);
    // The quotes inside the model make the launch event prove that the text is escaped before it
    // goes into JSON.
    engine::Device::set_deviceModel("Test \"Phone\"");
    Orvex::LuaRuntime::SetFolders(persistent + "/assets", packaged);
    // The reporter holds a pointer to this App, which works because the only App is the static in
    // app() and lives until the process exits.
    Orvex::Main::SetEventReporter([this](const std::string& e, const std::string& p) { events.emplace_back(e, p); });
    // A script can use Orvex.Scheduler only once these lists have been run. LaunchSequence relies
    // on that: its preload must not see the scheduler, while the launcher must.
    OrvexLua::SetRegistrationLists({script::EngineCoreClasses(),
                                    {"custom classes",
                                     {&Orvex::BindDisposable, &Orvex::BindScheduler, &Orvex::BindSchedulerProxy,
                                      &Orvex::BindOrvexHelper, &Orvex::BindTimeHelper, &Orvex::BindLuaDataBridge}}});
  }
  // Runs at process exit, and takes the data folders of the runner tests along, since they are
  // placed under the same root.
  ~App() { fs::remove_all(root); }
};

// The first call does the whole set-up and later calls return the same object. A test that depends
// on the folders or the registered classes must therefore get here, directly or through
// EnsureLaunched, before it uses them.
App& app() {
  static App a;
  return a;
}

// Closes the scenes while the engine is whole, rather than in the static destructors at exit.
struct CloseScenes : ::testing::Environment {
  // GoogleTest calls this after the last test but before RUN_ALL_TESTS returns, so the static App
  // still exists while the scenes close.
  void TearDown() override { engine::Player::Reset(); }
};
// GoogleTest takes ownership of the environment, so it must not be deleted here. The variable
// exists to make the registration happen during static initialisation, before the tests start.
const auto* g_CloseScenes = ::testing::AddGlobalTestEnvironment(new CloseScenes);

// A step is 1/60 of a second, so 90 steps are 1.5 seconds of game time.
void Frames(int n) {
  for (int i = 0; i < n; ++i) engine::Player::Step(1.0f / 60.0f);
}

// Launches the game when a test runs on its own (the suite's first test does it otherwise).
void EnsureLaunched() {
  // Calls app() first because launch reads the folders and binding lists set there. Then it steps
  // frames until the Lua server exists and has finished initialising, for 200 frames at most,
  // about 3.3 seconds of game time. If a server is already up it returns without stepping, so
  // calling it repeatedly costs nothing.
  app();
  auto ready = [] { return OrvexLua::luaServer() && !OrvexLua::luaServer()->initializing(); };
  if (ready()) return;
  // Being static, the node stays held after the function returns, and a further call reuses it
  // instead of starting another Main.
  static auto node = [] {
    auto n = engine::Node::Create("Main");
    n->AddComponent<Orvex::Main>();
    return n;
  }();
  for (int i = 0; i < 200 && !ready(); ++i) Frames(1);
}

// Launches on demand, so a test can begin with a chunk even when it runs alone. The result is
// whether the chunk succeeded, which lets a chunk made of Lua asserts serve as one expectation.
// The name "test" is the chunk name for error messages.
bool Lua(const std::string& chunk) {
  EnsureLaunched();
  return OrvexLua::luaServer()->doString(chunk, "test");
}

// Converts the value while it is still on the stack and pops it afterwards, leaving the stack as
// it was. The order matters for strings, whose memory Lua may reclaim once nothing refers to them.
// Unlike Lua(), this does not launch, so the state must already exist.
template <class T>
T Global(const char* name) {
  lua_State* L = OrvexLua::G();
  lua_getglobal(L, name);
  T v = script::detail::ReadValue<T>(L, -1);
  lua_pop(L, 1);
  return v;
}

// Copies the array part of a global table into strings. A global that is missing or is no table
// gives an empty list, because the type test ends the loop before the length is asked for.
std::vector<std::string> LuaList(const char* name) {
  std::vector<std::string> out;
  lua_State* L = OrvexLua::G();
  lua_getglobal(L, name);
  // The condition expects the table on top of the stack. Each pass pushes one element above it and
  // must pop it again, or the next pass would test the element instead of the table.
  for (lua_Integer i = 1; lua_istable(L, -1) && i <= luaL_len(L, -1); ++i) {
    lua_rawgeti(L, -1, i);
    out.emplace_back(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return out;
}

// Creates its own Main rather than calling EnsureLaunched, because it has to watch the very first
// start. After an earlier launch the event list and the two-entry order table would no longer
// match.
TEST(ShellTest, LaunchSequence) {
  auto& a = app();
  // Opened before the component is added, so that no line of the launch can be missed.
  engine::LogCapture log;
  auto node = engine::Node::Create("Main");
  node->AddComponent<Orvex::Main>();
  for (int i = 0; i < 200 && !log.Contains("lua completed."); ++i) Frames(1);
  ASSERT_TRUE(log.Contains(engine::LogType::Log, "lua completed."));
  std::vector<std::string> lines;
  // Keeping only texts that begin with "lua " lets other log output come and go without upsetting
  // the comparison, while the three stages must still appear once each and in order.
  for (auto& e : log.entries())
    if (e.text.starts_with("lua ")) lines.push_back(e.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"lua preload.", "lua precomplete.", "lua completed."}));

  EXPECT_EQ(LuaList("order"), (std::vector<std::string>{"preload", "launcher"}));
  EXPECT_FALSE(Global<bool>("preloadSawScheduler"));  // the preload runs before registration
  EXPECT_TRUE(Global<bool>("launcherSawScheduler"));
  EXPECT_TRUE(Global<bool>("__ANDROID"));
  EXPECT_EQ(Global<std::string>("__ENGINE_VERSION"), engine::Application::engineVersion());
  // The paths are pasted into single-quoted Lua strings and compared by the script itself, so this
  // checks what a game sees in App and not just the C++ getters.
  EXPECT_TRUE(Lua("assert(App.dataPath == '" + a.persistent +
                  "/data')"
                  " assert(App.assetsPath == '" +
                  a.persistent +
                  "/assets')"
                  " assert(App.persistentDataPath == '" +
                  a.persistent +
                  "')"
                  " assert(App.staticAssetsPath == '" +
                  a.packaged +
                  "/StaticAssets')"
                  " assert(App.version == '" +
                  engine::Application::version() + "')"));
  EXPECT_TRUE(fs::is_directory(a.persistent + "/data"));
  EXPECT_TRUE(fs::is_directory(a.persistent + "/assets"));
  EXPECT_EQ(OrvexLua::rootPath(), a.persistent + "/assets/Lua");
  EXPECT_EQ(OrvexLua::packagePaths(), std::vector<std::string>{"Game"});
  const auto init = a.chat->CallsTo("init");
  ASSERT_EQ(init.size(), 1u);  // the chat SDK, once, with the context and the device id
  ASSERT_EQ(init[0].args.size(), 2u);
  EXPECT_EQ(init[0].args[0].AsObject(), a.context);
  EXPECT_EQ(init[0].args[1].AsString(), "device-42");
  OrvexLua::InitAndroidAssetManager();
  EXPECT_EQ(Orvex::LuaRuntime::assetManager().native(), a.assetManager);
  // Mode and value are compared with what Main reports, so the test checks that launch handed them
  // over and does not depend on what they are.
  EXPECT_TRUE(Orvex::LuaRuntime::keySet());
  EXPECT_EQ(Orvex::LuaRuntime::keyMode(), Orvex::Main::scriptKeyMode());
  EXPECT_EQ(Orvex::LuaRuntime::keyValue(), Orvex::Main::scriptKeyValue());

  // First start: the movie plays once and is remembered.
  using E = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(a.events,
            (E{{"PhoneType", R"({"deviceModel":"Test \"Phone\""})"}, {"OpenApp", "{}"}, {"Video_end", "{}"}}));
  // The fallback passed here is 1, so reading 0 proves that the value was stored and not merely
  // defaulted.
  EXPECT_EQ(engine::Prefs::GetInt("ShowMovie", 1), 0);

  // A later start (a second Main) skips the movie, and its Run takes the short path.
  a.events.clear();
  // The first start has already logged "lua completed."; without clearing, the check below would
  // pass even if the second start never finished.
  log.Clear();
  auto again = engine::Node::Create("Main 2");
  again->AddComponent<Orvex::Main>();
  Frames(3);
  EXPECT_EQ(a.events, (E{{"PhoneType", R"({"deviceModel":"Test \"Phone\""})"}, {"OpenApp", "{}"}}));
  EXPECT_TRUE(log.Contains("lua completed."));
  // The Lua state survives the second start, so its two entries are appended to the same table and
  // the list grows from two to four.
  EXPECT_EQ(LuaList("order"), (std::vector<std::string>{"preload", "launcher", "preload", "launcher"}));
  engine::Object::Destroy(again);
  Frames(1);
}

// With the state already up, Run finishes inside the call: the results are checked with no frame
// stepped in between. The callbacks capture locals by reference and depend on that.
TEST(ShellTest, SecondRunOrder) {
  ASSERT_TRUE(Lua("mainRuns = 0"));  // launches first when run alone
  std::vector<std::string> calls;
  OrvexLua::Run(
      "Main", [&] { calls.push_back("preload"); }, [&](int p) { calls.push_back("progress " + std::to_string(p)); },
      [&] { calls.push_back("prerun " + std::to_string(Global<int>("mainRuns"))); },
      [&] { calls.push_back("postrun " + std::to_string(Global<int>("mainRuns"))); }, false);
  // Everything within the call, the main script between pre-run and post-run.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], "preload");
  EXPECT_EQ(calls[1], "progress 100");
  // "prerun " is seven characters long, so the rest is the counter: "prerun 0" yields 0 and
  // requires "postrun 1". Comparing with the value read before the main script keeps the check
  // independent of earlier runs.
  const int before = std::stoi(calls[2].substr(7));
  EXPECT_EQ(calls[3], "postrun " + std::to_string(before + 1));
}

// A module name has its dots turned into slashes and gets the extension added, so "a.b.c" becomes
// "a/b/c.lua". That relative path is looked up under the package folder before the plain root,
// first as a file and then as a packaged asset.
TEST(ShellTest, LoadFileSearchOrder) {
  EnsureLaunched();
  auto& a = app();
  auto text = [](const script::ScriptSource& s) { return s.bytes; };
  EXPECT_NE(text(OrvexLua::LoadFile("Both")).find("from the package folder"), std::string::npos);
  // The reported name leaves out the package folder even though the text came from there, so
  // messages and tracebacks look the same wherever a script was found.
  EXPECT_EQ(OrvexLua::LoadFile("Both").name, "Both.lua");
  EXPECT_NE(text(OrvexLua::LoadFile("a.b.c")).find("a.b.c"), std::string::npos);
  // A name ending in .lua is a file name, not a module name.
  EXPECT_EQ(text(OrvexLua::LoadFile("a/b/c.lua")), text(OrvexLua::LoadFile("a.b.c")));
  EXPECT_EQ(OrvexLua::LoadFile("a/b/c.lua").name, "a/b/c.lua");
  // dofile is given file names, and goes through the same search: a hit loads, and a miss fails
  // with the same "Can't find" wording as LoadFile.
  EXPECT_TRUE(Lua("local ok, err = pcall(dofile, 'a/b/c.lua') assert(ok, err)"));
  EXPECT_TRUE(
      Lua("local ok, err = pcall(dofile, 'Util/Helper.lua')"
          " assert(not ok and err:find(\"Can't find Util/Helper.lua\"), err)"));
  EXPECT_NE(text(OrvexLua::LoadFile("Main")).find("mainRuns"), std::string::npos);
  try {
    // Must throw; the next line turns a normal return into a failure. The message is compared
    // whole, and shows the name already converted to a path.
    OrvexLua::LoadFile("Launch.Missing");
    ADD_FAILURE() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Can't find Launch/Missing.lua");
  }
  // A downloaded copy under the persistent assets folder comes before the packaged one.
  engine::Files::CreateDirectories(a.persistent + "/assets/Lua/Game");
  engine::Files::WriteAllText(a.persistent + "/assets/Lua/Game/Both.lua", "return 'downloaded'");
  EXPECT_EQ(text(OrvexLua::LoadFile("Both")), "return 'downloaded'");
  // The folder outlives this test, and a copy left here would go on hiding the packaged Both.
  fs::remove(a.persistent + "/assets/Lua/Game/Both.lua");

  // The four places, in order, through the two sources.
  std::vector<std::string> asked;
  // Both sources are replaced by recorders that answer "not found" with nullopt, so the search has
  // to walk through its candidates and leaves a trace of each one.
  OrvexLua::SetSources(
      [&](const std::string& p) -> std::optional<OrvexLua::Bytes> {
        asked.push_back("file " + p);
        return std::nullopt;
      },
      [&](const std::string& p) -> std::optional<OrvexLua::Bytes> {
        asked.push_back("asset " + p);
        // Only the fourth and last candidate succeeds; an earlier hit would end the search and
        // hide the rest of the order. File requests carry the full root path, asset requests are
        // relative and end in .lua.bytes.
        if (p == "Launch/Launcher.lua.bytes") return OrvexLua::Bytes{'o', 'k'};
        return std::nullopt;
      });
  EXPECT_EQ(text(OrvexLua::LoadFile("Launch.Launcher")), "ok");
  const std::string root = OrvexLua::rootPath();
  EXPECT_EQ(asked, (std::vector<std::string>{
                       "file " + root + "/Game/Launch/Launcher.lua", "asset Game/Launch/Launcher.lua.bytes",
                       "file " + root + "/Launch/Launcher.lua", "asset Launch/Launcher.lua.bytes"}));
  // The recorders refer to the local list, so they must be gone before the test returns. Null
  // brings the normal lookup back, which the remaining tests need for their scripts.
  OrvexLua::SetSources(nullptr, nullptr);

  // Inside a script, a missing module is a Lua error carrying the message.
  EXPECT_TRUE(
      Lua("local ok, err = pcall(require, 'No.Such') assert(not ok and err:find(\"Can't find No/Such.lua\"), err)"));
}

// A repeated package path and an empty one are both ignored, so the list holds "Game" once whether
// or not launch had already added it.
TEST(ShellTest, PackagePathsAndRoot) {
  auto& a = app();
  OrvexLua::AddPackagePath("Game");
  OrvexLua::AddPackagePath("");
  EXPECT_EQ(OrvexLua::packagePaths(), std::vector<std::string>{"Game"});
  const std::string set = OrvexLua::rootPath();
  // An explicitly set root wins over the derived one. Clearing it makes rootPath follow the
  // persistent data path, so moving that to ROOT/elsewhere yields ROOT/elsewhere/assets/Lua.
  OrvexLua::set_rootPath("");
  engine::Application::set_persistentDataPath(a.root + "/elsewhere");
  EXPECT_EQ(OrvexLua::rootPath(), a.root + "/elsewhere/assets/Lua");  // follows the assets folder
  // Both settings are process-wide, so the data path and then the saved root are put back for the
  // tests that follow.
  engine::Application::set_persistentDataPath(a.persistent);
  OrvexLua::set_rootPath(set);
  EXPECT_EQ(OrvexLua::rootPath(), set);
}

// A reload is only requested by the call and happens on the next frame, so the script that asked
// can finish first. Two requests before that frame count as one: each stage is reported once and
// Main runs once more.
TEST(ShellTest, ReloadForgetsModulesAndRegisteredGlobals) {
  std::vector<std::string> stages;
  auto t1 = OrvexHelper::onInternalReload().Add([&] { stages.push_back("internal"); });
  auto t2 = OrvexHelper::onReload().Add([&] { stages.push_back("reload"); });
  // Plants one of each thing a reload treats differently: a loaded module, a global listed in
  // __orvex_reload_global, an unlisted global and a pending timer.
  ASSERT_TRUE(
      Lua("mainRuns = mainRuns or 0 require('Reload.Mod') require('string')"
          " tempGlobal = 1 __orvex_reload_global.tempGlobal = true keptGlobal = 2"
          " ranTask = false Orvex.Scheduler.Timeout(function() ranTask = true end, 1)"));
  const int mainRuns = Global<int>("mainRuns");
  ASSERT_TRUE(Lua("OrvexHelper.Reload() OrvexHelper.Reload()"));
  EXPECT_TRUE(stages.empty());  // never inside the call that asked for it
  Frames(1);
  EXPECT_EQ(stages, (std::vector<std::string>{"internal", "reload"}));
  // At 1.5 seconds this outlasts the timeout of 1 even if that is counted in seconds, so ranTask
  // staying false shows that the reload dropped the pending task. It also leaves time for a second
  // reload to show up, which must not happen.
  Frames(90);
  EXPECT_EQ(stages.size(), 2u);
  EXPECT_EQ(Global<int>("mainRuns"), mainRuns + 1);  // Main ran again
  // Only Main may be back in package.loaded, since it has just run again; even the entry for the
  // standard string library is gone. Requiring Reload.Mod now executes its file a second time,
  // hence loads == 2.
  EXPECT_TRUE(
      Lua("assert(next(package.loaded) == nil or next(package.loaded) == 'Main', next(package.loaded))"
          " assert(tempGlobal == nil) assert(keptGlobal == 2) assert(next(__orvex_reload_global) == nil)"
          " assert(ranTask == false)"
          " local m = require('Reload.Mod') assert(m.loads == 2)"));
  // The handlers write to a local vector, so they have to be removed before it goes out of scope.
  OrvexHelper::onInternalReload().Remove(t1);
  OrvexHelper::onReload().Remove(t2);
}

// Both helpers must leave the Lua stack at the height they found it, on success as well as after
// an error, because native callers may have values of their own below.
TEST(ShellTest, CreateInstanceAndCallMethod) {
  EnsureLaunched();
  lua_State* L = OrvexLua::G();
  // Counter imitates a script class: calling the table returns an object with n = 0 that looks its
  // methods up in the class. Broken raises while constructing, and Counter.Fail raises inside a
  // method.
  ASSERT_TRUE(
      Lua("Counter = setmetatable({}, {__call = function(cls) return setmetatable({n = 0}, {__index = cls}) end})"
          " function Counter.Add(self, k) self.n = self.n + k return self.n end"
          " Broken = setmetatable({}, {__call = function() error('cannot make one') end})"
          " function Counter.Fail() error('method failed') end"));
  lua_pushinteger(L, 7);  // a value of a caller further up the stack
  const int top = lua_gettop(L);
  lua_getglobal(L, "Counter");
  // The table is used long after its stack slot is popped, so the Table object has to keep its own
  // reference to it.
  script::Table cls = script::Table::FromStack(L, -1);
  lua_pop(L, 1);
  script::Table obj = OrvexLua::CreateInstance(cls);
  EXPECT_EQ(lua_gettop(L), top);
  // The method is looked up in the class and the object is passed explicitly as self. The sum
  // lives in the object: 0 + 5 gives 5, and the next call gives 5 + 2 = 7.
  EXPECT_EQ(OrvexLua::CallMethod<int>(cls, "Add", obj, 5), 5);
  EXPECT_EQ(OrvexLua::CallMethod<int>(cls, "Add", obj, 2), 7);
  EXPECT_EQ(lua_gettop(L), top);

  lua_getglobal(L, "Broken");
  script::Table broken = script::Table::FromStack(L, -1);
  lua_pop(L, 1);
  // Several rounds show that the state stays usable after a failure and that no round leaves a
  // slot behind.
  for (int i = 0; i < 3; ++i) {
    try {
      OrvexLua::CreateInstance(broken);
      ADD_FAILURE() << "no failure";
    } catch (const script::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find("cannot make one"), std::string::npos) << e.what();
      // The exception text carries the Lua traceback besides the message, so a C++ caller that
      // logs it can still tell where the script failed.
      EXPECT_NE(std::string(e.what()).find("traceback"), std::string::npos) << e.what();
    }
    EXPECT_THROW(OrvexLua::CallMethod(cls, "Fail"), script::ScriptError);
    // A method that does not exist is reported through the same exception type as one that raises.
    EXPECT_THROW(OrvexLua::CallMethod(cls, "NoSuchMethod"), script::ScriptError);
    EXPECT_EQ(lua_gettop(L), top);
  }
  EXPECT_EQ(lua_tointeger(L, top), 7);
  lua_pop(L, 1);
}

TEST(ShellTest, PhoneTypeText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Pixel 7", R"({"deviceModel":"Pixel 7"})"},
      {"", R"({"deviceModel":""})"},
      {"A\"B\\C", R"({"deviceModel":"A\"B\\C"})"},
      {"tab\there\n", R"({"deviceModel":"tab\there\n"})"},
      {std::string("x\x01y"), R"({"deviceModel":"x\u0001y"})"},
  };
  for (const auto& [model, json] : cases) EXPECT_EQ(Orvex::Main::PhoneTypeParams(model), json) << model;
}

TEST(ShellTest, FrameworkNodeAndEvents) {
  engine::Node* orvex = OrvexHelper::OrvexObject();
  ASSERT_NE(orvex, nullptr);
  EXPECT_EQ(orvex->name(), "__ORVEX__");
  EXPECT_NE(OrvexHelper::orvexBehaviour(), nullptr);
  struct Probe : engine::Behaviour {};
  auto* probe = OrvexHelper::CreateModule<Probe>();
  // A module is a component on the framework node itself, not on a child of it.
  EXPECT_EQ(probe->node(), orvex);

  // SetLayer reaches inactive descendants.
  auto root = engine::Node::Create("layers");
  auto* child = engine::Node::Create("child", root.get()).get();
  auto* grandchild = engine::Node::Create("grandchild", child).get();
  // With the middle node inactive, a walk that skips inactive nodes would miss both it and the
  // grandchild below it.
  child->SetActive(false);
  OrvexHelper::SetLayer(root.get(), 5);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(child->layer(), 5);
  EXPECT_EQ(grandchild->layer(), 5);
  engine::Object::Destroy(root);

  // The back key: nothing consumes it until the views install their dispatch.
  std::vector<bool> pressed;
  // The event fires when the key is released, and its flag is the handler's answer: false while no
  // handler is installed, true once one returns true.
  auto token = OrvexHelper::onBackButtonPressed().Add([&](bool handled) { pressed.push_back(handled); });
  engine::Input::QueueKeyUp(engine::KeyCode::Escape);
  Frames(1);
  OrvexHelper::SetBackButtonHandler([] { return true; });
  engine::Input::QueueKeyUp(engine::KeyCode::Escape);
  Frames(1);
  // An extra frame without input: the list must stay at two entries, so one release gives one
  // event.
  Frames(1);
  EXPECT_EQ(pressed, (std::vector<bool>{false, true}));
  OrvexHelper::SetBackButtonHandler(nullptr);
  OrvexHelper::onBackButtonPressed().Remove(token);

  // Application callbacks become warnings and events.
  engine::LogCapture log;
  std::vector<std::string> seen;
  auto p = OrvexHelper::onAppPause().Add([&](bool v) { seen.push_back(v ? "pause" : "resume"); });
  auto f = OrvexHelper::onAppFocus().Add([&](bool v) { seen.push_back(v ? "focus" : "blur"); });
  // The raise calls reach the handlers before they return, so no frame is needed before the check.
  // The warnings spell the flag as True or False.
  engine::Application::RaisePause(true);
  engine::Application::RaiseFocus(false);
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "blur"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "OnApplicationPause:True"));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "OnApplicationFocus:False"));
  OrvexHelper::onAppPause().Remove(p);
  OrvexHelper::onAppFocus().Remove(f);

  bool quit = false;
  auto q = OrvexHelper::onAppQuit().Add([&] { quit = true; });
  // Only runs the quit handlers and logs the warning; the process carries on, so the test can
  // check the flag.
  engine::Application::RaiseQuit();
  EXPECT_TRUE(quit);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "OnApplicationQuit"));
  OrvexHelper::onAppQuit().Remove(q);

  // A node carrying DontDestroyOnLoadScript moves to the scenes that loads keep.
  auto kept = engine::Node::Create("kept");
  kept->AddComponent<Orvex::DontDestroyOnLoadScript>();
  // The framework node must outlive scene loads too, so sharing its scene is the proof that the
  // node was moved.
  EXPECT_EQ(kept->scene(), orvex->scene());
}

// Graying touches only graphics that show their default material, and the way back touches only
// those that show the given gray one. A graphic with a material of its own therefore survives both
// directions, and repeating a call does no harm.
TEST(ShellTest, SetGray) {
  auto gray = std::make_shared<engine::Material>("UI/Gray");
  auto custom = std::make_shared<engine::Material>("UI/Custom");
  auto root = engine::Node::Create("panel");
  // The root carries an image itself, so the walk has to include the node it is given as well as
  // the children.
  auto* plain = root->AddComponent<engine::Image>();
  auto* hidden = engine::Node::Create("hidden", root.get())->AddComponent<engine::Image>();
  hidden->node()->SetActive(false);
  auto* special = engine::Node::Create("special", root.get())->AddComponent<engine::Image>();
  special->set_material(custom);

  OrvexHelper::SetGray(root.get(), true, gray);
  EXPECT_EQ(plain->material(), gray);
  EXPECT_EQ(hidden->material(), gray);           // inactive graphics too
  EXPECT_EQ(special->material(), custom);        // any other material is left alone
  OrvexHelper::SetGray(root.get(), true, gray);  // twice, then once back
  OrvexHelper::SetGray(root.get(), false, gray);
  EXPECT_EQ(plain->material(), plain->defaultMaterial());
  EXPECT_EQ(hidden->material(), hidden->defaultMaterial());
  EXPECT_EQ(special->material(), custom);

  // This overload takes a single graphic instead of a node and follows the same rules.
  OrvexHelper::SetGray(plain, true, gray);
  EXPECT_EQ(plain->material(), gray);
  OrvexHelper::SetGray(plain, false, custom);  // not showing that material: unchanged
  EXPECT_EQ(plain->material(), gray);
  engine::Object::Destroy(root);
  Frames(1);
}

// Starting a routine runs it at once up to its first yield, and each frame after that resumes it
// once.
TEST(ShellTest, RoutinesRunOnTheFrameworkNode) {
  int steps = 0;
  // A coroutine made from a capturing lambda reads its captures through the lambda object, so body
  // has to stay alive for as long as the routine can be resumed.
  auto body = [&]() -> engine::Routine {
    ++steps;
    co_yield engine::Yield::NextFrame();
    ++steps;
    co_yield engine::Yield::NextFrame();
    ++steps;
  };
  auto handle = OrvexHelper::StartCoroutine(std::make_unique<engine::Routine>(body()));
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(steps, 1);
  Frames(1);
  EXPECT_EQ(steps, 2);
  // Stopped while waiting at its second yield, so the third increment is never reached and two
  // more frames leave the count at 2.
  OrvexHelper::StopCoroutine(handle);
  Frames(2);
  EXPECT_EQ(steps, 2);

  // A Lua function follows the same timing: n is 1 before any frame has passed and 2 after the
  // first.
  ASSERT_TRUE(Lua("n = 0 r = OrvexHelper.StartCoroutine(function() n = 1 coroutine.yield() n = 2 end)"));
  EXPECT_EQ(Global<int>("n"), 1);
  Frames(1);
  EXPECT_EQ(Global<int>("n"), 2);
}

// import adds names to _G, which the strict __newindex would refuse, so the metatable must be out
// of the way while it works. The chunk ends by removing both the metatable and the imported
// Scheduler, because _G is shared with the other tests.
TEST(ShellTest, WrappedImport) {
  // A strict global table (no new globals) does not stop import, errors are swallowed, and the
  // metatable is back afterwards.
  EXPECT_TRUE(
      Lua("local strict = {__newindex = function(_, k) error('no new global ' .. k) end}"
          " setmetatable(_G, strict)"
          " import('Orvex')"
          " assert(rawget(_G, 'Scheduler') == Orvex.Scheduler)"
          " import('No.Such.Namespace')"
          " assert(getmetatable(_G) == strict)"
          " setmetatable(_G, nil)"
          " Scheduler = nil"));
}

// From Lua an event is used like a field: assigning a function installs it as the handler,
// assigning another replaces it, and nil removes it.
TEST(ShellTest, ScriptEventsAndConstants) {
  ASSERT_TRUE(
      Lua("assert(OrvexHelper.version == '3.2.0') assert(OrvexHelper.OrvexAssetIndexName == 'OrvexAssetIndex')"
          " assert(OrvexHelper.OrvexUpdateIndexName == 'OrvexUpdateIndex')"
          " assert(OrvexHelper.dataPath == OrvexHelper.persistentDataPath .. '/data')"
          " paused = nil OrvexHelper.onAppPause = function(v) paused = v end"));
  engine::Application::RaisePause(true);
  EXPECT_TRUE(Global<bool>("paused"));
  ASSERT_TRUE(Lua("OrvexHelper.onAppPause = function(v) paused = 'second' end"));
  engine::Application::RaisePause(false);
  EXPECT_EQ(Global<std::string>("paused"), "second");  // assignment replaced the first handler
  // The variable is cleared in the same chunk, so a value appearing after the next raise could
  // only come from a handler that was still attached.
  ASSERT_TRUE(Lua("OrvexHelper.onAppPause = nil paused = nil"));
  engine::Application::RaisePause(true);
  EXPECT_TRUE(Lua("assert(paused == nil)"));
}

#ifdef ORVEX_RUNNER
using test_support::RunRunner;

// The game reloads itself while it plays, so the output must show a second run of Main, a module
// loaded twice, one global dropped and one kept.
TEST(RunnerTest, PlaysTheExampleGame) {
  const std::string data = app().root + "/hello-data";
  auto [code, out] = RunRunner("run " + std::string(ORVEX_SOURCE_DIR) + "/examples/hello --data " + data);
  EXPECT_EQ(code, 0) << out;
  for (const char* line : {"lua completed.", "Main run 2: Counter module loaded 2 time(s)",
                           "HelloScratch is nil, HelloKept is kept across reloads", "[hello] done"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("this never runs"), std::string::npos);
}

// Even with --quiet, the place of the error (file and line) and the traceback must reach the
// output, or a failing game could not be diagnosed.
TEST(RunnerTest, ScriptErrorEndsTheRunWithItsTraceback) {
  const std::string data = app().root + "/failing-data";
  auto [code, out] = RunRunner("run " + std::string(ORVEX_TEST_DIR) + "/fixtures/failing --quiet --data " + data);
  EXPECT_NE(code, 0) << out;
  EXPECT_NE(out.find("Launch/Launcher.lua:5:"), std::string::npos) << out;
  EXPECT_NE(out.find("traceback"), std::string::npos) << out;
  EXPECT_EQ(out.find("lua completed."), std::string::npos) << out;
}

TEST(RunnerTest, ScriptedInputReachesTheGame) {
  const std::string game = std::string(ORVEX_TEST_DIR) + "/fixtures/backkey";
  auto [code, out] =
      RunRunner("run " + game + " --quiet --input " + game + "/input.txt --data " + app().root + "/back");
  EXPECT_EQ(code, 3) << out;  // the game's own exit code
  EXPECT_NE(out.find("back key released, handled: false"), std::string::npos) << out;
  // A Lua file is passed where an input script is expected. The runner must refuse it with code 2,
  // which these tests expect for bad arguments and input, as opposed to the 3 chosen by the game.
  auto [bad, badOut] =
      RunRunner("run " + game + " --input " + game + "/Lua/Launch/Launcher.lua --data " + app().root + "/back");
  EXPECT_EQ(bad, 2) << badOut;
  EXPECT_NE(badOut.find("input line"), std::string::npos) << badOut;
}

// Tweens left at exit are freed by the teardown, in order: the optimised build once crashed here,
// and the crash replaced the game's own exit code.
TEST(RunnerTest, TweensLeftAtExitKeepTheExitCode) {
  const std::string fixtures = std::string(ORVEX_TEST_DIR) + "/fixtures";
  auto [code, out] = RunRunner("run " + fixtures + "/tweens --data " + app().root + "/tweens");
  EXPECT_EQ(code, 3) << out;
  EXPECT_NE(out.find("tweens done"), std::string::npos) << out;
  // Here a tween callback raises, so the run ends with 1, the code for a script failure, and the
  // message must survive the teardown and --quiet.
  auto [failed, failedOut] = RunRunner("run " + fixtures + "/tweens-error --quiet --data " + app().root + "/tweens");
  EXPECT_EQ(failed, 1) << failedOut;
  EXPECT_NE(failedOut.find("tween callback failed"), std::string::npos) << failedOut;
}

// Leaving through os.exit must not cut the shutdown short: the script's code 4 is kept, quit
// handlers run and the preferences are written, but nothing after the exit call executes.
TEST(RunnerTest, OsExitTakesTheQuitPath) {
  const std::string data = app().root + "/exit-data";
  auto [code, out] = RunRunner("run " + std::string(ORVEX_TEST_DIR) + "/fixtures/exit --data " + data);
  EXPECT_EQ(code, 4) << out;
  EXPECT_NE(out.find("quit handlers ran"), std::string::npos) << out;
  EXPECT_EQ(out.find("this never runs"), std::string::npos) << out;
  // Read after the run has ended, so finding the key shows that the preferences really reached the
  // disk.
  std::ifstream prefs(data + "/preferences.txt");
  std::stringstream text;
  text << prefs.rdbuf();
  EXPECT_NE(text.str().find("AppsFlyer_Farewell"), std::string::npos) << text.str();
}

// Six frames with a picture every third one give frames 3 and 6, hence two files.
TEST(RunnerTest, Screenshots) {
  const std::string game = std::string(ORVEX_TEST_DIR) + "/fixtures/backkey";
  const std::string out = app().root + "/shots";
  auto [code, log] = RunRunner("run " + game + " --quiet --frames 6 --screenshot-every 3 --out " + out + " --data " +
                               app().root + "/shots-data");
  EXPECT_EQ(code, 0) << log;
  int pngs = 0;
  for (const auto& e : fs::directory_iterator(out)) {
    pngs += e.path().extension() == ".png";
    std::ifstream f(e.path(), std::ios::binary);
    // A PNG file starts with one non-ASCII byte followed by the letters PNG, so the comparison
    // begins at the second byte. The zeroed buffer makes a file that is too short fail the
    // comparison instead of reading leftovers.
    char magic[4] = {};
    f.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << e.path();
  }
  EXPECT_EQ(pngs, 2);

  const std::string at = app().root + "/shots-at";
  auto [atCode, atLog] = RunRunner("run " + game + " --quiet --frames 6 --dt 0.02 --screenshot-at 2,5 --out " + at +
                                   " --data " + app().root + "/shots-data");
  EXPECT_EQ(atCode, 0) << atLog;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(at)) names.push_back(e.path().filename().string());
  // Directory iteration has no defined order, so the names are sorted first. The frame number is
  // padded to five digits, which makes the alphabetical order the frame order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame_00002.png", "frame_00005.png"}));
}

// Plays the same game three ways: with an SDK script it logs in and ends with 0, without one it
// never logs in and ends with 3, and with a Lua file given as the SDK script it is refused with 2.
TEST(RunnerTest, DesktopSdkPlaysTheLoginFlow) {
  const std::string game = std::string(ORVEX_SOURCE_DIR) + "/examples/sdk-login";
  auto [code, out] = RunRunner("run " + game + " --sdk " + game + "/desktop-sdk.json --data " + app().root + "/sdk");
  EXPECT_EQ(code, 0) << out;
  for (const char* line :
       {"device id: desktop-0001", "logged in: user ann (id 1001)", "2. Borealis at 127.0.0.1:9002 (new)",
        "server 7 initialised", "role reported", "OrvexSDK.TraceEventOnce, eventName = OpenApp"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // Without the stand-in the SDK's classes are missing: every call is a silent no-op.
  auto [silent, silentOut] = RunRunner("run " + game + " --quiet --data " + app().root + "/nosdk");
  EXPECT_EQ(silent, 3) << silentOut;
  EXPECT_EQ(silentOut.find("logged in"), std::string::npos) << silentOut;
  auto [bad, badOut] =
      RunRunner("run " + game + " --sdk " + game + "/Lua/Launch/Launcher.lua --data " + app().root + "/sdk");
  EXPECT_EQ(bad, 2) << badOut;
  EXPECT_NE(badOut.find("SDK script"), std::string::npos) << badOut;
}

TEST(RunnerTest, AnnotationsCoverEveryRegisteredClass) {
  const std::string dir = app().root + "/annotations";
  auto [code, out] = RunRunner("annotations --out " + dir);
  // Stops here on failure, since without a successful run there is no annotation file worth
  // reading.
  ASSERT_EQ(code, 0) << out;
  std::ifstream in(dir + "/Orvex.lua");
  std::stringstream text;
  text << in.rdbuf();
  for (const char* name : {"Orvex.Scheduler", "Orvex.External.OrvexSDK", "Orvex.FileHelper", "Orvex.Tweening.Ease"})
    EXPECT_NE(text.str().find(name), std::string::npos) << name;
}

TEST(RunnerTest, BadCommandLines) {
  // Each of these must end with code 2 and a message that starts with the program's name. The step
  // length has to be a plain positive decimal, so zero, negative, hexadecimal, exponent and
  // infinite values are refused. Screenshot options need --out and count frames from 1, so 0 is
  // refused even with a folder given.
  for (const char* args : {"",
                           "play x",
                           "run",
                           "run a b",
                           "annotations",
                           "annotations --out",
                           "run x --frames -1",
                           "run x --dt abc",
                           "run x --dt 0",
                           "run x --dt -0.5",
                           "run x --dt 0x1p-4",
                           "run x --dt 1e-2",
                           "run x --dt inf",
                           "run x --screenshot-every 5",
                           "run x --screenshot-every 0 --out y",
                           "run x --screenshot-at 3",
                           "run x --screenshot-at 0 --out y",
                           "run x --screenshot-at 1,,2 --out y",
                           "run x --bogus",
                           "run /no/such/game"}) {
    auto [code, out] = RunRunner(args);
    EXPECT_EQ(code, 2) << args << "\n" << out;
    EXPECT_NE(out.find("orvex:"), std::string::npos) << args;
  }
  // Checked apart from the list because its path is built at run time: the game itself is valid
  // and only the input is wrong, being a folder instead of a file.
  const std::string game = std::string(ORVEX_TEST_DIR) + "/fixtures/backkey";
  auto [folder, folderOut] = RunRunner("run " + game + " --input " + game + " --data " + app().root + "/back");
  EXPECT_EQ(folder, 2) << folderOut;
  EXPECT_NE(folderOut.find("is a folder"), std::string::npos) << folderOut;
}

// Help is honoured wherever it stands, even after a game name and other options, and counts as
// success: code 0, not the 2 of a bad command line.
TEST(RunnerTest, HelpPrintsTheUsage) {
  for (const char* args : {"--help", "-h", "run --help", "run x --frames 3 --help"}) {
    auto [code, out] = RunRunner(args);
    EXPECT_EQ(code, 0) << args << "\n" << out;
    EXPECT_NE(out.find("usage: orvex run GAME_DIR"), std::string::npos) << args;
    EXPECT_NE(out.find("--screenshot-at"), std::string::npos) << args;
  }
}
#endif

}  // namespace
