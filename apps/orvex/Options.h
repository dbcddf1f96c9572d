#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvex_runner {

// The command line of `orvex run GAME_DIR ...`, `orvex play GAME_DIR ...` (the same run in a
// desktop window) or `orvex annotations --out DIR`; `--help` (or `-h`), alone or after `run` or
// `play`, asks for the usage.
struct Options {
  enum class Command { Run, Play, Annotations, Help };
  Command command = Command::Run;
  std::string gameDir;
  int frames = 600;  // play: -1 (until the window closes) unless --frames is given
  float dt = 1.0f / 60.0f;
  bool dtGiven = false;  // play: fixed frame times of dt instead of the wall clock
  bool realtime = false;
  std::string dataDir;     // empty: a per-game folder under the user's data home
  std::string appDataDir;  // the application data path; empty: the game folder
  std::string inputFile;
  int screenshotEvery = 0;
  std::vector<int> screenshotAt;  // frames to capture besides every screenshotEvery-th
  std::string outDir;             // screenshots of a run; the annotation files of `annotations`
  bool quiet = false;
  std::string verifyKey;  // 64 hex digits; empty: the game's own OrvexVerifyKey file, if any
  std::string sdkFile;
  // The screen in pixels (Screen.width/height; 1280x720 by default) and, for play, the window's
  // size as a multiple of it.
  int width = 1280;
  int height = 720;
  float scale = 1.0f;
  bool watch = false;           // reload the scripts when a .lua file changes (play, or run --realtime)
  bool stats = false;           // print the run's figures at exit
  int statsEvery = 0;           // and every N seconds of wall time
  std::string statsJson;        // write the figures at exit as JSON to this file
  float dpi = 0;                // --dpi; 0: the engine's 160
  std::vector<float> safeArea;  // --safe-area X,Y,W,H; empty: the whole screen
};

// Parses the arguments after the program name; on failure returns nothing and sets error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

std::string Usage();

}  // namespace orvex_runner
