// The engine UI in a game: the layout fixture game lays out its canvas (a scale-with-screen scaler
// over layout groups, fitters, a canvas group, a shadow and an outline) at a landscape and a
// portrait screen; its script checks every rect against its table for that screen, and the
// screenshot is compared with the stored picture.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/media/Screen.h"
#include "engine/render/PixelBuffer.h"
#include "engine/ui/Canvas.h"
#include "orvex/app/GameHost.h"

namespace fs = std::filesystem;

namespace {

struct ScreenCase {
  int width, height;
  const char* canvasLine;
  const char* golden;
};

class LayoutGame : public testing::TestWithParam<ScreenCase> {
 protected:
  void TearDown() override {
    engine::Canvas::SetScreenSize(1280, 720);
    engine::Screen::SetResolution(1280, 720);
  }
};

TEST_P(LayoutGame, LaysOutEveryRectAsItsTableSaysAndPaintsTheStoredPicture) {
  const ScreenCase& c = GetParam();
  engine::Canvas::SetScreenSize(c.width, c.height);
  engine::Screen::SetResolution(c.width, c.height);
  const fs::path work = fs::temp_directory_path() / ("orvex-layout-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(c.width) + "x" + std::to_string(c.height));
  fs::remove_all(work);
  // The script host's state lives for the whole process, so each screen plays in a child process
  // of its own (this program starts no host itself).
  fs::create_directories(work);
  const fs::path outFile = work / "out.txt";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int status = 3;
    std::string out;
    {
      engine::LogCapture log;
      testing::internal::CaptureStdout();
      Orvex::GameOptions options;
      options.gameDir = std::string(ORVEX_TEST_DIR) + "/fixtures/layout";
      options.dataDir = (work / "data").string();
      options.outDir = (work / "shots").string();
      options.screenshotAt = {6};
      options.quiet = true;
      Orvex::GameHost host(options);
      host.Boot();
      while (host.running() && host.frame() < 600) host.Step(1.0f / 60.0f);
      status = host.frame() < 600 ? host.Shutdown() : 4;
      out = testing::internal::GetCapturedStdout();
      for (const auto& e : log.entries()) out += e.text + "\n";
    }
    std::ofstream(outFile) << out;
    std::_Exit(status);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::stringstream read;
  read << std::ifstream(outFile).rdbuf();
  const std::string out = read.str();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "4: the fixture did not quit by itself\n" << out;
  EXPECT_NE(out.find(c.canvasLine), std::string::npos) << out;
  EXPECT_NE(out.find("[layout] 21 rects checked, 0 wrong"), std::string::npos) << out;

  const fs::path shot = work / "shots" / "frame_00006.png";
  ASSERT_TRUE(fs::exists(shot)) << out;
  const engine::PixelBuffer image = engine::PixelBuffer::LoadPng(shot.string());
  EXPECT_EQ(image.width(), c.width);
  EXPECT_EQ(image.height(), c.height);
  const fs::path golden = fs::path(ORVEX_TEST_DIR) / "golden" / c.golden;
  if (std::getenv("ORVEX_UPDATE_GOLDEN")) {
    fs::create_directories(golden.parent_path());
    image.WritePng(golden.string());
  } else {
    const engine::PixelBuffer reference = engine::PixelBuffer::LoadPng(golden.string());
    ASSERT_GE(image.MaxDifference(reference), 0) << "size differs from the reference";
    EXPECT_EQ(image.CountDifferent(reference, 2), 0);
  }
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutGame,
    testing::Values(ScreenCase{1280, 720, "[layout] canvas 576x324 at scale 2.2222", "layout_1280x720.png"},
                    ScreenCase{720, 1280, "[layout] canvas 576x1024 at scale 1.2500", "layout_720x1280.png"}),
    [](const testing::TestParamInfo<ScreenCase>& info) {
      return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

}  // namespace
