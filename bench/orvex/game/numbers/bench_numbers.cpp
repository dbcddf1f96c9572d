// Floating numbers: one ShowNumber once warm, and the whole frame with 10^2, 10^3 and 10^4 numbers
// on screen (1, 10 and 100 batched instances, tweens included), beside what a user would write
// without them: one UI Text per number, placed from its world point and faded by two tweens.
// Compare ns_per_number of BM_NumbersFrame/1000 with BM_TextPerNumberFrame/1000.
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CountNew.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/Renderer.h"
#include "engine/media/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "orvex/game/numbers/ScreenNumberManager.h"
#include "tests/orvex/game/numbers/Glyphs.h"
#include "tween/lib/TweenManager.h"

namespace {

constexpr float kDt = 1.0f / 60;
const char* const kTexts[] = {"-125", "a30", "999", "-7", "1024", "-36", "a5", "88"};

struct World {
  std::shared_ptr<engine::Node> camera, managerNode;
  ScreenNumberManager* manager = nullptr;
};

World Build() {
  engine::Player::Reset();
  engine::Screen::SetResolution(1280, 720);
  World w;
  w.camera = engine::Node::Create("camera");
  w.camera->set_tag("MainCamera");
  w.camera->transform()->set_position({0, 10, -20});
  w.camera->AddComponent<engine::Camera>();
  w.managerNode = engine::Node::Create("numbers");
  w.manager = w.managerNode->AddComponent<ScreenNumberManager>();
  auto sheet = numbers_test::GlyphSheet();
  auto templ = engine::Node::Create("number");
  templ->SetActive(false);
  templ->transform()->SetParent(w.managerNode->transform(), false);
  templ->AddComponent<engine::MeshFilter>();
  auto material = std::make_shared<engine::Material>("Orvex/ScreenNumber");
  material->set_mainTexture(sheet);
  templ->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(material);
  auto* sn = templ->AddComponent<ScreenNumber>();
  sn->m_Sprites = numbers_test::GlyphSprites(sheet);
  w.manager->m_Template.set(sn);
  return w;
}

void ShowMany(ScreenNumberManager& m, int count) {
  for (int i = 0; i < count; ++i)
    m.ShowNumber(kTexts[i % 8], static_cast<float>(i % 40) - 20, 0, static_cast<float>(i / 40 % 40));
}

// One number shown into a warm instance; the slots are freed outside the timing when they run out.
void BM_ShowNumber(benchmark::State& state) {
  World w = Build();
  ShowMany(*w.manager, 300);  // makes three instances and fills the pools
  w.manager->Clear();
  engine::Player::Step(kDt);
  ScreenNumber* sn = w.manager->m_ScreenNumbers[0].get();
  // Warm the free-slot path of this one instance and the tween pools.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 100; ++i) sn->ShowNumber(kTexts[i % 8], 0, 0, 0);
    sn->Clear();
  }
  std::size_t allocations = 0, shown = 0;
  int i = 0;
  for (auto _ : state) {
    if (sn->freeCount() == 0) {
      state.PauseTiming();
      sn->Clear();
      state.ResumeTiming();
    }
    const std::size_t before = bench::AllocationCount();
    benchmark::DoNotOptimize(sn->ShowNumber(kTexts[i++ % 8], 1, 2, 3));
    allocations += bench::AllocationCount() - before;
    ++shown;
  }
  state.counters["allocs_per_show"] = static_cast<double>(allocations) / static_cast<double>(shown);
  sn->Clear();
}
BENCHMARK(BM_ShowNumber);

// The frame with N numbers on screen: every late-update step, the tweens and the rest of the loop.
// Numbers are shown again outside the timing before they expire.
void BM_NumbersFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w = Build();
  ShowMany(*w.manager, n);
  int frames = 0;
  std::size_t steadyAllocations = 0;
  for (auto _ : state) {
    if (++frames % 80 == 0) {  // 1.33 s: before the first numbers end
      state.PauseTiming();
      w.manager->Clear();
      ShowMany(*w.manager, n);
      state.ResumeTiming();
    }
    const std::size_t a = bench::AllocationCount();
    engine::Player::Step(kDt);
    steadyAllocations += bench::AllocationCount() - a;
  }
  int active = 0;
  for (const auto& instance : w.manager->m_ScreenNumbers)
    if (auto* sn = instance.get(); sn && sn->node()->activeSelf()) ++active;
  state.counters["ns_per_number"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["meshes"] = active;
  state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocations) / static_cast<double>(frames);
  state.counters["laned"] = static_cast<double>(tween::TweenManager::Instance().LanedCount());
}
BENCHMARK(BM_NumbersFrame)->Arg(100)->Arg(1000)->Arg(10000);

// The frame loop with the camera and an idle manager only: the floor under both forms above.
void BM_EmptyFrame(benchmark::State& state) {
  World w = Build();
  engine::Player::StepFrames(10, kDt);
  std::size_t allocations = 0, frames = 0;
  for (auto _ : state) {
    const std::size_t a = bench::AllocationCount();
    engine::Player::Step(kDt);
    allocations += bench::AllocationCount() - a;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_EmptyFrame);

// The peer: a UI Text per number on an overlay canvas, its y tween placing it on screen from
// the world point each frame and its alpha tween fading it in.
void BM_TextPerNumberFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Player::Reset();
  engine::Screen::SetResolution(1280, 720);
  engine::Canvas::SetScreenSize(1280, 720);
  auto camera = engine::Node::Create("camera");
  camera->set_tag("MainCamera");
  camera->transform()->set_position({0, 10, -20});
  auto* cam = camera->AddComponent<engine::Camera>();
  auto canvas = engine::Node::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  struct Label {
    engine::RectTransform* rect;
    engine::Text* text;
    engine::Vector3 world;
  };
  std::vector<Label> labels;
  for (int i = 0; i < n; ++i) {
    auto node = engine::Node::Create("label");
    auto* rt = node->AddComponent<engine::RectTransform>();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_sizeDelta({80, 30});
    node->transform()->SetParent(canvas->transform(), false);
    auto* text = node->AddComponent<engine::Text>();
    text->set_text(kTexts[i % 8]);
    text->set_fontSize(20);
    labels.push_back({rt, text, {static_cast<float>(i % 40) - 20, 0, static_cast<float>(i / 40 % 40)}});
  }
  auto& tweens = tween::TweenManager::Instance();
  auto start = [&] {
    tweens.KillAll();
    for (auto& l : labels) {
      Label* label = &l;
      label->world.y = 0;
      tweens
          .To<float>([label] { return label->world.y; },
                     [label, cam](float y) {
                       label->world.y = y;
                       const engine::Vector3 s = cam->WorldToScreenPoint(label->world);
                       label->rect->set_anchoredPosition({s.x, s.y});
                     },
                     1.5f, 1.5f)
          ->SetEase(tween::Ease::CubicOut);
      tweens
          .To<float>([label] { return label->text->color().a; },
                     [label](float a) {
                       engine::Color c = label->text->color();
                       c.a = a;
                       label->text->set_color(c);
                     },
                     1.0f, 0.5f)
          ->SetEase(tween::Ease::ExpoOut);
    }
  };
  start();
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 80 == 0) {
      state.PauseTiming();
      start();
      state.ResumeTiming();
    }
    engine::Player::Step(kDt);
  }
  state.counters["ns_per_number"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  tweens.KillAll();
}
BENCHMARK(BM_TextPerNumberFrame)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
