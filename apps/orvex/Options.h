#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvex_runner {

// The command line of `orvex run GAME_DIR ...` or `orvex annotations --out DIR`; `--help` (or
// `-h`), alone or after `run`, asks for the usage.
struct Options {
  enum class Command { Run, Annotations, Help };
  Command command = Command::Run;
  std::string gameDir;
  int frames = 600;
  float dt = 1.0f / 60.0f;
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
  int screenWidth = 0;  // --screen WxH; 0: the engine's 1280 x 720
  int screenHeight = 0;
  float dpi = 0;                // --dpi; 0: the engine's 160
  std::vector<float> safeArea;  // --safe-area X,Y,W,H; empty: the whole screen
};

// Parses the arguments after the program name; on failure returns nothing and sets error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

std::string Usage();

}  // namespace orvex_runner
