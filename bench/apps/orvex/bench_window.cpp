// What a window adds to a frame, and how soon a changed script plays.
//
// BM_Frame/headless is a frame of the headless run with its picture painted (the game's step,
// then the software painter, as a screenshot run does every frame); BM_Frame/window is the same
// frame shown in the window of `orvex play` (the painted picture uploaded to the streaming
// texture and presented, without vsync). The goal: the window adds at most 10 %. The game is
// the one named by ORVEX_BENCH_GAME (a game folder), else examples/views, played at 1280x720
// with its scripted input up to its busiest screen first. The window needs a display (DISPLAY,
// such as Xvfb's); without one that benchmark is skipped with the reason. Both cases share one
// process (one game is booted for every case of it); BM_HotReload boots its own game, so it runs
// in a process of its own (--benchmark_filter=BM_HotReload).
//
// BM_HotReload: from a script's change on disk (a save: written aside, moved into place) to the
// first frame in which the new Main ran, with the runner's batching (a completed save is due after
// the watcher's settle time), or with ORVEX_BENCH_QUIET_MS=0 without any wait (the reload's own
// cost). Each repetition boots the game afresh after the last one's teardown.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "apps/orvex/PlayWindow.h"
#include "engine/ui/Canvas.h"
#include "orvex/app/GameHost.h"
#include "orvex/app/ScriptWatcher.h"
#include "orvex/shell/OrvexLua.h"

extern "C" {
#include <lua.h>
}

namespace {

namespace fs = std::filesystem;

std::string BenchGame() {
  if (const char* game = std::getenv("ORVEX_BENCH_GAME"); game && *game) return game;
  return std::string(ORVEX_SOURCE_DIR) + "/examples/views";
}

// How many frames to play before measuring: the game's busiest screen (ORVEX_BENCH_FRAME).
int WarmFrames() {
  if (const char* f = std::getenv("ORVEX_BENCH_FRAME"); f && *f) return std::atoi(f);
  return 230;  // examples/views: the tabs over the menu, the shop page loaded
}

fs::path TempDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("orvex_bench_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// One game for the whole process (the engine is process-wide): booted at the first measurement
// and played up to its busiest screen, then every case measures frames of it.
std::unique_ptr<Orvex::GameHost> g_Host;
fs::path g_Data;
bool g_HostFailed = false;

Orvex::GameHost* SharedHost() {
  if (g_Host || g_HostFailed) return g_Host.get();
  g_Data = TempDir("frame");
  Orvex::GameOptions options;
  options.gameDir = BenchGame();
  options.dataDir = g_Data.string();
  options.quiet = std::getenv("ORVEX_BENCH_LOG") == nullptr;
  options.screenWidth = 1280;
  options.screenHeight = 720;
  // The game's own walk up to the busiest frame only: what comes after it (such as the back
  // key that ends the game) is left out, so the measured frames keep showing that screen.
  const int warm = WarmFrames();
  if (std::ifstream walk(options.gameDir + "/OrvexInput"); walk) {
    options.inputFile = (g_Data / "walk.txt").string();
    std::ofstream kept(options.inputFile);
    for (std::string line; std::getline(walk, line);)
      if (line.empty() || line[0] == '#' || std::atoi(line.c_str()) < warm) kept << line << "\n";
  }
  g_Host = std::make_unique<Orvex::GameHost>(options);
  g_Host->Boot();
  while (g_Host->running() && g_Host->frame() < warm) g_Host->Step(1.0f / 60.0f);
  if (!g_Host->running() || engine::Canvas::SortedRootCanvases().empty()) {
    g_Host->Shutdown();
    g_Host.reset();
    g_HostFailed = true;
  }
  return g_Host.get();
}

void BM_Frame(benchmark::State& state) {
  const bool window = state.range(0) == 1;
  std::unique_ptr<orvex_runner::PlayWindow> shown;
  if (window) {
    try {
      shown = std::make_unique<orvex_runner::PlayWindow>(
          orvex_runner::PlayWindow::Settings{.title = "bench", .width = 1280, .height = 720, .vsync = false});
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
  Orvex::GameHost* host = SharedHost();
  if (!host) {
    state.SkipWithError("the game ended or showed nothing before its busiest frame");
    return;
  }
  // The input file has ended by now; the screen stays, animated by whatever plays on it.
  for (auto _ : state) {
    host->Step(1.0f / 60.0f);
    engine::PixelBuffer picture = orvex_runner::PlayWindow::Paint();
    if (shown) shown->Show(picture);
    benchmark::DoNotOptimize(picture.pixels().data());
    if (!host->running()) {
      state.SkipWithError("the game ended while measured");
      break;
    }
  }
}
BENCHMARK(BM_Frame)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The version the running Main last printed, read from its global.
long MarkOf() {
  lua_State* L = Orvex::OrvexLua::G();
  if (!L) return -1;
  lua_getglobal(L, "ReloadMark");
  const long mark = lua_isinteger(L, -1) ? static_cast<long>(lua_tointeger(L, -1)) : -1;
  lua_pop(L, 1);
  return mark;
}

void WriteMain(const fs::path& game, long mark) {
  const fs::path file = game / "Lua/Main.lua";
  { std::ofstream(file.string() + ".tmp") << "ReloadMark = " << mark << "\n"; }
  fs::rename(file.string() + ".tmp", file);
}

void BM_HotReload(benchmark::State& state) {
  if (g_Host || g_HostFailed) {
    state.SkipWithError("run it in a process of its own: --benchmark_filter=BM_HotReload");
    return;
  }
  const auto quiet = std::chrono::milliseconds(state.range(0));
  state.SetLabel("quiet " + std::to_string(quiet.count()) + " ms, settle " +
                 std::to_string(std::min(quiet, Orvex::ScriptWatcher::kSettle).count()) + " ms");
  const fs::path work = TempDir("reload");
  const fs::path game = work / "game";
  fs::copy(fs::path(ORVEX_SOURCE_DIR) / "tests/apps/orvex/fixtures/reload", game, fs::copy_options::recursive);
  long mark = 0;
  WriteMain(game, mark);
  Orvex::GameOptions options;
  options.gameDir = game.string();
  options.dataDir = (work / "data").string();
  options.quiet = std::getenv("ORVEX_BENCH_LOG") == nullptr;
  options.keepRunningOnError = true;
  {
    Orvex::GameHost host(options);
    host.Boot();
    while (host.frame() < 3000 && MarkOf() != 0) host.Step(1.0f / 60.0f);
    if (MarkOf() != 0) {
      state.SkipWithError("the game did not start");
      return;
    }
    Orvex::ScriptWatcher watcher({(game / "Lua").string()}, quiet);
    for (auto _ : state) {
      ++mark;
      const auto start = std::chrono::steady_clock::now();
      WriteMain(game, mark);
      // The runner's loop: poll, step; frames are not paced here, so the latency is not rounded
      // up to a frame time.
      while (MarkOf() != mark) {
        if (watcher.Poll()) host.RequestReload();
        host.Step(1.0f / 60.0f);
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) {
          state.SkipWithError("the changed script did not play within 5 s");
          break;
        }
      }
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    host.Shutdown();
  }
  fs::remove_all(work);
}
int QuietMs() {
  const char* q = std::getenv("ORVEX_BENCH_QUIET_MS");
  return q && *q ? std::atoi(q) : 100;
}
BENCHMARK(BM_HotReload)
    ->ArgName("quiet")
    ->Arg(QuietMs())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_Host) g_Host->Shutdown();
  g_Host.reset();
  if (!g_Data.empty()) fs::remove_all(g_Data);
  return 0;
}
