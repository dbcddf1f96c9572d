#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "orvex/app/GameHost.h"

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
