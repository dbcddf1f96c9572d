// The scene-anchored UI's per-frame step (placement through the main camera, the sort and the
// sibling walk) at 10, 100 and 1000 elements, in ns per element: still targets (the order holds,
// the walk moves nothing) and moving targets (every element changes place and the order changes
// every frame). Allocations per step are reported too.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

#include "bench/support/CountNew.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "engine/ui/RectTransform.h"
#include "orvex/game/anchored/SceneUI.h"

namespace {

struct World {
  std::shared_ptr<engine::Node> camera, canvas;
  std::vector<std::shared_ptr<engine::Node>> units;
  SceneUIManager* manager = nullptr;

  explicit World(int count) {
    engine::Player::Reset();
    engine::Screen::SetResolution(1280, 720);
    camera = engine::Node::Create("Main Camera");
    camera->set_tag(engine::Camera::kMainCameraTag);
    camera->AddComponent<engine::Camera>();
    canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>()->set_sizeDelta(engine::Vector2(1280, 720));
    manager = canvas->AddComponent<SceneUIManager>();
    for (int i = 0; i < count; ++i) {
      auto unit = engine::Node::Create("Unit");
      unit->transform()->set_position(Place(i, 0));
      units.push_back(unit);
      auto plate = engine::Node::Create("Plate");
      plate->AddComponent<engine::RectTransform>()->set_sizeDelta(engine::Vector2(60, 8));
      auto* ui = plate->AddComponent<SceneUI>();
      ui->Set(unit->transform(), 0, 1.5f, 0, i % 3);
      manager->AddUI(ui);
    }
    engine::Player::Step(1.0f / 60);
  }
  ~World() { engine::Player::Reset(); }

  // Units spread over the view; with a phase their heights change, so the order changes.
  static engine::Vector3 Place(int i, float phase) {
    const float x = static_cast<float>(i % 40) - 20.0f;
    const float z = 30.0f + static_cast<float>(i / 40);
    return {x, std::sin(phase + static_cast<float>(i) * 0.37f) * 3.0f, z};
  }
};

void Report(benchmark::State& state, std::size_t allocations) {
  const double n = static_cast<double>(state.range(0));
  state.counters["ns_per_element"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_AnchoredStep_Still(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) w.manager->Step();
  Report(state, bench::AllocationCount() - before);
}

void BM_AnchoredStep_Moving(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  float phase = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    phase += 0.5f;
    for (std::size_t i = 0; i < w.units.size(); ++i)
      w.units[i]->transform()->set_position(World::Place(static_cast<int>(i), phase));
    const std::size_t before = bench::AllocationCount();
    state.ResumeTiming();
    w.manager->Step();
    allocations += bench::AllocationCount() - before;
  }
  Report(state, allocations);
}

BENCHMARK(BM_AnchoredStep_Still)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_AnchoredStep_Moving)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
