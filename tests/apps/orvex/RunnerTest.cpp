// The runner program as a user runs it: hot reload while it plays, its figures, and the window's
// pixels under a virtual X server.
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <netinet/in.h>
#include <optional>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/render/PixelBuffer.h"
#include "orvex/app/ScriptWatcher.h"
#include "orvex/data/JSON.h"
#include "orvex/data/Value.h"
#if ORVEX_WINDOW_SYSTEM
#include "WindowSystem.h"
#endif
#include "tests/support/PushServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path TempDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("orvex_runner_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  // Written aside and renamed over, as editors save.
  const fs::path temp = path.string() + ".tmp";
  std::ofstream(temp, std::ios::binary) << text;
  fs::rename(temp, path);
}

// A child process whose output (both streams) goes to a file.
class Child {
 public:
  Child(const std::vector<std::string>& args, const fs::path& output, const std::vector<std::string>& env = {}) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // "NAME=value" adds or replaces a variable, "-NAME" removes it.
    std::vector<std::string> envStrings;
    auto named = [](const std::string& entry, const std::string& name) {
      return entry.compare(0, name.size() + 1, name + "=") == 0;
    };
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      bool dropped = false;
      for (const auto& change : env) {
        const std::string name = change[0] == '-' ? change.substr(1) : change.substr(0, change.find('='));
        dropped = dropped || named(entry, name);
      }
      if (!dropped) envStrings.push_back(entry);
    }
    for (const auto& e : env)
      if (e[0] != '-') envStrings.push_back(e);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) m_Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (m_Pid > 0 && !m_Done) {
      ::kill(m_Pid, SIGKILL);
      Wait();
    }
  }
  bool started() const { return m_Pid > 0; }
  bool exited() {
    if (m_Done) return true;
    int status = 0;
    if (::waitpid(m_Pid, &status, WNOHANG) == m_Pid) Finish(status);
    return m_Done;
  }
  // The exit status (-1 when it ended by a signal).
  int Wait() {
    if (!m_Done) {
      int status = 0;
      ::waitpid(m_Pid, &status, 0);
      Finish(status);
    }
    return m_Status;
  }
  pid_t pid() const { return m_Pid; }

 private:
  void Finish(int status) {
    m_Done = true;
    m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pid_t m_Pid = -1;
  bool m_Done = false;
  int m_Status = -1;
};

// Waits until the output holds `text` after position `from`; returns where it was found.
std::size_t WaitFor(const fs::path& output, const std::string& text, std::size_t from, Child& child,
                    std::chrono::seconds limit = 30s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    const std::string out = ReadFile(output);
    const std::size_t at = out.find(text, from);
    if (at != std::string::npos) return at;
    if (child.exited()) break;
    std::this_thread::sleep_for(20ms);
  }
  const std::string out = ReadFile(output);
  const std::size_t at = out.find(text, from);
  return at;
}

int RunToEnd(const std::vector<std::string>& args, const fs::path& output, const std::vector<std::string>& env = {}) {
  Child child(args, output, env);
  if (!child.started()) return -2;
  return child.Wait();
}

TEST(HotReload, ChangedScriptsReloadAndAnErrorWaitsForTheFix) {
  const fs::path work = TempDir("reload");
  const fs::path game = work / "game";
  fs::copy(fs::path(ORVEX_TEST_DIR) / "fixtures/reload", game, fs::copy_options::recursive);
  const fs::path log = work / "out.txt";
  Child runner({ORVEX_RUNNER, "run", game.string(), "--realtime", "--watch", "--frames", "6000", "--data",
                (work / "data").string()},
               log);
  ASSERT_TRUE(runner.started());
  std::size_t at = WaitFor(log, "[reload] Main says: first text", 0, runner);
  ASSERT_NE(at, std::string::npos) << ReadFile(log);

  // A changed text shows after the reload.
  WriteFile(game / "Lua/Main.lua", "print(\"[reload] Main says: second text\")\n");
  at = WaitFor(log, "[reload] Main says: second text", at, runner);
  ASSERT_NE(at, std::string::npos) << ReadFile(log);

  // A syntax error is logged with its file and line; the runner stays alive.
  WriteFile(game / "Lua/Main.lua", "print(\"[reload] fine line\")\nlocal x = = 1\n");
  at = WaitFor(log, "reload", at + 1, runner);
  const std::size_t error = WaitFor(log, "Main.lua:2:", at, runner);
  ASSERT_NE(error, std::string::npos) << ReadFile(log);
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(runner.exited()) << "the runner ended on an error while watching:\n" << ReadFile(log);

  // A script made in a new folder is seen too, and the fix is picked up; the fixed game quits.
  fs::create_directories(game / "Lua/Extra");
  WriteFile(game / "Lua/Extra/Word.lua", "return 'third'\n");
  WriteFile(game / "Lua/Main.lua",
            "print(\"[reload] Main says: \" .. require(\"Extra.Word\") .. \" text\")\n"
            "Engine.Application.Quit(7)\n");
  at = WaitFor(log, "[reload] Main says: third text", error, runner);
  ASSERT_NE(at, std::string::npos) << ReadFile(log);
  EXPECT_EQ(runner.Wait(), 7) << ReadFile(log);
  fs::remove_all(work);
}

std::size_t CountOf(const std::string& text, const std::string& part, std::size_t from = 0) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part, from); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Several scripts written one after another (as a checkout writes them) give one reload that sees
// them all; a single save reloads on its own. How long a save takes to play is measured from the
// moment the file is in place to its text in the log, and reported.
TEST(HotReload, ABurstOfScriptsGivesOneReloadAndEachSaveIsTimed) {
  const fs::path work = TempDir("burst");
  const fs::path game = work / "game";
  fs::copy(fs::path(ORVEX_TEST_DIR) / "fixtures/reload", game, fs::copy_options::recursive);
  const fs::path log = work / "out.txt";
  Child runner({ORVEX_RUNNER, "run", game.string(), "--realtime", "--watch", "--frames", "100000", "--data",
                (work / "data").string()},
               log);
  ASSERT_TRUE(runner.started());
  std::size_t at = WaitFor(log, "[reload] Main says: first text", 0, runner);
  ASSERT_NE(at, std::string::npos) << ReadFile(log);

  // Four modules and the Main that needs them, moved into place one after another as a checkout
  // does (each written aside first, so that the burst itself takes no time to speak of). Only a
  // burst that took less than the settle time has to give one reload: a busy machine can stop this
  // process between two renames for longer, and then two reloads are right. Such a burst is tried
  // again with new texts.
  const std::vector<std::string> words = {"north", "east", "south", "west"};
  fs::create_directories(game / "Lua/Burst");
  std::this_thread::sleep_for(200ms);  // the new folder is watched before the files arrive
  bool judged = false;
  for (int attempt = 1; attempt <= 5 && !judged; ++attempt) {
    const std::string tag = " #" + std::to_string(attempt);
    std::vector<std::pair<fs::path, std::string>> files;
    for (const std::string& w : words)
      files.emplace_back(game / "Lua/Burst" / (w + ".lua"), "return '" + w + tag + "'\n");
    files.emplace_back(game / "Lua/Main.lua",
                       "local words = {}\n"
                       "for _, w in ipairs({'north', 'east', 'south', 'west'}) do\n"
                       "  words[#words + 1] = require('Burst.' .. w)\n"
                       "end\n"
                       "print('[reload] Main says: ' .. table.concat(words, ' '))\n");
    const std::string said = "[reload] Main says: north" + tag + " east" + tag + " south" + tag + " west" + tag;
    const std::size_t before = ReadFile(log).size();
    for (const auto& [path, text] : files) std::ofstream(path.string() + ".tmp", std::ios::binary) << text;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [path, text] : files) fs::rename(path.string() + ".tmp", path);
    const auto took = std::chrono::steady_clock::now() - start;
    at = WaitFor(log, said, before, runner);
    ASSERT_NE(at, std::string::npos) << ReadFile(log);
    std::this_thread::sleep_for(500ms);  // a second reload of the same burst would show by now
    if (took >= Orvex::ScriptWatcher::kSettle) {
      std::printf("burst %d took %.1f ms, longer than the settle time; trying again\n", attempt,
                  std::chrono::duration<double, std::milli>(took).count());
      continue;
    }
    judged = true;
    const std::string out = ReadFile(log);
    const std::size_t burst = out.find("scripts changed (", before);
    ASSERT_NE(burst, std::string::npos) << out;
    EXPECT_EQ(CountOf(out, "scripts changed (", before), 1u) << out.substr(before);
    EXPECT_EQ(out.compare(burst, 29, "scripts changed (5 file(s), f"), 0) << out.substr(burst, 80);
    EXPECT_EQ(CountOf(out, said, before), 1u) << out.substr(before);
  }
  EXPECT_TRUE(judged) << "no burst of five renames took less than the settle time";

  // Single saves, one at a time: each one reload, each timed.
  std::vector<double> millis;
  for (int save = 1; save <= 5; ++save) {
    const std::string text = "[reload] Main says: save " + std::to_string(save);
    const std::size_t before = ReadFile(log).size();
    const auto start = std::chrono::steady_clock::now();
    WriteFile(game / "Lua/Main.lua", "print('" + text + "')\n");
    std::size_t found = std::string::npos;
    while (found == std::string::npos && std::chrono::steady_clock::now() - start < 10s && !runner.exited()) {
      found = ReadFile(log).find(text, before);
      if (found == std::string::npos) std::this_thread::sleep_for(1ms);
    }
    ASSERT_NE(found, std::string::npos) << ReadFile(log);
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(CountOf(ReadFile(log), "scripts changed (", before), 1u) << ReadFile(log).substr(before);
  }
  std::sort(millis.begin(), millis.end());
  std::printf("hot reload, a save to its text in the log: median %.1f ms, max %.1f ms (sanitizer build)\n",
              millis[millis.size() / 2], millis.back());
  testing::Test::RecordProperty("reload_median_ms", std::to_string(millis[millis.size() / 2]));
  testing::Test::RecordProperty("reload_max_ms", std::to_string(millis.back()));
  WriteFile(game / "Lua/Main.lua", "Engine.Application.Quit(0)\n");
  EXPECT_EQ(runner.Wait(), 0) << ReadFile(log);
  fs::remove_all(work);
}

TEST(HotReload, ScriptsLeftBrokenAtTheEndFailTheRun) {
  const fs::path work = TempDir("broken");
  const fs::path game = work / "game";
  fs::copy(fs::path(ORVEX_TEST_DIR) / "fixtures/reload", game, fs::copy_options::recursive);
  WriteFile(game / "Lua/Main.lua", "error('broken from the start')\n");
  const fs::path log = work / "out.txt";
  const int status = RunToEnd({ORVEX_RUNNER, "run", game.string(), "--realtime", "--watch", "--frames", "30", "--data",
                               (work / "data").string()},
                              log);
  const std::string out = ReadFile(log);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("broken from the start"), std::string::npos) << out;
  EXPECT_NE(out.find("Main.lua:1:"), std::string::npos) << out;
  fs::remove_all(work);
}

double Number(const Orvex::Value& v, const char* key) {
  const Orvex::Value& member = v[key];
  EXPECT_TRUE(member.IsInteger() || member.IsFloatingPoint()) << key;
  return member.ToDouble();
}

TEST(RunFigures, StatsPrintAndJsonHoldTheRunsFigures) {
  const fs::path work = TempDir("stats");
  const fs::path log = work / "out.txt";
  const fs::path json = work / "stats.json";
  const std::string game = std::string(ORVEX_SOURCE_DIR) + "/examples/views";
  const int status = RunToEnd({ORVEX_RUNNER, "run", game, "--frames", "120", "--stats", "--stats-json", json.string(),
                               "--data", (work / "data").string()},
                              log);
  const std::string out = ReadFile(log);
  ASSERT_EQ(status, 0) << out;
  EXPECT_TRUE(
      std::regex_search(out, std::regex(R"(orvex stats: frames 120: frame time p50 [0-9.]+ ms, p95 [0-9.]+ ms)")))
      << out;
  ASSERT_TRUE(fs::exists(json)) << out;
  const Orvex::Value figures = Orvex::JSON::Parse(ReadFile(json));
  ASSERT_TRUE(figures.IsDictionary());
  EXPECT_EQ(Number(figures, "frames"), 120);
  const Orvex::Value& times = figures["frameTimeMs"];
  const double p50 = Number(times, "p50"), p95 = Number(times, "p95"), max = Number(times, "max");
  EXPECT_GT(p50, 0);
  EXPECT_LE(p50, p95);
  EXPECT_LE(p95, max);
  EXPECT_GT(Number(figures, "luaMemoryKb"), 10) << "the game's scripts live in the Lua state";
  EXPECT_GT(Number(figures, "registryReferences"), 0) << "the open views hold script handles";
  EXPECT_GT(Number(figures, "liveNodes"), 5) << "the view root and its views";
  EXPECT_GE(Number(figures, "liveObjects"), Number(figures, "liveNodes"));
  EXPECT_EQ(Number(figures, "canvasesPainted"), 1);
  EXPECT_GE(Number(figures, "tweensPlaying"), 0);
  EXPECT_GE(Number(figures, "schedulerTasks"), 0);
  EXPECT_GT(Number(figures, "residentKb"), 1000);
  EXPECT_GT(Number(figures, "heapInUseKb"), 100) << "the game's engine objects and Lua state live on the heap";
  EXPECT_LT(Number(figures, "heapInUseKb"), Number(figures, "residentKb") * 4) << "the heap count is in KB";

  // A file that cannot be written fails the run after it played.
  const int refused = RunToEnd({ORVEX_RUNNER, "run", game, "--frames", "5", "--stats-json",
                                (work / "no/such/folder/stats.json").string(), "--data", (work / "data").string()},
                               log);
  EXPECT_EQ(refused, 1) << ReadFile(log);
  EXPECT_NE(ReadFile(log).find("the figures cannot be written to"), std::string::npos) << ReadFile(log);
  fs::remove_all(work);
}

// Whether an X server holds `display`: its lock file names a process that is still running.
bool ServerRunning(int display) {
  const fs::path lock = "/tmp/.X" + std::to_string(display) + "-lock";
  if (!fs::exists(lock)) return fs::exists("/tmp/.X11-unix/X" + std::to_string(display));
  std::ifstream in(lock);
  long pid = 0;
  if (!(in >> pid) || pid <= 0) return true;  // being written: taken
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A virtual X server for the window, on a display nobody else uses.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    std::string xvfb;
    for (const char* c : candidates)
      if (fs::exists(c)) xvfb = c;
    if (xvfb.empty()) {
      m_Why = "Xvfb is not installed (Debian xvfb)";
      return;
    }
    for (int display = 70 + ::getpid() % 200, tries = 0; tries < 40; ++display, ++tries) {
      const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
      // A display is taken while the server that locked it runs; a server that was killed leaves
      // its lock and socket behind, and a new one takes them over.
      if (ServerRunning(display)) continue;
      m_Log = fs::temp_directory_path() / ("orvex_xvfb_" + std::to_string(::getpid()) + ".log");
      m_Server = std::make_unique<Child>(std::vector<std::string>{xvfb, ":" + std::to_string(display), "-screen", "0",
                                                                  "1600x1000x24", "-nolisten", "tcp"},
                                         m_Log);
      const auto end = std::chrono::steady_clock::now() + 10s;
      while (std::chrono::steady_clock::now() < end && !fs::exists(socket) && !m_Server->exited())
        std::this_thread::sleep_for(50ms);
      if (fs::exists(socket)) {
        m_Display = ":" + std::to_string(display);
        return;
      }
      m_Server.reset();
    }
    m_Why = "no X server could be started with Xvfb";
  }
  ~VirtualDisplay() {
    // Asked to end and waited for, so that it removes its lock and socket itself.
    if (m_Server && !m_Server->exited()) {
      ::kill(m_Server->pid(), SIGTERM);
      m_Server->Wait();
    }
    m_Server.reset();
    if (!m_Log.empty()) fs::remove(m_Log);
  }
  const std::string& display() const { return m_Display; }
  const std::string& why() const { return m_Why; }

 private:
  std::unique_ptr<Child> m_Server;
  fs::path m_Log;
  std::string m_Display;
  std::string m_Why;
};

// What the window's child process needs: the display, no sound, and the display libraries'
// process-long allocations left out of the leak report.
std::vector<std::string> WindowEnvironment(const VirtualDisplay& x) {
  return {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy",
          "LSAN_OPTIONS=suppressions=" + std::string(ORVEX_TEST_DIR) + "/lsan.supp"};
}

TEST(PlayWindow, ShowsThePixelsOfTheHeadlessRunFrameByFrame) {
  if (!ORVEX_WINDOW_BUILT) GTEST_SKIP() << "this build has no window (ORVEX_WINDOW is off)";
  VirtualDisplay x;
  if (x.display().empty()) GTEST_SKIP() << x.why() << "; the window was not tested";
  const fs::path work = TempDir("play");
  const std::string game = std::string(ORVEX_TEST_DIR) + "/fixtures/window";
  // The same scripted input, frames and frame time in both: before the taps, after each, after
  // the back key.
  const std::vector<std::string> frames = {"3", "8", "15", "20"};
  const std::vector<std::string> common = {
      "--dt",     "0.02", "--frames",        "20",        "--width", "320",
      "--height", "200",  "--screenshot-at", "3,8,15,20", "--input", game + "/input.txt"};
  auto command = [&](const char* verb, const std::string& out, const std::string& data) {
    std::vector<std::string> args = {ORVEX_RUNNER, verb, game};
    args.insert(args.end(), common.begin(), common.end());
    for (const std::string& a : {std::string("--out"), out, std::string("--data"), data}) args.push_back(a);
    return args;
  };
  const fs::path windowLog = work / "play.txt";
  const int played = RunToEnd(command("play", (work / "window").string(), (work / "data-play").string()), windowLog,
                              WindowEnvironment(x));
  const std::string playOut = ReadFile(windowLog);
  ASSERT_EQ(played, 0) << playOut;
  for (const char* line : {"[window] ready", "[window] tap 1", "[window] tap 2", "[window] back"})
    EXPECT_NE(playOut.find(line), std::string::npos) << line << "\n" << playOut;
  const fs::path headlessLog = work / "run.txt";
  const int ran = RunToEnd(command("run", (work / "headless").string(), (work / "data-run").string()), headlessLog);
  ASSERT_EQ(ran, 0) << ReadFile(headlessLog);
  std::vector<engine::PixelBuffer> shots;
  for (const std::string& frame : frames) {
    SCOPED_TRACE("frame " + frame);
    const std::string name = "frame_" + std::string(5 - frame.size(), '0') + frame + ".png";
    const auto window = engine::PixelBuffer::LoadPng((work / "window" / name).string());
    const auto headless = engine::PixelBuffer::LoadPng((work / "headless" / name).string());
    ASSERT_EQ(window.width(), 320);
    ASSERT_EQ(window.height(), 200);
    EXPECT_EQ(window.MaxDifference(headless), 0) << "pixels differ: " << window.CountDifferent(headless, 0);
    shots.push_back(window);
  }
  // Each tap and the back key change the picture, so equal pictures are not equal by accident.
  for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_GT(shots[i].CountDifferent(shots[i - 1], 8), 50) << i;
  fs::remove_all(work);
}

TEST(PlayWindow, WithoutADisplayPlayIsRefusedWithStatus2) {
  if (!ORVEX_WINDOW_BUILT) GTEST_SKIP() << "this build has no window (ORVEX_WINDOW is off)";
  const fs::path work = TempDir("nodisplay");
  const fs::path log = work / "out.txt";
  const int status = RunToEnd({ORVEX_RUNNER, "play", std::string(ORVEX_TEST_DIR) + "/fixtures/window", "--frames", "5",
                               "--data", (work / "data").string()},
                              log, {"-DISPLAY", "-WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"});
  EXPECT_EQ(status, 2) << ReadFile(log);
  EXPECT_NE(ReadFile(log).find("orvex: no window can be opened"), std::string::npos) << ReadFile(log);
  fs::remove_all(work);
}

TEST(PlayWindow, ScaledWindowAndCloseOnOsExit) {
  if (!ORVEX_WINDOW_BUILT) GTEST_SKIP() << "this build has no window (ORVEX_WINDOW is off)";
  VirtualDisplay x;
  if (x.display().empty()) GTEST_SKIP() << x.why() << "; the window was not tested";
  const fs::path work = TempDir("scaled");
  const fs::path game = work / "game";
  fs::copy(fs::path(ORVEX_TEST_DIR) / "fixtures/window", game, fs::copy_options::recursive);
  WriteFile(game / "Lua/Main.lua",
            "local n = 0\n"
            "Orvex.Scheduler.Update(function() n = n + 1 if n == 3 then os.exit(5) end end)\n");
  const fs::path log = work / "out.txt";
  const int status =
      RunToEnd({ORVEX_RUNNER, "play", game.string(), "--width", "320", "--height", "200", "--scale", "2", "--dt",
                "0.02", "--screenshot-at", "2", "--out", (work / "shots").string(), "--data", (work / "data").string()},
               log, WindowEnvironment(x));
  EXPECT_EQ(status, 5) << ReadFile(log);
  const auto shot = engine::PixelBuffer::LoadPng((work / "shots/frame_00002.png").string());
  EXPECT_EQ(shot.width(), 640) << "the window is the screen times the scale";
  EXPECT_EQ(shot.height(), 400);
  fs::remove_all(work);
}

// The views example in a window with no scripted walk: views stay open, a tween loops and a timer
// repeats, so the window closes with all of them live. `extra` is appended to its Main.
fs::path LiveViewsGame(const fs::path& work, const std::string& extra) {
  const fs::path game = work / "game";
  fs::copy(fs::path(ORVEX_SOURCE_DIR) / "examples/views", game, fs::copy_options::recursive);
  fs::remove(game / "OrvexInput");
  std::ofstream(game / "Lua/Main.lua", std::ios::app)
      << "\nlocal spin = OrvexTween.DOScale(node.transform, 1.05, 0.25)\n"
         "spin:SetLoops(-1)\n"
         "Orvex.Scheduler.Interval(function() end, 0.05)\n"
      << extra << "\n";
  return game;
}

#if ORVEX_WINDOW_SYSTEM
// Waits until a window titled with `prefix` exists (and, if given, its title holds `part`).
std::optional<std::string> WaitForTitle(const std::string& display, const std::string& prefix, const std::string& part,
                                        Child& child, std::chrono::seconds limit = 30s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end && !child.exited()) {
    if (auto title = window_system::TitleOf(display, prefix); title && title->find(part) != std::string::npos)
      return title;
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}
#endif

// `orvex play --watch` as a developer uses it: a change reloads inside the window (its title says
// so), then the window's close button ends the run with status 0 while views, a looping tween
// and timers are live.
TEST(PlayWindow, ReloadsInsideTheWindowAndClosesByItsCloseButton) {
  if (!ORVEX_WINDOW_BUILT) GTEST_SKIP() << "this build has no window (ORVEX_WINDOW is off)";
  if (!ORVEX_WINDOW_SYSTEM) GTEST_SKIP() << "the test was built without Xlib (Debian libx11-dev)";
#if ORVEX_WINDOW_SYSTEM
  VirtualDisplay x;
  if (x.display().empty()) GTEST_SKIP() << x.why() << "; the window was not tested";
  const fs::path work = TempDir("close");
  const fs::path game = LiveViewsGame(work, "print('[views] window ' .. require('Word'))");
  WriteFile(game / "Lua/Word.lua", "return 'first'\n");
  const fs::path log = work / "out.txt";
  Child runner({ORVEX_RUNNER, "play", game.string(), "--watch", "--width", "480", "--height", "320", "--dt", "0.02",
                "--data", (work / "data").string()},
               log, WindowEnvironment(x));
  ASSERT_TRUE(runner.started());
  std::size_t at = WaitFor(log, "[views] window first", 0, runner, 60s);
  ASSERT_NE(at, std::string::npos) << ReadFile(log);
  const std::string prefix = "Orvex - game";
  ASSERT_TRUE(WaitForTitle(x.display(), prefix, "", runner)) << "no window titled " << prefix;

  WriteFile(game / "Lua/Word.lua", "return 'second'\n");
  at = WaitFor(log, "[views] window second", at, runner);
  ASSERT_NE(at, std::string::npos) << ReadFile(log);
  const auto title = WaitForTitle(x.display(), prefix, "reloaded", runner);
  EXPECT_EQ(title.value_or("(none)"), prefix + " - reloaded");

  // A broken save shows in the title; the window stays.
  WriteFile(game / "Lua/Word.lua", "return = 'third'\n");
  const auto broken = WaitForTitle(x.display(), prefix, "failed", runner);
  ASSERT_TRUE(broken) << ReadFile(log);
  EXPECT_NE(broken->find(prefix + " - reload failed: "), std::string::npos) << *broken;
  EXPECT_NE(broken->find("Word.lua:1:"), std::string::npos) << *broken;
  WriteFile(game / "Lua/Word.lua", "return 'fixed'\n");
  at = WaitFor(log, "[views] window fixed", at, runner);
  ASSERT_NE(at, std::string::npos) << ReadFile(log);
  ASSERT_TRUE(WaitForTitle(x.display(), prefix, " - reloaded", runner));

  ASSERT_TRUE(window_system::AskToClose(x.display(), prefix));
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (!runner.exited() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(runner.exited()) << "the close button did not end the run\n" << ReadFile(log);
  const std::string out = ReadFile(log);
  EXPECT_EQ(runner.Wait(), 0) << out;
  EXPECT_NE(out.find("OnApplicationQuit", at), std::string::npos) << out;
  for (const char* bad : {"AddressSanitizer", "runtime error:", "LeakSanitizer"})
    EXPECT_EQ(out.find(bad), std::string::npos) << out;
  fs::remove_all(work);
#endif
}

// The window ends with the headless runner's statuses, with everything still live.
TEST(PlayWindow, EndsWithTheHeadlessRunnersStatuses) {
  if (!ORVEX_WINDOW_BUILT) GTEST_SKIP() << "this build has no window (ORVEX_WINDOW is off)";
  VirtualDisplay x;
  if (x.display().empty()) GTEST_SKIP() << x.why() << "; the window was not tested";
  struct Case {
    const char* name;
    const char* script;  // appended to the game's Main
    bool watch;
    int status;
  };
  const Case cases[] = {
      {"the game quits with a code", "Orvex.Scheduler.Timeout(function() Engine.Application.Quit(3) end, 0.2)", false,
       3},
      {"os.exit", "Orvex.Scheduler.Timeout(function() os.exit(4) end, 0.2)", false, 4},
      {"an error while not watching", "Orvex.Scheduler.Timeout(function() error('lost the map') end, 0.2)", false, 1},
      {"an error while watching, left broken at the end",
       "Orvex.Scheduler.Timeout(function() error('lost the map') end, 0.2)\n"
       "Orvex.Scheduler.Timeout(function() Engine.Application.Quit(0) end, 0.4)",
       true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path work = TempDir("statuses");
    const fs::path game = LiveViewsGame(work, c.script);
    std::vector<std::string> args = {
        ORVEX_RUNNER, "play",   game.string(),           "--width", "480", "--height", "320", "--frames", "300", "--dt",
        "0.02",       "--data", (work / "data").string()};
    if (c.watch) args.push_back("--watch");
    const fs::path log = work / "out.txt";
    const int status = RunToEnd(args, log, WindowEnvironment(x));
    const std::string out = ReadFile(log);
    EXPECT_EQ(status, c.status) << out;
    if (c.status == 1) EXPECT_NE(out.find("lost the map"), std::string::npos) << out;
    for (const char* bad : {"AddressSanitizer", "runtime error:", "LeakSanitizer"})
      EXPECT_EQ(out.find(bad), std::string::npos) << out;
    fs::remove_all(work);
  }
}

}  // namespace

namespace {

std::string FrontierSdkFile() { return std::string(ORVEX_SOURCE_DIR) + "/examples/frontier/desktop-sdk.json"; }
std::string FrontierPushServerScript() {
  return std::string(ORVEX_SOURCE_DIR) + "/examples/frontier/tools/push_server.py";
}

// The news lines frontier's push server sends, in order.
const char* const kFrontierNews[] = {
    "Caravan from the east reached the market",    "Granary stores are full for the winter",
    "Scouts report wolves near the northern gate", "The smiths finished twelve new swords",
    "Festival of lanterns tonight in the square",
};

// The sample game as its scripted input plays it, with its push server running: the flow in its
// log, and its screens against stored pictures (a few pixels may differ where text is
// anti-aliased).
TEST(FrontierExample, PlaysThroughEveryScreenAndEndsByItself) {
  test_support::PushServer server(FrontierPushServerScript());
  if (!server.ok()) GTEST_SKIP() << server.why();
  const fs::path work = TempDir("frontier");
  const std::string game = ORVEX_FRONTIER_GAME;  // packed from examples/frontier/source by the build
  // Its assets are in bundles only: nothing loose beside the scripts, the start scene and the walk.
  ASSERT_TRUE(fs::is_regular_file(fs::path(game) / "OrvexAssetIndex.json")) << game;
  for (const char* bundle : {"ui", "atlas", "effects", "numbers", "yard", "text"})
    EXPECT_TRUE(fs::is_regular_file(fs::path(game) / (std::string(bundle) + ".bundle"))) << bundle;
  EXPECT_FALSE(fs::exists(fs::path(game) / "Resources"));
  EXPECT_FALSE(fs::exists(fs::path(game) / "UI"));
  const fs::path log = work / "out.txt";
  // Every line at once: they are all in before the city opens, so the ticker's pictures do not
  // depend on the machine's speed.
  const int status =
      RunToEnd({ORVEX_RUNNER, "run", game, "--sdk", FrontierSdkFile(), "--screenshot-at", "90,240,365,430,570", "--out",
                (work / "shots").string(), "--data", (work / "data").string()},
               log, {"FRONTIER_PUSH_URL=" + server.url() + "news?interval=0"});
  const std::string out = ReadFile(log);
  ASSERT_EQ(status, 0) << out;
  // The stream: opened, then every line in the server's order; the ticker shows them in turn
  // once the city is open.
  {
    std::size_t at = out.find("[frontier] news stream open");
    ASSERT_NE(at, std::string::npos) << out;
    for (std::size_t i = 0; i < std::size(kFrontierNews); ++i) {
      const std::string line = "[frontier] news " + std::to_string(i + 1) + ": " + kFrontierNews[i];
      at = out.find(line, at);
      ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    }
    at = out.find("[frontier] city opened");
    ASSERT_NE(at, std::string::npos) << out;
    for (const char* shown : {kFrontierNews[0], kFrontierNews[1], kFrontierNews[2]}) {
      at = out.find(std::string("[frontier] ticker shows: ") + shown, at);
      ASSERT_NE(at, std::string::npos) << "the ticker did not show: " << shown << "\n" << out;
    }
    EXPECT_EQ(out.find("news offline"), std::string::npos) << out;
  }
  const char* expected[] = {
      "[frontier] launcher: classes are registered",
      "[frontier] logged in as ann",
      "[frontier] 2 server(s), first Aurora",
      "[frontier] role reported on server 7",
      "[frontier] mail list filled with 10000 mails",
      // the English pack's face, DejaVu Sans, on every text on show
      "[frontier] texts drawn with en: 8 of 8",
      "[frontier] city opened",
      "[frontier] mail 7 selected",
      "[frontier] mail 8 held",
      "[frontier] tab 1 (Bag)",
      "[frontier] language fr",
      // the French pack swaps the shared font's replacement to DejaVu Serif: every text redraws
      "[frontier] texts drawn with fr: 8 of 8",
      "[frontier] victory effect playing",
      "[frontier] settings opened",
      "[frontier] city focus false",
      // the tap outside closes the popup; the tab under it hears nothing
      "[frontier] settings closed",
      "[frontier] city focus true",
      "[frontier] settings opened",
      "[frontier] settings closed",
      "[frontier] back key taken by a view",
      "[frontier] city closed",
      // the yard beneath: the bar follows the walking recruit at 72 canvas units per world unit,
      // one unit above it, and the timed blow's number shows over it while it rises
      "[frontier] training yard opened: recruit at 100 of 100 health",
      "[frontier] training blow: -35 raised over the recruit, health 65 of 100, bar 52 of 80 wide",
      "[frontier] recruit at -2.67, -1.00; health bar at -192.0, 0.0",
      "[frontier] recruit at -2.33, -1.00; health bar at -168.0, 0.0",
      "[frontier] damage number rising: visible true",
      "[frontier] back key not taken: nothing is open",
  };
  std::size_t at = 0;
  for (const char* line : expected) {
    const std::size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    at = found + 1;
  }
  EXPECT_EQ(out.find("tab 0 (Mail)", out.find("[frontier] tab 1 (Bag)")), std::string::npos)
      << "a tap through the mask reached the tabs\n"
      << out;
  for (const char* shot :
       {"frame_00090.png", "frame_00240.png", "frame_00365.png", "frame_00430.png", "frame_00570.png"}) {
    SCOPED_TRACE(shot);
    const fs::path golden = fs::path(ORVEX_TEST_DIR) / "golden/frontier" / shot;
    const auto image = engine::PixelBuffer::LoadPng((work / "shots" / shot).string());
    if (std::getenv("ORVEX_UPDATE_GOLDEN")) {
      image.WritePng(golden.string());
      continue;
    }
    const auto expectedImage = engine::PixelBuffer::LoadPng(golden.string());
    const long differing = image.CountDifferent(expectedImage, 24);
    ASSERT_GE(differing, 0) << "the sizes differ";
    EXPECT_LT(differing, 1280 * 720 / 500) << "pixels differ by more than 24 levels: " << differing;
  }
  fs::remove_all(work);
}

// Without its push server the game says the news are offline and plays on: nothing set, and a
// server named that does not answer.
TEST(FrontierExample, WithoutAPushServerTheNewsAreOffline) {
  const int closedPort = test_support::ClosedPort();
  struct Case {
    std::vector<std::string> env;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"-FRONTIER_PUSH_URL"}, "[frontier] news offline: no push server"},
      {{"FRONTIER_PUSH_URL=http://127.0.0.1:" + std::to_string(closedPort) + "/news"},
       "[frontier] news offline: Connection refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const fs::path work = TempDir("frontier_offline");
    const std::string game = ORVEX_FRONTIER_GAME;  // packed from examples/frontier/source by the build
    const fs::path log = work / "out.txt";
    const int status =
        RunToEnd({ORVEX_RUNNER, "run", game, "--frames", "120", "--data", (work / "data").string()}, log, c.env);
    const std::string out = ReadFile(log);
    EXPECT_EQ(status, 0) << out;
    const std::size_t offline = out.find(c.expected);
    EXPECT_NE(offline, std::string::npos) << out;
    EXPECT_NE(out.find("[frontier] city opened", offline), std::string::npos) << "the game did not go on\n" << out;
    EXPECT_EQ(out.find("[frontier] news 1:"), std::string::npos) << out;
    fs::remove_all(work);
  }
}

// A server that ends its stream: the lines it sent stay on the ticker, the close is logged, and
// the game plays on to its end.
TEST(FrontierExample, AStreamTheServerEndsKeepsItsLines) {
  test_support::PushServer server(FrontierPushServerScript());
  if (!server.ok()) GTEST_SKIP() << server.why();
  const fs::path work = TempDir("frontier_ended");
  const fs::path log = work / "out.txt";
  const int status =
      RunToEnd({ORVEX_RUNNER, "run", ORVEX_FRONTIER_GAME, "--frames", "300", "--data", (work / "data").string()}, log,
               {"FRONTIER_PUSH_URL=" + server.url() + "news?count=2&close=1&interval=0"});
  const std::string out = ReadFile(log);
  EXPECT_EQ(status, 0) << out;
  std::size_t at = 0;
  const std::vector<std::string> flow = {
      "[frontier] news stream open", std::string("[frontier] news 1: ") + kFrontierNews[0],
      std::string("[frontier] news 2: ") + kFrontierNews[1], "[frontier] news stream closed"};
  for (const std::string& line : flow) {
    at = out.find(line, at);
    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << out;
  }
  EXPECT_EQ(out.find("[frontier] news 3:"), std::string::npos) << out;
  EXPECT_EQ(out.find("news offline"), std::string::npos) << "an ended stream is no error\n" << out;
  // The ticker goes on showing what arrived.
  at = out.find("[frontier] city opened");
  ASSERT_NE(at, std::string::npos) << out;
  for (const char* shown : {kFrontierNews[0], kFrontierNews[1]}) {
    at = out.find(std::string("[frontier] ticker shows: ") + shown, at);
    EXPECT_NE(at, std::string::npos) << shown << "\n" << out;
  }
  fs::remove_all(work);
}

}  // namespace
