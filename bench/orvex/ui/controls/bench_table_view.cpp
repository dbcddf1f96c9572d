// Controls benchmarks, side by side in one run:
//  TableFrame/N      one frame of a vertical list scrolling at a steady speed (rows of 100 in a
//                    view of 1 000, one Fixed template): the table's update, the integration
//                    step, the position hook, the range, recycling and placement at the edges.
//                    Counter allocs_per_frame counts operator new calls (0 once pooled).
//  ImGuiClipper/N    the same list through Dear ImGui's ImGuiListClipper on a headless context.
//  ScrollerStep/*    one integration step in free movement and in spring-back;
//  InlineStep/*      the same decay and spring written inline on two floats (the floor).
//  Relayout/*        a relayout of 100 000 items, per item: Fixed (cache hits) and CalcEvery with
//                    an onCellInit listener.
#include <benchmark/benchmark.h>
#include <cmath>
#include <imgui.h>

#include "bench/support/CountNew.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "orvex/ui/controls/UITableView.h"

namespace {

using engine::Node;
using engine::RectTransform;
using Orvex::UIScroller;
using Orvex::UITableView;
using Orvex::UITableViewCell;
using Orvex::Value;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kView = 1000;
constexpr float kRow = 100;

// Both anchors sit at the same corner, so sizeDelta is the full size and not an addition to a
// stretched parent; with the pivot there too, x and y place that corner.
RectTransform* Place(Node* n, float x, float y, float w, float h) {
  auto* rt = n->AddComponent<RectTransform>();
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_pivot({0, 0});
  rt->set_sizeDelta({w, h});
  rt->set_anchoredPosition({x, y});
  return rt;
}

struct TableWorld {
  std::shared_ptr<Node> canvas;
  std::shared_ptr<Node> tableNode;
  UITableView* table = nullptr;

  // Builds a canvas, a table and one row template, then runs frames until the rows are laid out.
  // The caller gets a table that has already been stepped with its data.
  TableWorld(int items, UITableViewCell::Mode mode = UITableViewCell::Mode::Fixed, bool listener = false) {
    engine::Player::Reset();
    canvas = Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    tableNode = Node::Create("Table", canvas.get());
    // Inactive while it is assembled, so that the table becomes active only with its size, cell
    // template and listener in place.
    tableNode->SetActive(false);
    Place(tableNode.get(), 0, 0, 300, kView);
    table = tableNode->AddComponent<UITableView>();
    auto cellNode = Node::Create("row", tableNode.get());
    auto* rt = cellNode->AddComponent<RectTransform>();
    rt->set_anchorMin({0, 1});
    rt->set_anchorMax({0, 1});
    rt->set_pivot({0, 1});
    rt->set_sizeDelta({300, kRow});
    auto* cell = cellNode->AddComponent<UITableViewCell>();
    cell->identifier = "row";
    cell->mode = mode;
    table->m_CellList.emplace_back(cell);
    // The body is empty on purpose: what is measured is the cost of raising the event for a cell,
    // not the work of a handler.
    if (listener) table->onCellInit().Add([](UITableView*, UITableViewCell*, const Value&) {});
    tableNode->SetActive(true);
    engine::Player::Step(kDt);
    for (int i = 0; i < items; ++i) table->AddData(Value(i));
    engine::Player::Step(kDt);
    engine::Player::Step(kDt);
  }
  // The body runs before the shared_ptr members are released. Resetting here and in the
  // constructor keeps one benchmark's nodes out of the next one's frames.
  ~TableWorld() { engine::Player::Reset(); }
};

void TableFrame(benchmark::State& state) {
  TableWorld w(static_cast<int>(state.range(0)));
  UITableView* t = w.table;
  float speed = 600;  // six rows a second
  auto frame = [&] {
    // The list turns round 2000 units, two view heights, before either end, so the spring at the
    // edges stays out of the timing. Even the shortest list, 1000 rows or 100 000 units, leaves a
    // long run between the turning points.
    const float p = t->scrollPosition();
    if (p > t->maxScrollPosition() - 2000) speed = -600;
    if (p < 2000) speed = 600;
    engine::Time::BeginFrame(kDt);
    // Set anew each frame because the integration step decays the velocity; otherwise the list
    // would slow to a stop. BeginFrame has to come first, as it supplies the delta time, and
    // calling the table's own methods instead of Player::Step leaves the rest of the engine out.
    t->set_velocity(speed);
    t->Update();
    t->LateUpdate();
  };
  // At 600 / 60 = 10 units a frame at most, these frames cover up to 20 000 units, or 200 rows.
  for (int i = 0; i < 2000; ++i) frame();  // past the pool's warm-up
  // Taken after the warm-up, so allocations made while the pool fills do not count towards
  // allocs_per_frame.
  const long before = static_cast<long>(bench::AllocationCount());
  long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(static_cast<long>(bench::AllocationCount()) - before) / static_cast<double>(frames);
  state.counters["shown"] = static_cast<double>(t->activeCells().size());
}
BENCHMARK(TableFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);

void ImGuiClipper(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(300, kView);
  // A null name turns off reading and writing ImGui's settings file.
  io.IniFilename = nullptr;
  unsigned char* pixels = nullptr;
  int tw = 0, th = 0;
  // NewFrame expects a built font atlas, and there is no renderer backend here to build it. The
  // pixels themselves are not used.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &tw, &th);
  // Without padding and spacing the rows lie exactly kRow apart, which is the height given to the
  // clipper and the one behind max.
  ImGui::GetStyle().WindowPadding = ImVec2(0, 0);
  ImGui::GetStyle().ItemSpacing = ImVec2(0, 0);
  float scroll = 0, speed = 600;
  const float max = items * kRow - kView;
  long shown = 0;
  auto frame = [&] {
    if (scroll > max - 2000) speed = -600;
    if (scroll < 2000) speed = 600;
    // Moves by the full 10 units a frame with no decay, turning at the same distance from the ends
    // as TableFrame.
    scroll += speed * kDt;
    io.DeltaTime = kDt;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(300, kView));
    ImGui::Begin("list", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    // ImGui applies the new scroll at the next Begin, so the visible range trails by one frame; at
    // a steady speed the work per frame is the same.
    ImGui::SetScrollY(scroll);
    ImGuiListClipper clipper;
    // Passing the row height spares the clipper its step of measuring the first row.
    clipper.Begin(items, kRow);
    shown = 0;
    while (clipper.Step())
      for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
        ImGui::Dummy(ImVec2(300, kRow));
        ++shown;
      }
    ImGui::End();
    // The frame ends without Render, so the building of draw data is not in the time.
    ImGui::EndFrame();
  };
  for (int i = 0; i < 200; ++i) frame();
  const long before = static_cast<long>(bench::AllocationCount());
  long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(static_cast<long>(bench::AllocationCount()) - before) / static_cast<double>(frames);
  state.counters["shown"] = static_cast<double>(shown);
  ImGui::DestroyContext();
}
BENCHMARK(ImGuiClipper)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);

struct ScrollerWorld {
  std::shared_ptr<Node> canvas;
  std::shared_ptr<Node> view;
  UIScroller* scroller = nullptr;
  RectTransform* content = nullptr;
  ScrollerWorld() {
    engine::Player::Reset();
    canvas = Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    view = Node::Create("View", canvas.get());
    view->SetActive(false);
    Place(view.get(), 0, 0, 300, 500);
    scroller = view->AddComponent<UIScroller>();
    auto c = Node::Create("Content", view.get());
    content = c->AddComponent<RectTransform>();
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    content->set_pivot({0, 1});
    content->set_sizeDelta({0, 1e6f});
    // Half of the content's height of 1e6, so the free-movement benchmark starts far from both
    // edges.
    content->set_anchoredPosition({0, 5e5f});
    scroller->set_content(content);
    view->SetActive(true);
    engine::Player::Step(kDt);
    // Sets the delta time once; the scroller benchmarks then call LateUpdate repeatedly without a
    // new frame, so each step uses the same kDt.
    engine::Time::BeginFrame(kDt);
  }
  ~ScrollerWorld() { engine::Player::Reset(); }
};

// The velocity is replaced before each step, so it never decays to rest. One step moves at most
// 1000 / 60, about 16.7 units, and the next one goes back.
void ScrollerStepFree(benchmark::State& state) {
  ScrollerWorld w;
  float sign = 1;
  for (auto _ : state) {
    w.scroller->set_velocity(1000 * sign);  // back and forth: the content stays far from the edges
    sign = -sign;
    w.scroller->LateUpdate();
  }
}
BENCHMARK(ScrollerStepFree);

void ScrollerStepSpring(benchmark::State& state) {
  ScrollerWorld w;
  w.content->set_sizeDelta({0, 1000});
  w.content->set_anchoredPosition({0, -150});
  long resets = 0, steps = 0;
  for (auto _ : state) {
    // The spring closes in on 0 ever more slowly, so being within 0.01 counts as arrived.
    // Stretching again at that point keeps nearly all steps in the spring branch.
    if (w.content->anchoredPosition().y > -0.01f) {
      w.content->set_anchoredPosition({0, -150});  // stretched past the top again
      ++resets;
    }
    w.scroller->LateUpdate();
    ++steps;
  }
  // The initial stretch is not counted as a reset, so a short run can end with none; the counter
  // is then 0 instead of a division by zero.
  state.counters["steps_per_reset"] = resets ? static_cast<double>(steps) / static_cast<double>(resets) : 0;
}
BENCHMARK(ScrollerStepSpring);

void InlineStepFree(benchmark::State& state) {
  float position[2] = {0, 5e5f}, velocity[2] = {0, 0};
  float sign = 1;
  for (auto _ : state) {
    velocity[1] = 1000 * sign;
    sign = -sign;
    for (int a = 0; a < 2; ++a) {
      // 0.135 to the power 1/60 is about 0.967, so 1000 becomes 967 and the position moves about
      // 16.1. The other axis stays at 0 but still pays for its pow.
      velocity[a] *= std::pow(0.135f, kDt);
      if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
      position[a] += velocity[a] * kDt;
    }
    benchmark::DoNotOptimize(position);
  }
}
BENCHMARK(InlineStepFree);

void InlineStepSpring(benchmark::State& state) {
  float position[2] = {0, -150}, velocity[2] = {0, 0};
  for (auto _ : state) {
    if (velocity[1] == 0 && position[1] >= 0) position[1] = -150;
    for (int a = 0; a < 2; ++a) {
      const float offset = -position[a];
      // The first axis rests at 0 and is skipped, so only the second costs a SmoothDamp. Its
      // target is always 0: -150 plus the offset 150.
      if (offset == 0) continue;
      position[a] = UIScroller::SmoothDamp(position[a], position[a] + offset, velocity[a], 0.1f, kDt);
    }
    benchmark::DoNotOptimize(position);
  }
}
BENCHMARK(InlineStepSpring);

void Relayout(benchmark::State& state, UITableViewCell::Mode mode, bool listener) {
  const int items = 100000;
  TableWorld w(items, mode, listener);
  float height = kView;
  for (auto _ : state) {
    // Alternates between 1000 and 1001, so each Update finds a size different from the last. Both
    // values are exact in a float, which makes the equality test reliable.
    height = height == kView ? kView + 1 : kView;  // a new view size re-measures every item
    w.table->viewRect()->set_sizeDelta({300, height});
    w.table->Update();
  }
  state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK_CAPTURE(Relayout, Fixed, UITableViewCell::Mode::Fixed, false)->Unit(benchmark::kMillisecond);
// The listener is switched on only for this variant, so its time includes raising onCellInit.
BENCHMARK_CAPTURE(Relayout, CalcEvery, UITableViewCell::Mode::CalcEvery, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
