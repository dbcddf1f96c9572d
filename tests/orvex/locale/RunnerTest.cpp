// The locale example played by the runner, as a user plays it: its log, and a screenshot of each
// language compared with the reference images within a tolerance.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "engine/render/PixelBuffer.h"
#include "tests/orvex/locale/Support.h"
#include "tests/support/RunRunner.h"

namespace locale_test {
namespace {

#ifdef ORVEX_RUNNER
TEST(LocaleExample, TheRunnerSwitchesLanguageOnATapAndDrawsBoth) {
  const fs::path dejavu = "/usr/share/fonts/truetype/dejavu";
  if (!fs::exists(dejavu / "DejaVuSans.ttf") || !fs::exists(dejavu / "DejaVuSerif.ttf"))
    GTEST_SKIP() << "the DejaVu fonts are not installed (fonts-dejavu-core)";
  const fs::path root = fs::temp_directory_path() / ("orvex_locale_example_" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path game = root / "game";
  fs::create_directories(root);
  fs::copy(fs::path(ORVEX_SOURCE_DIR) / "examples/locale", game, fs::copy_options::recursive);
  // What the example's run script does: the pack fonts from the system's DejaVu family.
  fs::copy_file(dejavu / "DejaVuSans.ttf", game / "Resources/Fonts/en.ttf", fs::copy_options::overwrite_existing);
  fs::copy_file(dejavu / "DejaVuSerif.ttf", game / "Resources/Fonts/fr.ttf", fs::copy_options::overwrite_existing);
  const fs::path shots = root / "shots";
  const auto [status, log] =
      test_support::RunRunner("run " + game.string() + " --frames 61 --input " + (game / "input.txt").string() +
                              " --screenshot-every 30 --out " + shots.string() + " --data " + (root / "data").string());
  EXPECT_EQ(status, 0) << log;
  const char* lines[] = {
      "[locale] language en: Welcome, commander",
      "[locale] The front is quiet today",
      "[locale] switch to fr",
      "[locale] language fr: Bienvenue, commandant",
  };
  std::size_t at = 0;
  for (const char* line : lines) {
    const std::size_t found = log.find(line, at);
    EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(log.find("Error"), std::string::npos) << log;

  const struct {
    const char* shot;
    const char* golden;
  } images[] = {{"frame_00030.png", "en.png"}, {"frame_00060.png", "fr.png"}};
  for (const auto& i : images) {
    const fs::path golden = fs::path(ORVEX_TEST_DIR) / "golden" / i.golden;
    const engine::PixelBuffer image = engine::PixelBuffer::LoadPng((shots / i.shot).string());
    if (std::getenv("ORVEX_UPDATE_GOLDEN")) {
      image.WritePng(golden.string());
      continue;
    }
    const engine::PixelBuffer reference = engine::PixelBuffer::LoadPng(golden.string());
    ASSERT_GE(image.MaxDifference(reference), 0) << i.shot << ": size differs from the reference";
    // Glyph edges may shift by a level between font rasteriser builds; the rest matches.
    EXPECT_LE(image.CountDifferent(reference, 8), image.width() * image.height() / 200) << i.shot;
  }
  // The two languages really look different: texts, fonts, flag and button.
  const engine::PixelBuffer en = engine::PixelBuffer::LoadPng((shots / images[0].shot).string());
  const engine::PixelBuffer fr = engine::PixelBuffer::LoadPng((shots / images[1].shot).string());
  EXPECT_GT(en.CountDifferent(fr, 8), 10000);
  fs::remove_all(root);
}
#endif

}  // namespace
}  // namespace locale_test
