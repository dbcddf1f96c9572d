// examples/lists played the way the runner plays it, with its scripted input: the script's own
// checks must all pass, and two frames must match the stored pictures (the list scrolled mid-way
// with the grid showing three selected and the other cells dimmed; the carousel after its snap).
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/render/PixelBuffer.h"
#include "orvex/app/GameHost.h"

namespace fs = std::filesystem;

namespace {

TEST(ListsExample, PlaysItsInputAndMatchesThePictures) {
  const fs::path game = fs::path(ORVEX_SOURCE_DIR) / "examples" / "lists";
  const fs::path work = fs::temp_directory_path() / ("orvex-lists-example-" + std::to_string(::getpid()));
  fs::remove_all(work);
  Orvex::GameOptions options;
  options.gameDir = game.string();
  options.dataDir = (work / "data").string();
  options.inputFile = (game / "OrvexInput").string();
  options.screenshotEvery = 100;
  options.outDir = (work / "shots").string();
  options.quiet = true;
  fs::create_directories(work);
  // The script prints its checks: the standard output goes to a file while the game plays.
  const fs::path printed = work / "stdout.txt";
  std::fflush(stdout);
  const int saved = ::dup(1);
  const int file = ::open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  ::dup2(file, 1);
  {
    Orvex::GameHost host(options);
    host.Boot();
    while (host.running() && host.frame() < 420) host.Step(1.0f / 60.0f);
    EXPECT_FALSE(host.failed());
    EXPECT_EQ(host.Shutdown(), 0);
  }
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  ::close(file);
  std::vector<std::string> lines;
  std::ifstream in(printed);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[lists] check", 0) == 0) lines.push_back(line);
  ASSERT_EQ(lines.size(), 9u);
  for (const auto& line : lines) EXPECT_NE(line.find(": ok"), std::string::npos) << line;

  for (const char* frame : {"frame_00200.png", "frame_00400.png"}) {
    const auto shot = engine::PixelBuffer::LoadPng((work / "shots" / frame).string());
    const auto golden = engine::PixelBuffer::LoadPng((fs::path(ORVEX_TEST_DIR) / "golden" / frame).string());
    ASSERT_EQ(shot.width(), golden.width());
    ASSERT_EQ(shot.height(), golden.height());
    // Text edges may differ by a shade between builds; layout faults move whole cells.
    const long differing = shot.CountDifferent(golden, 24);
    EXPECT_LT(differing, shot.width() * shot.height() / 500) << frame << ": " << differing << " pixels differ";
  }
  fs::remove_all(work);
}

}  // namespace
