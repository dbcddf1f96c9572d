// What a window hands the host, in a process of its own (the engine is process-wide).
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "HostTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputScript.h"
#include "orvex/app/GameHost.h"

namespace fs = std::filesystem;

namespace {

using app_test::Joined;
using app_test::TempDir;

}  // namespace

// Typed text reaches the focused input field only, and a resize
// reaches the canvases and the scripts.
TEST(GameHost, TypedTextGoesToTheFocusedFieldAndResizesReachTheScripts) {
  engine::LogCapture log;
  testing::internal::CaptureStdout();
  Orvex::GameOptions options;
  options.gameDir = std::string(ORVEX_SOURCE_DIR) + "/tests/apps/orvex/fixtures/window";
  options.dataDir = TempDir("typing");
  options.quiet = true;
  options.screenWidth = 320;
  options.screenHeight = 200;
  Orvex::GameHost host(options);
  host.Boot();
  // The board is up once its canvas is.
  while (host.frame() < 300 && engine::Canvas::SortedRootCanvases().empty()) host.Step(1.0f / 60.0f);
  host.Step(1.0f / 60.0f);
  host.TypeText("lost");  // nothing is focused yet
  engine::ScriptedInput tap;
  tap.position = {160, 26};  // the name field at the bottom
  tap.kind = engine::ScriptedInput::Kind::PointerDown;
  host.Deliver(tap);
  tap.kind = engine::ScriptedInput::Kind::PointerUp;
  host.Deliver(tap);
  host.Step(1.0f / 60.0f);
  host.TypeText("Zoë");
  host.TypeText("!");
  host.TypeBackspace();
  host.Step(1.0f / 60.0f);
  host.ResizeScreen(400, 300);
  host.ResizeScreen(400, 300);  // the same size again raises nothing
  host.Step(1.0f / 60.0f);
  EXPECT_EQ(engine::Canvas::screenSize().x, 400);
  EXPECT_EQ(engine::Canvas::screenSize().y, 300);
  EXPECT_EQ(host.Shutdown(), 0);
  const std::string out = Joined(log) + testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("lost"), std::string::npos) << out;
  const char* expected[] = {"[window] name Zoë\n", "[window] name Zoë!\n", "[window] name Zoë\n",
                            "[window] screen 400x300\n"};
  std::size_t at = 0;
  for (const char* line : expected) {
    const std::size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    at = found + 1;
  }
  EXPECT_EQ(out.find("[window] screen", at), std::string::npos) << "raised twice\n" << out;
  engine::Canvas::SetScreenSize(1280, 720);
  fs::remove_all(options.dataDir);
}
