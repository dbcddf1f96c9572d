// Hot reload's watcher on real folders, and the run figures' frame-time summary.
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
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
  // Writes 20 ms apart against a settle time of 200 ms: a busy machine that stops this process
  // for a while between two writes still leaves the burst one burst.
  constexpr auto kSettle = 200ms;
  Orvex::ScriptWatcher watcher({(root / "Lua").string()}, 400ms, kSettle);
  EXPECT_EQ(watcher.watchCount(), 2u);
  EXPECT_FALSE(watcher.Poll());

  // Several writes in a burst: nothing while they come, then one report naming both files.
  auto lastWrite = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) {
    Write(root / "Lua/Main.lua", "print(" + std::to_string(i) + ")");
    Write(root / "Lua/Game/Unit.lua", "return " + std::to_string(i));
    lastWrite = std::chrono::steady_clock::now();
    Write(root / "Lua/notes.txt", "not a script");
    EXPECT_FALSE(watcher.Poll()) << "reported during the burst";
    std::this_thread::sleep_for(20ms);
  }
  std::vector<std::string> changed = PollUntilReported(watcher);
  EXPECT_GE(std::chrono::steady_clock::now() - lastWrite, kSettle) << "reported before the settle time";
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ(changed,
            (std::vector<std::string>{(root / "Lua/Game/Unit.lua").string(), (root / "Lua/Main.lua").string()}));
  EXPECT_FALSE(watcher.Poll()) << "reported twice";

  // Only other files change: nothing to reload.
  Write(root / "Lua/notes.txt", "still not a script");
  std::this_thread::sleep_for(450ms);
  EXPECT_FALSE(watcher.Poll());
  fs::remove_all(root);
}

// How soon a batch is due depends on how its last events left the scripts: complete (closed after
// writing, or moved into place) after the settle time; unfinished (still open for writing, deleted,
// moved away) only after the quiet time. The quiet time here is long, so that a report before it
// can only come from the settle rule.
TEST(ScriptWatcher, CompletedWritesAreDueAfterTheSettleTimeUnfinishedOnesAfterTheQuietTime) {
  constexpr auto kSettle = 30ms;
  constexpr auto kQuiet = 1500ms;
  struct Case {
    const char* name;
    std::function<void(const fs::path& lua)> change;
    bool settles;  // due after the settle time (else only after the quiet time)
  };
  const Case cases[] = {
      {"written and closed", [](const fs::path& lua) { Write(lua / "Main.lua", "print(2)"); }, true},
      {"written aside and moved over",
       [](const fs::path& lua) {
         Write(lua / "Main.lua.tmp", "print(3)");
         fs::rename(lua / "Main.lua.tmp", lua / "Main.lua");
       },
       true},
      {"a new script", [](const fs::path& lua) { Write(lua / "Fresh.lua", "return 1"); }, true},
      {"moved away and written back (an editor's backup)",
       [](const fs::path& lua) {
         fs::rename(lua / "Main.lua", lua / "Main.lua~");
         Write(lua / "Main.lua", "print(4)");
       },
       true},
      {"deleted", [](const fs::path& lua) { fs::remove(lua / "Main.lua"); }, false},
      {"moved away", [](const fs::path& lua) { fs::rename(lua / "Main.lua", lua / "Gone.txt"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path root = TempDir("rule");
    fs::create_directories(root / "Lua");
    Write(root / "Lua/Main.lua", "print(1)");
    Orvex::ScriptWatcher watcher({(root / "Lua").string()}, kQuiet, kSettle);
    const auto start = std::chrono::steady_clock::now();
    c.change(root / "Lua");
    const std::vector<std::string> changed = PollUntilReported(watcher, 5000ms);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(changed.empty()) << "never reported";
    if (c.settles)
      EXPECT_LT(took, kQuiet) << "waited for the quiet time";
    else
      EXPECT_GE(took, kQuiet) << "reported before the quiet time";
    EXPECT_FALSE(watcher.Poll()) << "reported twice";
    fs::remove_all(root);
  }
}

// A script held open for writing holds the batch back, however long it is quiet for less than the
// quiet time; its close makes the batch due after the settle time.
TEST(ScriptWatcher, AScriptStillOpenForWritingHoldsTheBatch) {
  const fs::path root = TempDir("open");
  fs::create_directories(root / "Lua");
  Write(root / "Lua/Main.lua", "print(1)");
  Orvex::ScriptWatcher watcher({(root / "Lua").string()}, 1500ms, 30ms);
  const int fd = ::open((root / "Lua/Main.lua").c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "print(5)", 8), 8);
  const std::vector<std::string> early = PollUntilReported(watcher, 300ms);
  EXPECT_TRUE(early.empty()) << "reported while the script was being written";
  ::close(fd);
  const auto closed = std::chrono::steady_clock::now();
  const std::vector<std::string> changed = PollUntilReported(watcher);
  EXPECT_EQ(changed, std::vector<std::string>{(root / "Lua/Main.lua").string()});
  EXPECT_LT(std::chrono::steady_clock::now() - closed, 1500ms) << "the close did not settle the batch";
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
  EXPECT_GT(f.heapInUseKb, 0);
  const std::string json = Orvex::RunStats::FormatJson(f);
  EXPECT_NE(json.find("\"frames\":100,\"frameTimeMs\":{\"p50\":"), std::string::npos) << json;
  EXPECT_NE(Orvex::RunStats::FormatText(f).find("frames 100: frame time p50 1.0"), std::string::npos);
  stats.ResetFrames();
  EXPECT_EQ(stats.Collect().frames, 0);
}

}  // namespace
