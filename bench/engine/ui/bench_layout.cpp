// The layout phase of the canvas update: a grid of N children laid out (cost per child, and how it
// grows with N), beside a hand-written loop placing the same rects directly (the floor any layout
// pays for moving rects), and an update on a frame where nothing changed (no layout work at all).
#include <benchmark/benchmark.h>

#include "bench/support/CountNew.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

// Counts the size queries the layout pass makes, so the unchanged frame can show it made none.
class CountingElement : public LayoutElement {
  ENGINE_OBJECT(CountingElement, LayoutElement, "bench.CountingElement")
 public:
  void CalculateLayoutInputHorizontal() override { ++calls; }
  static void Describe(Descriptor<CountingElement>&) {}
  static inline long calls = 0;
};
ENGINE_OBJECT_DEFINE(CountingElement)

struct Grid {
  std::shared_ptr<Node> canvas;
  GridLayoutGroup* group = nullptr;
  std::vector<RectTransform*> cells;
};

// A 1280-wide grid of 40 x 30 cells (28 per row) with `count` image children.
Grid Build(int count) {
  Player::Reset();
  Canvas::SetScreenSize(1280, 720);
  Grid g;
  g.canvas = Node::Create("Canvas");
  g.canvas->AddComponent<RectTransform>();
  g.canvas->AddComponent<Canvas>();
  auto gridNode = Node::Create("Grid", g.canvas.get());
  auto* rt = gridNode->AddComponent<RectTransform>();
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  rt->set_sizeDelta({0, 0});
  g.group = gridNode->AddComponent<GridLayoutGroup>();
  g.group->set_cellSize({40, 30});
  g.group->set_spacing({5, 5});
  for (int i = 0; i < count; ++i) {
    auto cell = Node::Create("Cell", gridNode.get());
    g.cells.push_back(cell->AddComponent<RectTransform>());
    cell->AddComponent<Image>();
    if (i == 0) cell->AddComponent<CountingElement>();
  }
  CanvasUpdateRegistry::instance().PerformUpdate();
  return g;
}

void BM_GridLayout(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Grid g = Build(n);
  float spacing = 5;
  for (auto _ : state) {
    // A changed spacing moves every cell: the whole grid is laid out again.
    spacing = spacing == 5 ? 6 : 5;
    g.group->set_spacing({spacing, spacing});
    CanvasUpdateRegistry::instance().PerformUpdate();
  }
  state.SetComplexityN(n);
  state.counters["per_child"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Player::Reset();
}
BENCHMARK(BM_GridLayout)->RangeMultiplier(2)->Range(250, 4000)->Complexity(benchmark::oN);

// The peer: the same cells moved to the same places by a plain loop, without the layout pass
// (the graphics are rebuilt in both, by the same update).
void BM_PlaceCellsByHand(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Grid g = Build(n);
  g.group->set_enabled(false);
  float spacing = 5;
  for (auto _ : state) {
    spacing = spacing == 5 ? 6 : 5;
    for (int i = 0; i < n; ++i) {
      RectTransform* c = g.cells[static_cast<std::size_t>(i)];
      const int x = i % 28, y = i / 28;
      c->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, static_cast<float>(x) * (40 + spacing), 40);
      c->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, static_cast<float>(y) * (30 + spacing), 30);
    }
    CanvasUpdateRegistry::instance().PerformUpdate();
  }
  state.SetComplexityN(n);
  state.counters["per_child"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Player::Reset();
}
BENCHMARK(BM_PlaceCellsByHand)->RangeMultiplier(2)->Range(250, 4000)->Complexity(benchmark::oN);

// Nothing changed since the last update: no element is asked for its sizes, nothing allocates.
void BM_UnchangedFrame(benchmark::State& state) {
  Grid g = Build(static_cast<int>(state.range(0)));
  const long callsBefore = CountingElement::calls;
  const std::size_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) CanvasUpdateRegistry::instance().PerformUpdate();
  state.counters["layout_queries"] =
      benchmark::Counter(static_cast<double>(CountingElement::calls - callsBefore), benchmark::Counter::kAvgIterations);
  state.counters["allocations"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore),
                                                     benchmark::Counter::kAvgIterations);
  Player::Reset();
}
BENCHMARK(BM_UnchangedFrame)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
