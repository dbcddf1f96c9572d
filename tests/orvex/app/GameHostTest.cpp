#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "orvex/app/GameHost.h"
#include "orvex/app/ScriptClasses.h"

namespace fs = std::filesystem;

namespace {

std::string TempDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("orvex_app_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(dir);
  return dir.string();
}

std::string Joined(const engine::LogCapture& log) {
  std::string all;
  for (const auto& e : log.entries()) all += e.text + "\n";
  return all;
}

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
