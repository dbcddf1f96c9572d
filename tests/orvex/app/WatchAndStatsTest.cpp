// Hot reload's watcher on real folders, and the run figures' frame-time summary.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "orvex/app/RunStats.h"
#include "orvex/app/ScriptWatcher.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

fs::path TempDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("orvex_watch_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Polls until the watcher reports or the limit passes.
std::vector<std::string> PollUntilReported(Orvex::ScriptWatcher& w, std::chrono::milliseconds limit = 3000ms) {
  std::vector<std::string> changed;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (w.Poll(&changed)) return changed;
    std::this_thread::sleep_for(5ms);
  }
  return {};
}

TEST(ScriptWatcher, ReportsOnceAfterTheQuietTimeForEveryScriptChanged) {
  const fs::path root = TempDir("batch");
  fs::create_directories(root / "Lua/Game");
  Orvex::ScriptWatcher watcher({(root / "Lua").string()}, 100ms);
  EXPECT_EQ(watcher.watchCount(), 2u);
  EXPECT_FALSE(watcher.Poll());

  // Several writes in a burst: nothing until 100 ms of quiet, then one report naming both files.
  const auto first = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) {
    Write(root / "Lua/Main.lua", "print(" + std::to_string(i) + ")");
    Write(root / "Lua/Game/Unit.lua", "return " + std::to_string(i));
    Write(root / "Lua/notes.txt", "not a script");
    EXPECT_FALSE(watcher.Poll()) << "reported during the burst";
    std::this_thread::sleep_for(20ms);
  }
  std::vector<std::string> changed = PollUntilReported(watcher);
  EXPECT_GE(std::chrono::steady_clock::now() - first, 180ms) << "reported before the quiet time";
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ(changed,
            (std::vector<std::string>{(root / "Lua/Game/Unit.lua").string(), (root / "Lua/Main.lua").string()}));
  EXPECT_FALSE(watcher.Poll()) << "reported twice";

  // Only other files change: nothing to reload.
  Write(root / "Lua/notes.txt", "still not a script");
  std::this_thread::sleep_for(150ms);
  EXPECT_FALSE(watcher.Poll());
  fs::remove_all(root);
}

TEST(ScriptWatcher, FoldersMadeLaterAreWatchedWithTheScriptsAlreadyInThem) {
  const fs::path root = TempDir("later");
  // The data folder's downloaded scripts do not exist until the updater writes them.
  const fs::path downloaded = root / "data/assets/Lua";
  Orvex::ScriptWatcher watcher({downloaded.string()}, 50ms);
  fs::create_directories(downloaded / "Game");
  Write(downloaded / "Game/Fix.lua", "return 1");
  std::vector<std::string> changed = PollUntilReported(watcher);
  ASSERT_EQ(changed, std::vector<std::string>{(downloaded / "Game/Fix.lua").string()});

  // Now watched directly: an edit in the new sub-folder is seen.
  Write(downloaded / "Game/Fix.lua", "return 2");
  changed = PollUntilReported(watcher);
  EXPECT_EQ(changed, std::vector<std::string>{(downloaded / "Game/Fix.lua").string()});

  // Scripts beside the watched root, in its parents, are not the game's.
  Write(root / "data/assets/Other.lua", "return 3");
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(watcher.Poll());
  fs::remove_all(root);
}

TEST(RunStats, PercentilesFollowTheFrameTimes) {
  Orvex::RunStats stats;
  Orvex::RunFigures empty = stats.Collect();
  EXPECT_EQ(empty.frames, 0);
  EXPECT_EQ(empty.frameP50Ms, 0);
  // 90 frames of 1 ms, 9 of 10 ms, one of 50 ms.
  for (int i = 0; i < 90; ++i) stats.AddFrame(0.001);
  for (int i = 0; i < 9; ++i) stats.AddFrame(0.010);
  stats.AddFrame(0.050);
  const Orvex::RunFigures f = stats.Collect();
  EXPECT_EQ(f.frames, 100);
  EXPECT_NEAR(f.frameP50Ms, 1.0, 0.011);
  EXPECT_NEAR(f.frameP95Ms, 10.0, 0.11);
  EXPECT_DOUBLE_EQ(f.frameMaxMs, 50.0);
  EXPECT_GT(f.residentKb, 0);
  const std::string json = Orvex::RunStats::FormatJson(f);
  EXPECT_NE(json.find("\"frames\":100,\"frameTimeMs\":{\"p50\":"), std::string::npos) << json;
  EXPECT_NE(Orvex::RunStats::FormatText(f).find("frames 100: frame time p50 1.0"), std::string::npos);
  stats.ResetFrames();
  EXPECT_EQ(stats.Collect().frames, 0);
}

}  // namespace
