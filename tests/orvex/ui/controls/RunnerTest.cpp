// The controls in a real game run: the runner plays the fixture game with scripted input and
// screenshots before and after the atlas swap.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

#include "engine/render/PixelBuffer.h"
#include "tests/support/RunRunner.h"

namespace controls_test {
namespace {

namespace fs = std::filesystem;

using test_support::RunRunner;

TEST(ControlsRunnerTest, ScriptedInputReachesTheListenerToggleAndAtlasSwap) {
  const std::string game = std::string(ORVEX_TEST_DIR) + "/fixtures/game";
  const fs::path work = fs::temp_directory_path() / ("orvex-controls-" + std::to_string(::getpid()));
  fs::remove_all(work);
  auto [code, out] =
      RunRunner("run " + game + " --quiet --frames 60 --input " + game + "/input.txt --screenshot-every 30 --out " +
                (work / "shots").string() + " --data " + (work / "data").string());
  ASSERT_EQ(code, 0) << out;
  // Every line in the order the events came.
  const char* expected[] = {
      "[controls] icons use the common atlas: true",
      "[controls] ready",
      // tap: the button on the node selects it before the listener hears the press
      "[controls] selected",
      "[controls] down at 200,150",
      "[controls] potential drag",
      "[controls] up",
      "[controls] click 1",
      // drag onto the drop zone: the drop comes before the end of the drag
      "[controls] down at 200,150",
      "[controls] potential drag",
      "[controls] begin drag",
      "[controls] up",
      "[controls] dropped Listener on the zone",
      "[controls] end drag after 4 step(s) at 600,150",
      "[controls] wheel -3",
      "[controls] submit",
      "[controls] cancel",
      "[controls] move 2",
      "[controls] toggle false: on-node false, off-node true",
      "[controls] atlas swapped; red is now false",
      "[controls] refreshed; red is now true",
      "[controls] selected for some frame(s)",
  };
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    at = found + 1;
  }

  // Before the swap the icons show the common set, after it the other set; the rest is unchanged.
  for (const char* shot : {"frame_00030.png", "frame_00060.png"}) {
    SCOPED_TRACE(shot);
    const fs::path got = work / "shots" / shot;
    const fs::path golden = fs::path(ORVEX_TEST_DIR) / "golden" / shot;
    ASSERT_TRUE(fs::exists(got)) << out;
    const engine::PixelBuffer image = engine::PixelBuffer::LoadPng(got.string());
    if (std::getenv("ORVEX_UPDATE_GOLDEN")) {
      fs::create_directories(golden.parent_path());
      image.WritePng(golden.string());
      continue;
    }
    const engine::PixelBuffer reference = engine::PixelBuffer::LoadPng(golden.string());
    ASSERT_GE(image.MaxDifference(reference), 0) << "size differs from the reference";
    EXPECT_EQ(image.CountDifferent(reference, 2), 0);
  }
  fs::remove_all(work);
}

TEST(ControlsRunnerTest, TheAtlasesExampleSwapsItsIconSet) {
  const std::string game = std::string(ORVEX_SOURCE_DIR) + "/examples/atlases";
  const fs::path data = fs::temp_directory_path() / ("orvex-atlases-" + std::to_string(::getpid()));
  auto [code, out] =
      RunRunner("run " + game + " --quiet --frames 90 --input " + game + "/input.txt --data " + data.string());
  fs::remove_all(data);
  ASSERT_EQ(code, 0) << out;
  size_t at = 0;
  for (const char* line :
       {"[atlases] 4 items, first icon apple", "[atlases] row 1: apple, detail sword (32x32)",
        "[atlases] swapped: the items atlas now answers from its night set",
        "[atlases] row 3: gem, detail shield (32x32)", "[atlases] swapped: the items atlas now answers from itself"}) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    at = found + 1;
  }
}

}  // namespace
}  // namespace controls_test
