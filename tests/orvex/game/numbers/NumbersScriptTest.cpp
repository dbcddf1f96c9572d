// Numbers and arrows from a script through the game host: a small map scene with a number
// manager and its template, an arrow template, a flip-book, and the engine's render classes seen
// from Lua.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "orvex/app/GameHost.h"

namespace {

namespace fs = std::filesystem;

// Boots a whole game host on the fixture game, steps it until its script quits, and judges the run
// by the exit code and the lines the script printed.
TEST(NumbersScript, AMapScriptShowsNumbersAndDrawsAnArrow) {
  // Capturing starts before Boot and ends after Shutdown, so output from the whole run is
  // searched.
  testing::internal::CaptureStdout();
  Orvex::GameOptions options;
  options.gameDir = std::string(ORVEX_TEST_DIR) + "/fixtures/game";
  options.dataDir = (fs::temp_directory_path() / ("orvex_numbers_" + std::to_string(::getpid()))).string();
  options.quiet = true;
  Orvex::GameHost host(options);
  host.Boot();
  while (host.running() && host.frame() < 300) host.Step(1.0f / 60.0f);
  const int exitCode = host.Shutdown();
  const std::string out = testing::internal::GetCapturedStdout();
  fs::remove_all(options.dataDir);
  EXPECT_EQ(exitCode, 0) << out;
  // 300 frames are five seconds of game time; reaching that number means the loop's limit ended
  // the run, not the script.
  EXPECT_LT(host.frame(), 300) << "the script quits by itself\n" << out;
  // The lines are searched one by one, so their order is not checked. The 4000 vertices match 100
  // slots of 10 characters with 4 corners each.
  for (const char* line : {
           "[numbers] refused \"+5\": true (ScreenNumber has no glyph for '+' in \"+5\")",
           "[numbers] refused \"1 2\": true (ScreenNumber has no glyph for ' ' in \"1 2\")",
           "[numbers] refused \"12345678901\": true (ScreenNumber shows at most 10 characters; \"12345678901\" has 11)",
           "[numbers] instances under the manager: 1",
           "[numbers] arrow at 1.50 1.00 2.00, length 5.00",
           "[numbers] arrow uv (0, 0) (10, 1) (10, 0) (0, 1)",
           "[numbers] arrow renderers: 1, queue 3000",
           "[numbers] slots sent: 100; slot 0 visible: true; slot 1 visible: true; slot 2 visible: false",
           "[numbers] slot 0 above slot 1 on screen: true",
           "[numbers] mesh vertices: 4000",
           "[numbers] flip-book frame size 0.25 x 0.5, on frame n: true",
           "[numbers] after Clear the instance is active: false",
       })
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

}  // namespace
