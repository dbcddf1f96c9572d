// Raycast and paint costs of the UI layer, and how they grow with the number of graphics.
#include <benchmark/benchmark.h>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/render/CanvasPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// The root handle is returned so that the caller holds the canvas for the whole run; events is a
// plain pointer and owns nothing.
struct Scene {
  std::shared_ptr<Node> root;
  EventSystem* events = nullptr;
};

// Both anchors and the pivot sit at the same corner of the parent, so x and y are the offset from
// that corner and the size is exactly w by h, whatever the parent's size.
RectTransform* Place(Node* n, float x, float y, float w, float h) {
  auto* rt = n->AddComponent<RectTransform>();
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_pivot({0, 0});
  rt->set_sizeDelta({w, h});
  rt->set_anchoredPosition({x, y});
  return rt;
}

// `images` images in panels of 10 over a 1280 x 720 canvas, plus `texts` labels.
Scene Build(int images, int texts) {
  Player::Reset();
  Canvas::SetScreenSize(1280, 720);
  Scene s;
  s.root = Node::Create("Canvas");
  s.root->AddComponent<RectTransform>();
  s.root->AddComponent<Canvas>();
  s.root->AddComponent<GraphicRaycaster>();
  s.events = Node::Create("EventSystem")->AddComponent<EventSystem>();
  auto tex = std::make_shared<Texture>(32, 32);
  // The largest index is 31, and 31 * 8 = 248 still fits a byte.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      tex->SetPixel(x, y, {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 128, 255});
  auto sprite = Sprite::Create(tex, {0, 0, 32, 32}, {0.5f, 0.5f});
  Node* panel = nullptr;
  for (int i = 0; i < images; ++i) {
    // True at i = 0, so panel is set before the first image uses it.
    if (i % 10 == 0) {
      auto p = Node::Create("panel", s.root.get());
      // Panels fill 20 columns, then the next row: image 250 opens panel 25, at x = 300, y = 60.
      // After 12 rows (2400 images) the positions start over.
      Place(p.get(), static_cast<float>((i / 10) % 20) * 60, static_cast<float>((i / 200) % 12) * 60, 60, 60);
      panel = p.get();
    }
    auto n = Node::Create("img", panel);
    // Each image is shifted by 3 from the one before, so the ten in a panel overlap heavily.
    Place(n.get(), static_cast<float>(i % 10) * 3, static_cast<float>(i % 10) * 3, 64, 64);
    n->AddComponent<Image>()->set_sprite(sprite);
  }
  for (int i = 0; i < texts; ++i) {
    auto n = Node::Create("label", s.root.get());
    Place(n.get(), static_cast<float>(i % 10) * 128, static_cast<float>(i / 10) * 140, 120, 30);
    auto* t = n->AddComponent<Text>();
    t->set_text("Label " + std::to_string(i));
    t->set_fontSize(18);
  }
  // Brings the canvas up to date before timing, so the first iteration does not carry the work of
  // the initial build.
  Canvas::ForceUpdateCanvases();
  return s;
}

void BM_RaycastCanvas(benchmark::State& state) {
  Scene s = Build(static_cast<int>(state.range(0)), 0);
  PointerEventData data(s.events);
  // This point lies within all ten images of the first panel (the last spans 27 to 91) and short
  // of the next panel at 60. The images under it stay ten while the total grows, so the growth
  // shows the cost of the search.
  data.position = {31, 31};
  std::vector<RaycastResult> results;
  for (auto _ : state) {
    s.events->RaycastAll(data, results);
    benchmark::DoNotOptimize(results.data());
  }
  state.SetComplexityN(state.range(0));
  Player::Reset();
}
BENCHMARK(BM_RaycastCanvas)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity(benchmark::oN);

void BM_PaintScreen(benchmark::State& state) {
  Scene s = Build(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    PixelBuffer image = CanvasPainter::PaintScreen();
    benchmark::DoNotOptimize(image.pixels().data());
  }
  state.SetComplexityN(state.range(0));
  Player::Reset();
}
// The labels stay at 50 while the images double, so the difference between rows comes from the
// images.
BENCHMARK(BM_PaintScreen)
    ->Args({50, 50})
    ->Args({100, 50})
    ->Args({200, 50})
    ->Args({400, 50})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
