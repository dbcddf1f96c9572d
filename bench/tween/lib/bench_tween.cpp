// Stepping 64 000 eased float tweens per frame, and making and killing them, side by side with
// Debian's tweeny stepping the same tweens and with a hand-written loop over plain structs that
// does the same arithmetic (the floor any tween library pays for). Run a Release build.
// The ratios: BM_Library_StepFloatTweensDirect / BM_PlainLoop_StepFloatTweens (both write the
// floats through a pointer), and BM_Library_StepFloatTweens (a setter function per tween) /
// BM_Tweeny_StepFloatTweens. "laned" counts the tweens the library stepped in its lanes. The
// ratios are printed after the run.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <tweeny/tweeny.h>
#include <vector>

#include "bench/support/MedianTimes.h"
#include "tween/lib/Ease.h"
#include "tween/lib/TweenManager.h"

namespace {

constexpr int kTweens = 64000;
constexpr float kFrame = 1.f / 60.f;

// Seconds per tween, shown with an SI prefix ("12n" is 12 ns).
void SetPerTween(benchmark::State& state) {
  state.counters["per_tween"] =
      benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Library_StepFloatTweens(benchmark::State& state) {
  tween::TweenManager m;
  std::vector<float> values(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    m.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 100.f + i, 2.f + (i % 7) * 0.1f)
        ->SetEase(tween::Ease::QuadOut)
        .SetLoops(-1, tween::LoopType::Yoyo);
  }
  m.Update(tween::UpdateType::Normal, kFrame, kFrame);  // start them all
  for (auto _ : state) {
    m.Update(tween::UpdateType::Normal, kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  SetPerTween(state);
  state.counters["laned"] = static_cast<double>(m.LanedCount());
}
BENCHMARK(BM_Library_StepFloatTweens)->Unit(benchmark::kMicrosecond);

// The same tweens made on the floats themselves (no getter or setter functions): the form the
// library steps with nothing but its own numbers and the value's memory.
void BM_Library_StepFloatTweensDirect(benchmark::State& state) {
  tween::TweenManager m;
  std::vector<float> values(kTweens);
  for (int i = 0; i < kTweens; ++i)
    m.To<float>(&values[i], 100.f + i, 2.f + (i % 7) * 0.1f)
        ->SetEase(tween::Ease::QuadOut)
        .SetLoops(-1, tween::LoopType::Yoyo);
  m.Update(tween::UpdateType::Normal, kFrame, kFrame);  // start them all
  for (auto _ : state) {
    m.Update(tween::UpdateType::Normal, kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  SetPerTween(state);
  state.counters["laned"] = static_cast<double>(m.LanedCount());
}
BENCHMARK(BM_Library_StepFloatTweensDirect)->Unit(benchmark::kMicrosecond);

// The peer: the same eased yoyo interpolation in a loop over plain records.
struct PlainTween {
  float start, change, duration, elapsed;
  float* out;
};

void BM_PlainLoop_StepFloatTweens(benchmark::State& state) {
  std::vector<float> values(kTweens);
  std::vector<PlainTween> tweens(kTweens);
  for (int i = 0; i < kTweens; ++i) tweens[i] = {0.f, 100.f + i, 2.f + (i % 7) * 0.1f, 0.f, &values[i]};
  for (auto _ : state) {
    for (PlainTween& t : tweens) {
      t.elapsed += kFrame;
      const int loop = static_cast<int>(t.elapsed / t.duration);
      float p = (t.elapsed - loop * t.duration) / t.duration;
      if (loop & 1) p = 1 - p;
      *t.out = t.start + t.change * tween::Evaluate(tween::Ease::QuadOut, p);
    }
    benchmark::DoNotOptimize(values.data());
  }
  SetPerTween(state);
}
BENCHMARK(BM_PlainLoop_StepFloatTweens)->Unit(benchmark::kMicrosecond);

// The peer library: the same 64 000 quadratic-out tweens, stepped one frame (16 ms) at a time and
// turned around at either end, as the yoyo loops above.
void BM_Tweeny_StepFloatTweens(benchmark::State& state) {
  std::vector<float> values(kTweens);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i)
    tweens.push_back(tweeny::from(0.f)
                         .to(100.f + i)
                         .during(static_cast<uint32_t>(2000 + (i % 7) * 100))
                         .via(tweeny::easing::quadraticOut));
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      auto& t = tweens[i];
      values[i] = t.step(16);
      if (t.progress() >= 1.f)
        t.backward();
      else if (t.progress() <= 0.f)
        t.forward();
    }
    benchmark::DoNotOptimize(values.data());
  }
  SetPerTween(state);
}
BENCHMARK(BM_Tweeny_StepFloatTweens)->Unit(benchmark::kMicrosecond);

void BM_Tweeny_CreateAndKill(benchmark::State& state) {
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(kTweens);
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) tweens.push_back(tweeny::from(0.f).to(1.f).during(1000u));
    benchmark::DoNotOptimize(tweens.data());
    tweens.clear();
  }
  SetPerTween(state);
}
BENCHMARK(BM_Tweeny_CreateAndKill)->Unit(benchmark::kMicrosecond);

void BM_Library_CreateAndKill(benchmark::State& state) {
  tween::TweenManager m;
  std::vector<float> values(kTweens);
  auto make = [&] {
    for (int i = 0; i < kTweens; ++i) {
      float* v = &values[i];
      m.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f)->SetTarget(v);
    }
  };
  make();
  m.KillAll();  // fills the pools: the loop below measures steady state
  for (auto _ : state) {
    make();
    m.KillAll();
  }
  SetPerTween(state);
}
BENCHMARK(BM_Library_CreateAndKill)->Unit(benchmark::kMicrosecond);

void BM_PlainLoop_CreateAndKill(benchmark::State& state) {
  std::vector<float> values(kTweens);
  std::vector<PlainTween> tweens;
  tweens.reserve(kTweens);
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) tweens.push_back({0.f, 1.f, 1.f, 0.f, &values[i]});
    benchmark::DoNotOptimize(tweens.data());
    tweens.clear();
  }
  SetPerTween(state);
}
BENCHMARK(BM_PlainLoop_CreateAndKill)->Unit(benchmark::kMicrosecond);

double Find(const std::map<std::string, double>& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? 0.0 : it->second;
}

void PrintRatios(const orvex_bench::MedianTimes& times) {
  struct Ratio {
    const char* what;
    const char* ours;
    const char* peer;
    const char* goal;
  };
  const Ratio ratios[] = {
      {"step, values in memory / the plain loop", "BM_Library_StepFloatTweensDirect", "BM_PlainLoop_StepFloatTweens",
       "<= 1.5x"},
      {"step, setter functions / tweeny", "BM_Library_StepFloatTweens", "BM_Tweeny_StepFloatTweens", "< 1.0x"},
      {"step, values in memory / tweeny", "BM_Library_StepFloatTweensDirect", "BM_Tweeny_StepFloatTweens", "< 1.0x"},
      {"create and kill / tweeny", "BM_Library_CreateAndKill", "BM_Tweeny_CreateAndKill", ""},
  };
  std::printf("\nRatios (time, ours over the peer's)\n");
  for (const Ratio& r : ratios) {
    const double ours = Find(times.nsPerIteration, r.ours), peer = Find(times.nsPerIteration, r.peer);
    if (ours > 0 && peer > 0)
      std::printf("  %s: %.0f us vs %.0f us, %.2fx%s%s%s\n", r.what, ours / 1e3, peer / 1e3, ours / peer,
                  *r.goal ? " (goal " : "", r.goal, *r.goal ? ")" : "");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  orvex_bench::MedianTimes times(orvex_bench::MedianTimes::Clock::Cpu);
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  PrintRatios(times);
  return 0;
}
