/*
 * Feeds written-out command lines to the runner's option parser and checks what comes back. Split
 * turns a line into the word list ParseOptions takes; a good line yields a result that tests as
 * true and holds the options, a bad one yields a false result and a message in the error string.
 * One test reads the parsed fields and defaults, the other walks a table of refused lines.
 */
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "apps/orvex/Options.h"

namespace {

using orvex_runner::Options;

// Words are cut at runs of whitespace with no quoting, so a test line cannot carry an empty
// argument or one with a space in it.
std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TEST(RunnerOptions, PlayWatchAndStats) {
  std::string error;
  auto o = orvex_runner::ParseOptions(
      Split("play examples/hello --width 800 --height 600 --scale 1.5 --watch --stats-every 5 --stats-json s.json"),
      error);
  // Stops the test here on a refusal, since the checks below dereference the result.
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->command, Options::Command::Play);
  EXPECT_EQ(o->gameDir, "examples/hello");
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  EXPECT_FLOAT_EQ(o->scale, 1.5f);
  EXPECT_TRUE(o->watch);
  // The line has no plain --stats: asking for an interval or a JSON file turns the figures on.
  EXPECT_TRUE(o->stats);
  EXPECT_EQ(o->statsEvery, 5);
  EXPECT_EQ(o->statsJson, "s.json");
  EXPECT_EQ(o->frames, -1) << "a window plays until it is closed";
  EXPECT_FALSE(o->dtGiven);

  o = orvex_runner::ParseOptions(Split("play g --frames 30 --dt 0.02"), error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->frames, 30);
  EXPECT_TRUE(o->dtGiven);

  o = orvex_runner::ParseOptions(Split("run g --realtime --watch --stats"), error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->command, Options::Command::Run);
  // Without --frames, run stops at 600 frames, where play above got -1.
  EXPECT_EQ(o->frames, 600);
  EXPECT_TRUE(o->watch && o->realtime && o->stats);
  EXPECT_EQ(o->width, 1280);
  EXPECT_EQ(o->height, 720);

  o = orvex_runner::ParseOptions(Split("play g --help"), error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->command, Options::Command::Help);
}

TEST(RunnerOptions, RefusesWhatMakesNoSense) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"run g --watch", "--watch needs --realtime (or play)"},
      {"run g --scale 2", "--scale is an option of play"},
      {"play g --scale 0", "--scale needs a positive number up to 8"},
      {"play g --scale 9", "--scale needs a positive number up to 8"},
      {"play g --scale 1e1", "--scale needs a positive number up to 8"},
      {"play g --width 10", "--width needs a number of pixels from 16 to 8192, not '10'"},
      {"play g --height x", "--height needs a number of pixels from 16 to 8192, not 'x'"},
      {"run g --stats-every 0", "--stats-every needs a positive whole number of seconds, not '0'"},
      {"run g --stats-json", "--stats-json needs a value"},
      {"play", "no game folder given"},
      {"show g", "unknown command 'show'"},
  };
  for (const auto& c : cases) {
    // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(orvex_runner::ParseOptions(Split(c.line), error)) << c.line;
    // The table's text only has to occur somewhere in the message.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
  }
}

}  // namespace
