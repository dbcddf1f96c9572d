// What a window adds to a frame, and how soon a changed script plays.
//
// BM_Frame/headless is a frame of the headless run with its picture painted (the game's step,
// then the software painter, as a screenshot run does every frame); BM_Frame/window is the same
// frame shown in the window of `orvex play` (the painted picture uploaded to the streaming
// texture and presented, without vsync). The goal: the window adds at most 10 %. The game is
// the one named by ORVEX_BENCH_GAME (a game folder), else examples/views, played at 1280x720
// with its scripted input up to its busiest screen first. The window needs a display (DISPLAY,
// such as Xvfb's); without one that benchmark is skipped with the reason.
//
// BM_HotReload: from a script's change on disk to the first frame in which the new Main ran,
// with the runner's 100 ms of quiet before a reload (quiet:100) and without it (quiet:0, the
// reload's own cost).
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

void BM_Frame(benchmark::State& state) {
  const bool window = state.range(0) == 1;
  const fs::path data = TempDir("frame");
  Orvex::GameOptions options;
  options.gameDir = BenchGame();
  options.dataDir = data.string();
  options.quiet = true;
  options.screenWidth = 1280;
  options.screenHeight = 720;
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
  {
    Orvex::GameHost host(options);
    host.Boot();
    const int warm = WarmFrames();
    while (host.running() && host.frame() < warm) host.Step(1.0f / 60.0f);
    // The input file ends; the screen stays as it is, animated by whatever plays on it.
    for (auto _ : state) {
      host.Step(1.0f / 60.0f);
      engine::PixelBuffer picture = orvex_runner::PlayWindow::Paint();
      if (shown) shown->Show(picture);
      benchmark::DoNotOptimize(picture.pixels().data());
      if (!host.running()) {
        state.SkipWithError("the game ended while measured");
        break;
      }
    }
    host.Shutdown();
  }
  shown.reset();
  fs::remove_all(data);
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
  const auto quiet = std::chrono::milliseconds(state.range(0));
  const fs::path work = TempDir("reload");
  const fs::path game = work / "game";
  fs::copy(fs::path(ORVEX_SOURCE_DIR) / "tests/apps/orvex/fixtures/reload", game, fs::copy_options::recursive);
  long mark = 0;
  WriteMain(game, mark);
  Orvex::GameOptions options;
  options.gameDir = game.string();
  options.dataDir = (work / "data").string();
  options.quiet = true;
  options.keepRunningOnError = true;
  {
    Orvex::GameHost host(options);
    host.Boot();
    while (host.frame() < 30) host.Step(1.0f / 60.0f);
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
BENCHMARK(BM_HotReload)
    ->ArgName("quiet")
    ->Arg(100)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
