// orvex run GAME_DIR: plays a game folder headless and deterministic (fixed frame time) by
// default; orvex play GAME_DIR plays it in a desktop window; see docs/runner.md.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "apps/orvex/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/CanvasPainter.h"
#include "orvex/app/GameHost.h"
#include "orvex/app/RunStats.h"
#include "orvex/app/ScriptClasses.h"
#include "orvex/app/ScriptWatcher.h"
#include "orvex/shell/OrvexLua.h"
#include "script/LuaServer.h"
#if ORVEX_WINDOW
#include "apps/orvex/PlayWindow.h"
#endif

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

// Where hot reload looks: the game's scripts and the downloaded copies in the data folder.
std::vector<std::string> ScriptFolders(const std::string& gameDir) {
  return {gameDir + "/Lua", engine::Application::persistentDataPath() + "/assets/Lua"};
}

std::string FolderName(const std::string& dir) {
  std::error_code ec;
  const std::string name = std::filesystem::weakly_canonical(std::filesystem::absolute(dir, ec), ec).filename();
  return name.empty() ? dir : name;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// --stats, --stats-every and --stats-json.
class StatsReport {
 public:
  explicit StatsReport(const Options& o) : m_Options(o), m_Last(std::chrono::steady_clock::now()) {}
  bool wanted() const { return m_Options.stats || !m_Options.statsJson.empty(); }
  void AddFrame(double seconds) {
    m_Run.AddFrame(seconds);
    m_Period.AddFrame(seconds);
  }
  // Every --stats-every seconds: the figures of the frames since the last report.
  void MaybePrintPeriod() {
    if (m_Options.statsEvery <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_Last < std::chrono::seconds(m_Options.statsEvery)) return;
    m_Last = now;
    std::fprintf(stderr, "orvex stats: %s\n", Orvex::RunStats::FormatText(m_Period.Collect()).c_str());
    m_Period.ResetFrames();
  }
  // Read before the teardown, while the game is whole.
  void CollectFinal() { m_Final = m_Run.Collect(/*fullCollect=*/true); }
  // Returns false when the JSON file cannot be written.
  bool Finish() const {
    if (m_Options.stats) std::fprintf(stderr, "orvex stats: %s\n", Orvex::RunStats::FormatText(m_Final).c_str());
    if (m_Options.statsJson.empty()) return true;
    std::ofstream out(m_Options.statsJson, std::ios::binary | std::ios::trunc);
    out << Orvex::RunStats::FormatJson(m_Final);
    if (out.good()) return true;
    std::fprintf(stderr, "orvex: the figures cannot be written to %s\n", m_Options.statsJson.c_str());
    return false;
  }

 private:
  const Options& m_Options;
  Orvex::RunStats m_Run;
  Orvex::RunStats m_Period;
  Orvex::RunFigures m_Final;
  std::chrono::steady_clock::time_point m_Last;
};

int Run(const Options& o) {
  const bool play = o.command == Options::Command::Play;
#if !ORVEX_WINDOW
  if (play) {
    std::fprintf(stderr, "orvex: this build has no window (SDL2 was not found; ORVEX_WINDOW is off); use run\n");
    return 2;
  }
#endif
  ProgressBar bar(!o.quiet && isatty(STDERR_FILENO));
  Orvex::GameOptions game;
  game.gameDir = o.gameDir;
  game.dataDir = o.dataDir;
  game.appDataDir = o.appDataDir;
  game.inputFile = o.inputFile;
  // A window's screenshots are its own pixels, read back after each present.
  if (!play) {
    game.screenshotEvery = o.screenshotEvery;
    game.screenshotAt = o.screenshotAt;
  }
  game.outDir = o.outDir;
  game.quiet = o.quiet;
  game.verifyKey = o.verifyKey;
  game.sdkFile = o.sdkFile;
  game.onProgress = [&bar](int p) {
    const script::LuaServer* server = Orvex::OrvexLua::luaServer();
    bar.Show(p, server ? server->currentList() : std::string());
  };
  game.screenWidth = o.width;
  game.screenHeight = o.height;
  game.dpi = o.dpi;
  if (o.safeArea.size() == 4) game.safeArea = engine::Rect(o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]);
  game.keepRunningOnError = o.watch;

  Orvex::GameHost host(std::move(game));
  try {
    host.Boot();
  } catch (const Orvex::GameHost::SetupError& e) {
    std::fprintf(stderr, "orvex: %s\n", e.what());
    return 2;
  }

  const std::string title = "Orvex - " + FolderName(o.gameDir);
#if ORVEX_WINDOW
  std::unique_ptr<PlayWindow> window;
  if (play) {
    try {
      window = std::make_unique<PlayWindow>(PlayWindow::Settings{
          .title = title, .width = o.width, .height = o.height, .scale = o.scale, .vsync = !o.dtGiven});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "orvex: %s\n", e.what());
      host.Shutdown();
      return 2;
    }
  }
  std::string outDir;
  if (window && !o.outDir.empty()) {
    std::error_code ec;
    outDir = std::filesystem::absolute(o.outDir, ec).string();
    std::filesystem::create_directories(outDir, ec);
  }
#endif

  std::unique_ptr<Orvex::ScriptWatcher> watcher;
  if (o.watch) watcher = std::make_unique<Orvex::ScriptWatcher>(ScriptFolders(o.gameDir));
  StatsReport stats(o);

  using clock = std::chrono::steady_clock;
  const auto frameTime = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(o.dt));
  // A fixed-step headless run goes as fast as it can; a window or --realtime keeps to the frame time.
  const bool paced = o.realtime || play;
  const bool wallClock = o.realtime || (play && !o.dtGiven);
  auto next = clock::now();
  std::vector<std::string> changed;
  while ((o.frames < 0 || host.frame() < o.frames) && host.running()) {
#if ORVEX_WINDOW
    if (window && !window->PumpEvents(host)) break;
#endif
    if (watcher && watcher->Poll(&changed)) {
      engine::Log::Info("scripts changed (" + std::to_string(changed.size()) + " file(s), first " + changed.front() +
                        "): reloading");
      host.RequestReload();
    }
    const auto start = clock::now();
    if (wallClock)
      host.StepRealtime();
    else
      host.Step(o.dt);
#if ORVEX_WINDOW
    if (window) {
      const int frame = host.frame();
      const bool shot =
          !outDir.empty() && ((o.screenshotEvery > 0 && frame % o.screenshotEvery == 0) ||
                              std::find(o.screenshotAt.begin(), o.screenshotAt.end(), frame) != o.screenshotAt.end());
      engine::PixelBuffer pixels;
      window->Present(shot ? &pixels : nullptr);
      if (shot) pixels.WritePng(outDir + "/" + engine::ScreenCapture::FileNameFor(frame));
    }
#endif
    stats.AddFrame(std::chrono::duration<double>(clock::now() - start).count());
    if (auto outcome = host.TakeReloadOutcome()) {
      const std::string result = outcome->ok ? "reloaded" : "reload failed: " + FirstLine(outcome->error);
      if (outcome->ok) engine::Log::Info("reload done");
#if ORVEX_WINDOW
      if (window) window->SetTitle(title + " - " + result);
#endif
    }
    stats.MaybePrintPeriod();
    if (paced) {
      next += frameTime;
      const auto now = clock::now();
      if (next < now) next = now;  // a slow frame does not make the next ones hurry
      std::this_thread::sleep_until(next);
    }
  }
  if (stats.wanted()) stats.CollectFinal();
  int status = host.Shutdown();
#if ORVEX_WINDOW
  window.reset();
#endif
  if (stats.wanted() && !stats.Finish() && status == 0) status = 1;
  return status;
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
