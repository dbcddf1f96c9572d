// examples/views played by the runner with its own OrvexInput: the views' log must match the walk.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "tests/support/RunRunner.h"

namespace views_test {
namespace {

#ifdef ORVEX_RUNNER
using test_support::RunRunner;

// Searching backwards from position 0 can match only at the start of a line, so a prefix in
// mid-line does not count. Each kept line gets a newline, even a last one that had none.
std::string Lines(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) out += line + "\n";
  return out;
}

TEST(ViewsRunner, TheExampleWalksItsViewsAndBackWithTheBackKey) {
  const std::string data = (std::filesystem::temp_directory_path() / "orvex-views-runner").string();
  auto [code, out] =
      RunRunner("run " + std::string(ORVEX_SOURCE_DIR) + "/examples/views --quiet --frames 600 --data " + data);
  EXPECT_EQ(code, 0) << out;
  std::ifstream expected(std::string(ORVEX_TEST_DIR) + "/expected/example-walk.log");
  std::stringstream want;
  want << expected.rdbuf();
  // Compares the whole filtered text, so a missing, extra or reordered view line fails.
  EXPECT_EQ(Lines(out, "[views]"), want.str());
  // Leaving off the first letter catches both "Error" and "error".
  EXPECT_EQ(out.find("rror"), std::string::npos) << out;
}
#endif

}  // namespace
}  // namespace views_test
