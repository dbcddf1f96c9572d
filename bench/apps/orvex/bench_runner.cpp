// Whole-process start-up of the runner: `orvex run examples/hello` from spawn until the log line
// "lua completed.". Each iteration starts a fresh process; the time is wall-clock time measured
// here. The goal is 50 ms or less.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

#ifdef ORVEX_RUNNER_BINARY
constexpr const char* kRunner = ORVEX_RUNNER_BINARY;
constexpr const char* kGame = ORVEX_HELLO_DIR;
#else
constexpr const char* kRunner = "";
constexpr const char* kGame = "";
#endif

constexpr const char* kCompleted = "lua completed.";

// Mean start-up over the measured runs, for the summary line.
double g_TotalSeconds = 0;
int g_Runs = 0;

struct StartUp {
  bool completed = false;
  double seconds = 0;
  std::string output;  // what the runner printed, for the error message when it did not complete
};

// Spawns the runner with its output on a pipe and reads until the completion line or the end.
StartUp Start(const std::string& dataDir) {
  StartUp result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  std::vector<std::string> args = {kRunner, "run", kGame, "--data", dataDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, kRunner, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    result.output = "posix_spawn failed";
    return result;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(n));
    if (result.output.find(kCompleted) != std::string::npos) {
      result.completed = true;
      result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
  }
  close(fds[0]);
  // The rest of the run (the remaining frames) is not part of start-up.
  if (result.completed) kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return result;
}

void BM_RunnerStartUp(benchmark::State& state) {
  if (kRunner[0] == '\0' || !std::filesystem::exists(kRunner)) {
    state.SkipWithError("the orvex runner is not built (configure with the apps and build target orvex)");
    return;
  }
  char dataTemplate[] = "/tmp/bench_runner_data_XXXXXX";
  if (!mkdtemp(dataTemplate)) {
    state.SkipWithError("cannot make a data folder under /tmp");
    return;
  }
  const std::string dataDir = dataTemplate;
  Start(dataDir);  // first run: page cache and a fresh data folder
  for (auto _ : state) {
    StartUp s = Start(dataDir);
    if (!s.completed) {
      const std::string tail = s.output.size() > 400 ? s.output.substr(s.output.size() - 400) : s.output;
      state.SkipWithError(("the runner ended without \"lua completed.\": " + tail).c_str());
      break;
    }
    state.SetIterationTime(s.seconds);
    g_TotalSeconds += s.seconds;
    ++g_Runs;
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_RunnerStartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (kRunner[0] == '\0' || !std::filesystem::exists(kRunner))
    std::printf("bench_runner: skipped, the orvex runner binary is missing (%s)\n",
                kRunner[0] ? kRunner : "not part of this build");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_Runs > 0) {
    const double ms = g_TotalSeconds / g_Runs * 1e3;
    std::printf("\nRunner start-up to \"lua completed.\": %.1f ms mean over %d runs, %.2fx of the 50 ms goal\n", ms,
                g_Runs, ms / 50.0);
  }
  return 0;
}
