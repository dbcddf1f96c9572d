#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "HostTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/media/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "orvex/app/GameHost.h"
#include "orvex/app/ScriptClasses.h"
#include "orvex/net/TcpSock.h"
#include "orvex/scheduler/Scheduler.h"
#include "orvex/shell/OrvexLua.h"
#include "orvex/tween/OrvexTween.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace fs = std::filesystem;

namespace {

using app_test::Joined;
using app_test::TempDir;

// The library alone plays the example game: no runner code is linked into this test.
TEST(GameHost, PlaysTheHelloExample) {
  engine::LogCapture log;
  testing::internal::CaptureStdout();  // where scripts print
  Orvex::GameOptions options;
  options.gameDir = std::string(ORVEX_SOURCE_DIR) + "/examples/hello";
  options.dataDir = TempDir("hello");
  options.quiet = true;
  int lastProgress = -1;
  options.onProgress = [&lastProgress](int p) { lastProgress = p; };
  Orvex::GameHost host(options);
  host.Boot();
  while (host.running() && host.frame() < 600) host.Step(1.0f / 60.0f);
  EXPECT_LT(host.frame(), 600) << "the example quits by itself";
  EXPECT_EQ(host.Shutdown(), 0);
  EXPECT_EQ(lastProgress, 100);
  const std::string out = Joined(log) + testing::internal::GetCapturedStdout();
  for (const char* line :
       {"lua completed.", "[hello] launcher: classes are registered", "Main run 2: Counter module loaded 2 time(s)",
        "HelloScratch is nil, HelloKept is kept across reloads", "[hello] done"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("this never runs"), std::string::npos) << out;
  fs::remove_all(options.dataDir);
}

// Destroyed nodes whose only holder is a script's garbage are freed as the frames go, even when
// the game makes too little Lua garbage for the collector to start a cycle on its own; a script
// that stops the collector keeps them.
TEST(GameHost, ScriptGarbageDoesNotKeepDestroyedObjectsFrameAfterFrame) {
  struct Case {
    const char* name;
    const char* before;  // run in the game's state before the frames
    bool freed;
    const char* logged;  // a line the run must log, or null
    int status;          // the host's exit status: a script error ends the game with 1
  };
  const Case cases[] = {
      {"the collector running", "", true, nullptr, 0},
      {"the collector stopped by the script", "collectgarbage('stop')", false, nullptr, 0},
      // The step runs finalizers: a failing one is a script error like any other, logged, and it
      // ends the game with status 1 (not an abort of the process).
      {"a finalizer that fails", "setmetatable({}, {__gc = function() error('the finalizer fails') end})", true,
       "the finalizer fails", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    testing::internal::CaptureStdout();
    Orvex::GameOptions options;
    options.gameDir = std::string(ORVEX_SOURCE_DIR) + "/tests/orvex/app/games/garbage";
    options.dataDir = TempDir("garbage");
    options.quiet = true;
    Orvex::GameHost host(options);
    host.Boot();
    while (host.running() && host.frame() < 60) host.Step(1.0f / 60.0f);
    lua_State* L = Orvex::OrvexLua::G();
    ASSERT_NE(L, nullptr);
    ASSERT_EQ(luaL_dostring(L, c.before), 0);
    const long before = engine::Object::liveCount();
    while (host.running() && host.frame() < 3060) host.Step(1.0f / 60.0f);
    const long grown = engine::Object::liveCount() - before;
    if (c.freed)
      EXPECT_LT(grown, 300) << "objects kept by garbage after 3000 frames of one node each";
    else
      EXPECT_GE(grown, 3000) << "a stopped collector frees nothing";
    EXPECT_EQ(host.running(), c.status == 0);
    lua_gc(L, LUA_GCRESTART, 0);
    const int status = host.Shutdown();
    const std::string out = Joined(log) + testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, c.status) << out;
    EXPECT_NE(out.find("[garbage] ready"), std::string::npos) << out;
    if (c.logged) EXPECT_NE(out.find(c.logged), std::string::npos) << out;
    fs::remove_all(options.dataDir);
  }
}

TEST(GameHost, RefusesWhatItCannotUseBeforeAnythingRuns) {
  const std::string hello = std::string(ORVEX_SOURCE_DIR) + "/examples/hello";
  struct Case {
    Orvex::GameOptions options;
    const char* message;
  };
  const Case cases[] = {
      {{.gameDir = "/no/such/game"}, "no game folder at /no/such/game"},
      {{.gameDir = hello, .inputFile = hello + "/Lua/Main.lua"}, "input line"},
      {{.gameDir = hello, .verifyKey = "abc"}, "the verification key must be 64 hex digits"},
      {{.gameDir = hello, .sdkFile = hello + "/Lua/Main.lua"}, "SDK script"},
  };
  for (const Case& c : cases) {
    Orvex::GameOptions options = c.options;
    options.dataDir = TempDir("refused");
    options.quiet = true;
    Orvex::GameHost host(options);
    try {
      host.Boot();
      ADD_FAILURE() << "booted: " << c.message;
    } catch (const Orvex::GameHost::SetupError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(host.frame(), 0);
    fs::remove_all(options.dataDir);
  }
}

}  // namespace

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The annotation writer every host uses covers every class in script terms, with the runner's
// globals, and its luacheck standard passes the example games' scripts.
TEST(Annotations, SpeakScriptTermsAndCheckTheExamples) {
  const std::string dir = TempDir("annotations");
  Orvex::WriteAnnotations(dir);
  std::string all;
  for (const auto& entry : fs::directory_iterator(dir)) all += ReadFile(entry.path());
  const std::regex mangled(R"(\bN\d+[A-Za-z_]+\d|St\d+__cxx11|script::|engine::|std::)");
  std::smatch m;
  EXPECT_FALSE(std::regex_search(all, m, mangled)) << "C++ name in the annotations: " << m.str();

  const std::string orvex = ReadFile(fs::path(dir) / "Orvex.lua");
  const std::string tween = ReadFile(fs::path(dir) / "OrvexTween.lua");
  for (const char* line :
       {"---@param callback function", "---@overload fun(callback: function, delay: number): integer",
        "function Orvex.Scheduler.Timeout(callback) end"})
    EXPECT_NE(orvex.find(line), std::string::npos) << line;
  for (const char* line :
       {"---@param snapping? boolean", "function OrvexTween.DOMoveX(target, endValue, duration, snapping) end",
        "---@param target Engine.Transform?"})
    EXPECT_NE(tween.find(line), std::string::npos) << line;

  // The network classes, registered after the fixed lists, are covered too.
  for (const char* line :
       {"---@class Orvex.HttpPush : Orvex.HttpSock", "function Orvex.HttpPush:Connect(url) end",
        "---@field onMessage function? event: assign a function, never read", "---@field statusCode integer read-only"})
    EXPECT_NE(orvex.find(line), std::string::npos) << line;

  const std::string globals = ReadFile(fs::path(dir) / "globals.lua");
  const std::string luacheckrc = ReadFile(fs::path(dir) / ".luacheckrc");
  for (const char* name : {"App", "__ANDROID", "__ENGINE_VERSION", "__orvex_reload_global"}) {
    EXPECT_NE(globals.find(std::string("\n") + name + " = nil"), std::string::npos) << name;
    EXPECT_NE(luacheckrc.find(std::string("[\"") + name + "\"]"), std::string::npos) << name;
  }

  if (std::system("luacheck --version > /dev/null 2>&1") != 0) {
    fs::remove_all(dir);
    GTEST_SKIP() << "luacheck is not installed (Debian lua-check); the examples were not checked";
  }
  int checked = 0;
  for (const auto& example : fs::directory_iterator(std::string(ORVEX_SOURCE_DIR) + "/examples")) {
    for (const fs::path scripts : {example.path() / "Lua", example.path() / "source" / "Lua"}) {
      if (!fs::is_directory(scripts)) continue;
      const std::string cmd = "cd '" + scripts.string() + "' && luacheck --no-color --config '" + dir +
                              "/.luacheckrc' . > '" + dir + "/luacheck.txt' 2>&1";
      EXPECT_EQ(std::system(cmd.c_str()), 0) << scripts << "\n" << ReadFile(fs::path(dir) / "luacheck.txt");
      ++checked;
    }
  }
  EXPECT_GE(checked, 3);
  fs::remove_all(dir);
}

}  // namespace

// The engine is process-wide: a second game after the first one's teardown gets a framework node
// and a scheduler of its own again, so its classes register and its scripts run.
TEST(GameHost, PlaysAgainAfterATeardownInTheSameProcess) {
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    engine::LogCapture log;
    testing::internal::CaptureStdout();
    Orvex::GameOptions options;
    options.gameDir = std::string(ORVEX_SOURCE_DIR) + "/examples/hello";
    options.dataDir = TempDir("again");
    options.quiet = true;
    Orvex::GameHost host(options);
    host.Boot();
    while (host.running() && host.frame() < 600) host.Step(1.0f / 60.0f);
    EXPECT_EQ(host.Shutdown(), 0);
    const std::string out = Joined(log) + testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("lua completed."), std::string::npos) << out;
    EXPECT_NE(out.find("[hello] done"), std::string::npos) << out;
    fs::remove_all(options.dataDir);
  }
}

namespace {

// A connection a game leaves open when it ends.
class OpenConnection : public Orvex::TcpSock {
 public:
  using TcpSock::Connect;
};

// A listening socket on 127.0.0.1 that takes connections into its backlog and keeps them.
class Listener {
 public:
  Listener() {
    m_Fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (m_Fd < 0 || ::bind(m_Fd, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(m_Fd, 8) != 0 ||
        ::getsockname(m_Fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
      return;
    m_Port = ntohs(a.sin_port);
  }
  ~Listener() {
    if (m_Fd >= 0) ::close(m_Fd);
  }
  int port() const { return m_Port; }

 private:
  int m_Fd = -1;
  int m_Port = 0;
};

struct GamePlay {
  const char* game;                  // a game folder in the source tree
  int reloadAt;                      // the frame at which the host asks for a reload; -1: none
  bool socketAtTeardown;             // a connection is opened at the start and left open when the game ends
  std::vector<const char*> printed;  // what its scripts print, in this order
  std::vector<const char*> logged;   // what the framework logs
  const char* sdk = nullptr;         // the desktop SDK stand-in's answers, in the source tree
  const char* input = nullptr;       // scripted input, in the game folder
  int width = 0, height = 0;         // the screen; 0: the engine's
  int stopAt = 0;                    // the host ends the game after this frame; 0: at its end
};

// Games one after another in one process, each booted after the last one's teardown, as an
// embedding program (an editor, a test runner) plays them. Each gets the whole engine again: its
// event system takes its taps, its scheduler and reloads run, and its scripts run from the start.
TEST(GameHost, GamesOneAfterAnotherInOneProcessEachGetTheWholeEngine) {
  const GamePlay views = {
      "examples/views",
      -1,
      true,
      {"[views] preload", "[views] Menu opened (fresh)", "[views] Details opened for Iron sword", "[views] Popup: OK",
       "[views] Tabs: page 1 (Shop)", "[views] back key not taken: nothing is open"},
      {"lua completed.", "OnApplicationQuit"}};
  const GamePlay hello = {
      "examples/hello",
      -1,
      false,
      {"[hello] launcher: classes are registered", "Main run 2: Counter module loaded 2 time(s)", "[hello] done"},
      {"lua completed.", "Reload"}};
  // The views game reloaded by its host early on: Main runs again (a second menu over the first).
  const GamePlay viewsReloaded = {
      "examples/views",
      10,
      true,
      {"[views] preload", "[views] Menu opened (fresh)", "[views] Menu opened (fresh)",
       "[views] Details opened for Iron sword", "[views] back key not taken: nothing is open"},
      {"lua completed.", "Reload"}};
  // A game with no event system, reloaded by its host several times.
  const GamePlay reloads = {"tests/apps/orvex/fixtures/reload",
                            -2,
                            false,
                            {"[reload] Main says: first text", "[reload] Main says: first text",
                             "[reload] Main says: first text", "[reload] Main says: first text"},
                            {"lua completed.", "Reload"}};
  // The views game with the desktop SDK stand-in's answers installed (the next game has none).
  GamePlay viewsWithSdk = views;
  viewsWithSdk.sdk = "examples/frontier/desktop-sdk.json";
  // A board at a small screen: taps on its button, the back key.
  const GamePlay board = {"tests/apps/orvex/fixtures/window",
                          -1,
                          false,
                          {"[window] ready", "[window] tap 1", "[window] tap 2", "[window] back"},
                          {"lua completed."},
                          nullptr,
                          "input.txt",
                          320,
                          200};
  // Ended by its host while its classes register, and again with a reload asked for but not run.
  GamePlay cutShort = {"examples/views", -1, false, {"[views] preload"}, {}};
  cutShort.stopAt = 2;
  GamePlay reloadPending = {"examples/views", 60, true, {"[views] preload", "[views] Menu opened (fresh)"}, {}};
  reloadPending.stopAt = 60;
  // Every game has its own Scenes/Start.scene: each must play its own.
  const GamePlay plays[] = {hello,         board,         viewsWithSdk, views,   cutShort, views,        hello, board,
                            reloadPending, viewsReloaded, views,        reloads, board,    viewsWithSdk, hello, views};
  Listener listener;
  ASSERT_GT(listener.port(), 0);
  int run = 0;
  for (const GamePlay& play : plays) {
    SCOPED_TRACE("game " + std::to_string(++run) + ": " + play.game);
    engine::LogCapture log;
    testing::internal::CaptureStdout();
    Orvex::GameOptions options;
    options.gameDir = std::string(ORVEX_SOURCE_DIR) + "/" + play.game;
    options.dataDir = TempDir("one_after_another");
    options.quiet = true;
    if (play.sdk) options.sdkFile = std::string(ORVEX_SOURCE_DIR) + "/" + play.sdk;
    if (play.input) options.inputFile = options.gameDir + "/" + play.input;
    options.screenWidth = play.width;
    options.screenHeight = play.height;
    Orvex::GameHost host(options);
    host.Boot();
    std::unique_ptr<OpenConnection> connection;
    if (play.socketAtTeardown) {
      connection = std::make_unique<OpenConnection>();
      connection->Connect("127.0.0.1", listener.port());
    }
    bool sawEventSystem = false;
    const int frames = play.reloadAt == -2 || play.input ? 200 : 600;
    while (host.running() && host.frame() < (play.stopAt ? play.stopAt : frames)) {
      // -2: a reload every 50 frames
      if (host.frame() == play.reloadAt || (play.reloadAt == -2 && host.frame() % 50 == 49)) host.RequestReload();
      host.Step(1.0f / 60.0f);
      sawEventSystem = sawEventSystem || engine::EventSystem::current() != nullptr;
    }
    if (play.socketAtTeardown) {
      // The connection opens on the frame that delivers the I/O thread's news of it; a busy
      // machine may not have connected yet when the game's frames are done, so play on until it
      // has: the teardown must meet an open socket.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!connection->connected() && host.running() && std::chrono::steady_clock::now() < deadline) {
        host.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      EXPECT_TRUE(connection->connected()) << "the connection never opened";
    }
    if (play.stopAt && play.reloadAt == play.stopAt) host.RequestReload();  // left to a frame that never comes
    EXPECT_EQ(host.Shutdown(), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string logged = Joined(log);
    std::size_t at = 0;
    for (const char* line : play.printed) {
      const std::size_t found = printed.find(line, at);
      ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << printed << logged;
      at = found + 1;
    }
    for (const char* line : play.logged) EXPECT_NE(logged.find(line), std::string::npos) << line << "\n" << logged;
    EXPECT_EQ(logged.find("the scene has no EventSystem"), std::string::npos) << logged;
    if (std::string(play.game) != "examples/hello" && play.reloadAt != -2) EXPECT_TRUE(sawEventSystem);
    if (play.reloadAt == -1 && std::string(play.game) != "examples/hello")
      EXPECT_EQ(logged.find("\nReload\n"), std::string::npos) << "a reload nobody asked for\n" << logged;
    // Nothing of it is left for the next game.
    EXPECT_EQ(engine::EventSystem::current(), nullptr) << "an event system outlived its game";
    EXPECT_TRUE(engine::Canvas::allCanvases().empty()) << "a canvas outlived its game";
    EXPECT_EQ(Orvex::Scheduler::taskCount(), 0u) << "scheduler tasks outlived their game";
    EXPECT_EQ(Orvex::OrvexTween::TotalPlayingTweens(), 0) << "tweens outlived their game";
    EXPECT_EQ(Orvex::OrvexLua::G(), nullptr) << "the Lua state outlived its game";
    EXPECT_EQ(engine::Screen::width(), 1280) << "the game's screen outlived it";
    EXPECT_EQ(engine::Screen::height(), 720);
    connection.reset();
    fs::remove_all(options.dataDir);
  }
}

}  // namespace
