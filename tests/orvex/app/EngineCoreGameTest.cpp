// A game folder played twice by the runner on a phone-sized screen, each run a process of its own
// (the engine is process-wide, and a second process is what a restart sees): its script reads the screen, the
// main camera and a ray through it, the touches and keys of its scripted input, its preferences
// (kept from the first run to the second), a scene it loads and unloads, and an audio clip that
// plays for its length at 1/60 s a frame.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "tests/support/RunRunner.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // the script's "[core] ..." lines, in order
  std::string all;
};

std::vector<std::string> CoreLines(const std::string& all) {
  std::vector<std::string> lines;
  size_t at = 0;
  while ((at = all.find("[core] ", at)) != std::string::npos) {
    const size_t end = all.find('\n', at);
    lines.push_back(all.substr(at + 7, end - at - 7));
    at = end;
  }
  return lines;
}

#ifdef ORVEX_RUNNER
GameRun PlayInRunner(const std::string& dataDir) {
  GameRun run;
  std::tie(run.exitCode, run.all) =
      test_support::RunRunner("run '" + std::string(ORVEX_TEST_DIR) + "/games/enginecore' --data '" + dataDir +
                              "' --quiet --frames 120 --width 720 --height 1280 --dpi 320 --safe-area 0,48,720,1184");
  run.lines = CoreLines(run.all);
  return run;
}

bool Has(const GameRun& run, const std::string& line) {
  for (const auto& l : run.lines)
    if (l == line) return true;
  return false;
}

TEST(EngineCoreGame, ReadsTheScreenCameraInputPreferencesAndScenes) {
  const std::string data = (fs::temp_directory_path() / ("orvex_core_game_" + std::to_string(::getpid()))).string();
  fs::remove_all(data);

  const GameRun first = PlayInRunner(data);
  ASSERT_EQ(first.exitCode, 0) << first.all;
  for (const char* line : {
           "screen 720x1280 dpi 320 safe 0,48,720,1184 orientation 1",
           "camera Main Camera depth 2 aspect 0.5625 centre 360,640,10",
           "ray hits Crate at 4 distance 13.70",
           "run 1, last greeting 'none', volume 1",
           "loaded Tavern mode 1 roots 1 barkeep true",
           "unloaded Tavern valid false",
           "waited until frame count 3",
           "waited while frame count was below 6: 6",
           "right button at 50,60",
           "back key (down in the same frame: true)",
           "audio chime length 0.25 volume 0.5 playing true",
           "audio chime at 0.083 s on frame 6",
           "audio chime stopped by itself on frame 16",
       })
    EXPECT_TRUE(Has(first, line)) << line << "\n" << first.all;

  // The touches, frame after frame, as the input file plays them.
  std::vector<std::string> touches;
  for (const auto& l : first.lines)
    if (l.find(" touch ") != std::string::npos) touches.push_back(l.substr(l.find(" touch ") + 1));
  const std::vector<std::string> expected = {
      "touch 0 Began at 360,640 delta 0,0",      "touch 0 Moved at 370,650 delta 10,10",
      "touch 0 Stationary at 370,650 delta 0,0", "touch 0 Ended at 380,660 delta 10,10",
      "touch 0 Began at 100,200 delta 0,0",      "touch 0 Ended at 100,200 delta 0,0",
  };  // the right-button click at 50,60 is the mouse, not a touch
  EXPECT_EQ(touches, expected) << first.all;

  const GameRun second = PlayInRunner(data);
  ASSERT_EQ(second.exitCode, 0) << second.all;
  EXPECT_TRUE(Has(second, "run 2, last greeting 'hello from run 1', volume 0.25")) << second.all;
  EXPECT_TRUE(Has(second, "screen 720x1280 dpi 320 safe 0,48,720,1184 orientation 1")) << second.all;
  EXPECT_EQ(std::count_if(second.lines.begin(), second.lines.end(),
                          [](const std::string& l) { return l.find(" touch ") != std::string::npos; }),
            6)
      << second.all;
  fs::remove_all(data);
}
#endif

}  // namespace
