// The scheduler side by side with libuv's timer heap: schedule-then-remove of a delayed task, the
// per-frame step over many idle timed tasks, per-frame tasks stepped, and heap allocations per
// schedule once the pools are warm. The ratios are printed after the run.
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <uv.h>
#include <vector>

#include "bench/support/CountNew.h"
#include "bench/support/MedianTimes.h"
#include "orvex/scheduler/Scheduler.h"

namespace {

using Orvex::Action;
using Orvex::Scheduler;

// The scheduler reads due times from the engine's clocks, stamped once per frame, as libuv reads
// its loop's time; the benchmark steps with times of its own.
float g_Now = 0;

void ResetScheduler() {
  Scheduler::SetClocks(nullptr, nullptr);
  Scheduler::RemoveAll();
  g_Now = 0;
}

std::vector<Action> MakeActions(std::size_t n) {
  std::vector<Action> actions;
  actions.reserve(n);
  for (std::size_t i = 0; i < n; ++i) actions.emplace_back([] {});
  return actions;
}

// Times and counters of each finished benchmark, by name, for the ratios at the end.
orvex_bench::MedianTimes g_Times(orvex_bench::MedianTimes::Clock::Real);

// The argument is the number of tasks already waiting, so the pair also works on a populated heap
// as in a running game.
void BM_Orvex_ScheduleRemove(benchmark::State& state) {
  ResetScheduler();
  const auto kResident = static_cast<int>(state.range(0));
  auto resident = MakeActions(kResident);
  for (int i = 0; i < kResident; ++i) Scheduler::Timeout(resident[i], 100.0f + static_cast<float>(i));
  Action action([] {});
  // Warm the pools and the map nodes.
  int32_t id = Scheduler::Timeout(action, 5.0f);
  Scheduler::Remove(id);
  for (auto _ : state) {
    id = Scheduler::Timeout(action, 5.0f);
    benchmark::DoNotOptimize(id);
    Scheduler::Remove(id);
  }
  ResetScheduler();
}
BENCHMARK(BM_Orvex_ScheduleRemove)->Arg(0)->Arg(1000);

void NoTimer(uv_timer_t*) {}

void BM_Libuv_StartStop(benchmark::State& state) {
  uv_loop_t loop;
  uv_loop_init(&loop);
  const auto kResident = static_cast<int>(state.range(0));
  std::vector<uv_timer_t> resident(kResident);
  for (int i = 0; i < kResident; ++i) {
    uv_timer_init(&loop, &resident[i]);
    uv_timer_start(&resident[i], &NoTimer, 100000 + static_cast<uint64_t>(i), 0);
  }
  uv_timer_t timer;
  uv_timer_init(&loop, &timer);
  for (auto _ : state) {
    uv_timer_start(&timer, &NoTimer, 5000, 0);
    benchmark::DoNotOptimize(&timer);
    uv_timer_stop(&timer);
  }
  for (auto& t : resident) uv_close(reinterpret_cast<uv_handle_t*>(&t), nullptr);
  uv_close(reinterpret_cast<uv_handle_t*>(&timer), nullptr);
  uv_run(&loop, UV_RUN_DEFAULT);
  uv_loop_close(&loop);
}
BENCHMARK(BM_Libuv_StartStop)->Arg(0)->Arg(1000);

// Allocations of one schedule-then-remove pair with warm pools; the goal is none.
void BM_Orvex_ScheduleAllocations(benchmark::State& state) {
  ResetScheduler();
  auto actions = MakeActions(64);
  // Warm: every action scheduled and removed once, on every form the pair uses.
  for (auto& a : actions) {
    int32_t id = Scheduler::Timeout(a, 5.0f);
    Scheduler::Remove(id);
    id = Scheduler::Interval(a, 1.0f, true);
    Scheduler::Remove(id);
    id = Scheduler::Update(a);
    Scheduler::Remove(id);
  }
  Scheduler::Step(g_Now, g_Now);
  {
    // The counter must see allocations at all, or its zero below would mean nothing.
    const long long before = static_cast<long long>(bench::AllocationCount());
    Action fresh([] {});
    benchmark::DoNotOptimize(fresh);
    if (static_cast<long long>(bench::AllocationCount()) == before) {
      state.SkipWithError("the allocation counter is not in effect");
      return;
    }
  }
  long long allocations = 0;
  long long schedules = 0;
  for (auto _ : state) {
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto& a : actions) {
      int32_t id = Scheduler::Timeout(a, 5.0f);
      Scheduler::Remove(id);
      id = Scheduler::Interval(a, 1.0f, true);
      Scheduler::Remove(id);
      id = Scheduler::Update(a);
      Scheduler::Remove(id);
    }
    // Removed per-frame tasks go back to the pool in the next step.
    Scheduler::Step(g_Now, g_Now);
    allocations += static_cast<long long>(bench::AllocationCount()) - before;
    schedules += 3 * static_cast<long long>(actions.size());
  }
  state.counters["allocs_per_schedule"] =
      schedules ? static_cast<double>(allocations) / static_cast<double>(schedules) : 0.0;
  ResetScheduler();
}
BENCHMARK(BM_Orvex_ScheduleAllocations);

// One frame with N timed tasks none of which is due.
void BM_Orvex_StepIdle(benchmark::State& state) {
  ResetScheduler();
  const auto n = static_cast<std::size_t>(state.range(0));
  auto actions = MakeActions(n);
  for (std::size_t i = 0; i < n; ++i) {
    Scheduler::Timeout(actions[i], 1000.0f + static_cast<float>(i % 1000));
    if (i % 2) Scheduler::Interval(actions[i], 0.5f, 0, 2000.0f, true);
  }
  float t = 0;
  for (auto _ : state) {
    t += 1e-6f;
    Scheduler::Step(t, t);
  }
  ResetScheduler();
}
BENCHMARK(BM_Orvex_StepIdle)->Arg(100)->Arg(10000)->Arg(1000000);

// One frame running N per-frame tasks.
void BM_Orvex_StepPerFrame(benchmark::State& state) {
  ResetScheduler();
  const auto n = static_cast<std::size_t>(state.range(0));
  long long runs = 0;
  std::vector<Action> actions;
  actions.reserve(n);
  for (std::size_t i = 0; i < n; ++i) actions.emplace_back([&runs] { ++runs; });
  for (auto& a : actions) Scheduler::Update(a);
  for (auto _ : state) Scheduler::Step(0, 0);
  if (runs != static_cast<long long>(n) * static_cast<long long>(state.iterations()))
    state.SkipWithError("not every per-frame task ran once per step");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  ResetScheduler();
}
BENCHMARK(BM_Orvex_StepPerFrame)->Arg(100000)->Unit(benchmark::kMicrosecond);

double Find(const std::map<std::string, double>& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? 0.0 : it->second;
}

void PrintRatios() {
  std::printf("\nRatios\n");
  for (const char* resident : {"0", "1000"}) {
    const double ours = Find(g_Times.nsPerIteration, std::string("BM_Orvex_ScheduleRemove/") + resident);
    const double uv = Find(g_Times.nsPerIteration, std::string("BM_Libuv_StartStop/") + resident);
    if (ours > 0 && uv > 0)
      std::printf(
          "  schedule+remove with %s waiting: ours %.1f ns, libuv start+stop %.1f ns, ratio %.2fx "
          "(goal <= 1.0x)\n",
          resident, ours, uv, ours / uv);
  }
  const double small = Find(g_Times.nsPerIteration, "BM_Orvex_StepIdle/100");
  const double mid = Find(g_Times.nsPerIteration, "BM_Orvex_StepIdle/10000");
  const double large = Find(g_Times.nsPerIteration, "BM_Orvex_StepIdle/1000000");
  if (small > 0 && large > 0)
    std::printf("  idle step: 10^2 %.1f ns, 10^4 %.1f ns, 10^6 %.1f ns, 10^6 / 10^2 = %.2fx (goal <= 1.2x)\n", small,
                mid, large, large / small);
  const double frame = Find(g_Times.nsPerIteration, "BM_Orvex_StepPerFrame/100000");
  if (frame > 0) std::printf("  per-frame step of 10^5 tasks: %.2f ns per task\n", frame / 1e5);
  std::printf("  allocations per schedule with warm pools: %.3f (goal 0)\n",
              Find(g_Times.counters, "BM_Orvex_ScheduleAllocations/allocs_per_schedule"));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&g_Times);
  benchmark::Shutdown();
  PrintRatios();
  return 0;
}
