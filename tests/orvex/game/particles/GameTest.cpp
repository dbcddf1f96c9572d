// A small game played by the game host: a looping fountain in the scene and a one-shot burst that a
// script places and that removes itself.
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <unistd.h>

#include "orvex/app/GameHost.h"

namespace {

namespace fs = std::filesystem;

TEST(ParticleGame, ABurstRemovesItselfWhileTheFountainPlaysOn) {
  testing::internal::CaptureStdout();
  Orvex::GameOptions options;
  options.gameDir = std::string(ORVEX_TEST_DIR) + "/fixtures/game";
  options.dataDir = (fs::temp_directory_path() / ("orvex_particles_" + std::to_string(::getpid()))).string();
  options.quiet = true;
  Orvex::GameHost host(options);
  host.Boot();
  while (host.running() && host.frame() < 600) host.Step(1.0f / 60.0f);
  const int exitCode = host.Shutdown();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(exitCode, 0) << out;
  EXPECT_LT(host.frame(), 600) << "the game quits by itself\n" << out;
  std::smatch placed, removed;
  ASSERT_TRUE(std::regex_search(out, placed, std::regex(R"(burst placed at frame (\d+))"))) << out;
  ASSERT_TRUE(std::regex_search(out, removed, std::regex(R"(burst removed itself by frame (\d+))"))) << out;
  // Emits for 0.1 s; the last particle lives at most 0.6 s after that.
  const int lived = std::stoi(removed[1]) - std::stoi(placed[1]);
  EXPECT_GT(lived, 30);
  EXPECT_LT(lived, 50);
  EXPECT_NE(out.find("fountain still playing: true"), std::string::npos) << out;
  fs::remove_all(options.dataDir);
}

}  // namespace
