// orvex run GAME_DIR: plays a game folder headless and deterministic (fixed frame time) by
// default; see docs/runner.md.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "apps/orvex/Options.h"
#include "orvex/app/GameHost.h"
#include "orvex/app/ScriptClasses.h"
#include "orvex/shell/OrvexLua.h"
#include "script/LuaServer.h"

using namespace orvex_runner;

namespace {

// A progress bar on a terminal while the classes register.
class ProgressBar {
 public:
  explicit ProgressBar(bool enabled) : m_Enabled(enabled) {}
  // Shows the list being registered ("engine core classes", "engine UI classes", ...) beside
  // the whole percentage.
  void Show(int percent, const std::string& list) {
    if (!m_Enabled || (percent == m_Last && list == m_List)) return;
    m_Last = percent;
    m_List = list;
    const int filled = percent * 30 / 100;
    std::fprintf(stderr, "\rregistering classes [%s%s] %3d%% %-24s", std::string(filled, '#').c_str(),
                 std::string(30 - filled, '.').c_str(), percent, list.c_str());
    if (percent >= 100) std::fprintf(stderr, "\n");
    std::fflush(stderr);
  }

 private:
  bool m_Enabled;
  int m_Last = -1;
  std::string m_List;
};

// LuaLS annotation files and a luacheck standard for every class the runner registers, so an
// editor completes and checks game scripts against this build's script surface.
int WriteAnnotations(const std::string& dir) {
  Orvex::WriteAnnotations(dir);
  std::printf("annotations written to %s\n", dir.c_str());
  return 0;
}

int Run(const Options& o) {
  ProgressBar bar(!o.quiet && isatty(STDERR_FILENO));
  Orvex::GameOptions game;
  game.gameDir = o.gameDir;
  game.dataDir = o.dataDir;
  game.appDataDir = o.appDataDir;
  game.inputFile = o.inputFile;
  game.screenshotEvery = o.screenshotEvery;
  game.screenshotAt = o.screenshotAt;
  game.outDir = o.outDir;
  game.quiet = o.quiet;
  game.verifyKey = o.verifyKey;
  game.sdkFile = o.sdkFile;
  game.screenWidth = o.screenWidth;
  game.screenHeight = o.screenHeight;
  game.dpi = o.dpi;
  if (o.safeArea.size() == 4) game.safeArea = engine::Rect(o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]);
  game.onProgress = [&bar](int p) {
    const script::LuaServer* server = Orvex::OrvexLua::luaServer();
    bar.Show(p, server ? server->currentList() : std::string());
  };

  Orvex::GameHost host(std::move(game));
  try {
    host.Boot();
  } catch (const Orvex::GameHost::SetupError& e) {
    std::fprintf(stderr, "orvex: %s\n", e.what());
    return 2;
  }

  using clock = std::chrono::steady_clock;
  const auto frameTime = std::chrono::duration<double>(o.dt);
  auto next = clock::now();
  while (host.frame() < o.frames && host.running()) {
    if (o.realtime) {
      host.StepRealtime();
      next += std::chrono::duration_cast<clock::duration>(frameTime);
      std::this_thread::sleep_until(next);
    } else {
      host.Step(o.dt);
    }
  }
  return host.Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "orvex: %s\n%s", error.c_str(), Usage().c_str());
    return 2;
  }
  if (options->command == Options::Command::Help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  try {
    if (options->command == Options::Command::Annotations) return WriteAnnotations(options->outDir);
    return Run(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvex: %s\n", e.what());
    return 1;
  }
}
