// Floating numbers: one ShowNumber once warm, and the whole frame with 10^2, 10^3 and 10^4 numbers
// on screen (1, 10 and 100 batched instances, tweens included), beside what a user would write
// without them: one UI Text per number, placed from its world point and faded by two tweens.
// Compare ns_per_number of BM_NumbersFrame/1000 with BM_TextPerNumberFrame/1000.
//
// Each frame holds the CPU work a device does for its form, no more:
//  - the numbers: the frame loop, the rise and fade tweens, every instance's per-slot projection
//    and its "_NumVars" hand-over to the material. Their mesh is written once per number when it
//    is shown (outside the frames timed here) and never rebuilt: the shader places the slots, so a
//    device has no geometry to build for them in a frame.
//  - the texts: the frame loop, two tweens per text (the y tween projects the world point and
//    moves the text's rect; the alpha tween fades it in from 0 over its first 0.5 s, as the
//    numbers' weight does), the engine's canvas update (layout and graphic rebuilds of the texts
//    whose colour changed), and what a device's canvas does after it, which the headless engine
//    leaves to its painter: the glyph quads of each text whose colour changed (four vertices per
//    character, laid out from the font's metrics) and the canvas batch, rebuilt because its
//    texts moved (every text's vertices put into canvas space, in drawing order, which is kept:
//    nothing re-sorts). The engine's own rebuild of a text makes one quad (it lays glyphs out
//    when painting), so a fading text's frame also holds that quad. Drawing and rasterising are
//    in neither frame. BM_TextPerNumberFrameEngineOnly is the texts' frame without the device's
//    canvas work.
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CountNew.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/Renderer.h"
#include "engine/media/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"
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
  // The first frame lanes the new sequences, growing the lanes to their working size; later
  // frames, the ones after each re-show included, reuse it.
  engine::Player::Step(kDt);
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

// What a device's canvas does each frame after the graphic rebuilds and the headless engine does
// not: the glyph quads of every text the engine rebuilds this frame (its vertices were marked
// dirty: its colour changed, say), and the canvas batch (each graphic's vertices in canvas space,
// in drawing order). The texts to rebuild are read from the engine's own dirty marks just before
// its rebuild, as a device's rebuild queue hands them over. Glyph metrics come from a table filled
// once, as a device reads them from its atlas.
class DeviceCanvasPass {
 public:
  explicit DeviceCanvasPass(engine::Canvas& canvas) : m_Canvas(canvas) {
    for (std::size_t c = 0; c < m_Glyphs.size(); ++c) {
      // Advances and boxes in em units, and the glyph's cell of a 16 x 8 atlas.
      Glyph& g = m_Glyphs[c];
      g.advance = c == ' ' ? 0.3f : 0.55f + 0.05f * static_cast<float>(c % 3);
      g.bearing = 0.04f;
      g.width = g.advance - 0.08f;
      g.height = c >= '0' && c <= '9' ? 0.72f : 0.55f;
      const float u = static_cast<float>(c % 16) / 16, v = static_cast<float>(c / 16) / 8;
      g.uv0 = {u, v};
      g.uv1 = {u + 1.0f / 16, v + 1.0f / 8};
    }
    // Around the engine's canvas update (order 0): the dirty marks before it, the batch after.
    m_MarkHook = engine::Player::AddHook(
        engine::FramePhase::CanvasUpdate, [this] { MarkRebuilds(); }, -1);
    m_Hook = engine::Player::AddHook(
        engine::FramePhase::CanvasUpdate, [this] { Run(); }, 1);
  }
  ~DeviceCanvasPass() {
    engine::Player::RemoveHook(m_MarkHook);
    engine::Player::RemoveHook(m_Hook);
  }
  DeviceCanvasPass(const DeviceCanvasPass&) = delete;
  DeviceCanvasPass& operator=(const DeviceCanvasPass&) = delete;

  std::size_t batchVertices() const { return m_Batch.size(); }
  std::size_t glyphBuilds() const { return m_GlyphBuilds; }

 private:
  struct Glyph {
    float advance = 0, bearing = 0, width = 0, height = 0;
    engine::Vector2 uv0, uv1;
  };
  struct TextGeometry {
    bool built = false, dirty = false;
    std::vector<engine::UIVertex> vertices;
  };

  // The drawing order is kept from the first frame, as a device keeps it until the hierarchy
  // changes (it does not here): moving a text re-batches, it does not re-sort.
  void CollectOrder() {
    if (!m_Order.empty()) return;
    for (const auto& entry : m_Canvas.CollectDrawList()) {
      const engine::Graphic* g = entry.graphic;
      m_Order.push_back({g, engine::FastCast<const engine::Text>(g), g->canvasRenderer(), g->transform()});
    }
    m_Texts.resize(m_Order.size());
  }

  void MarkRebuilds() {
    CollectOrder();
    for (std::size_t i = 0; i < m_Order.size(); ++i)
      if (m_Order[i].text && m_Order[i].text->verticesDirty()) m_Texts[i].dirty = true;
  }

  void Run() {
    CollectOrder();
    m_Batch.clear();
    for (std::size_t i = 0; i < m_Order.size(); ++i) {
      const Drawn& d = m_Order[i];
      const std::vector<engine::UIVertex>* vertices = nullptr;
      if (d.text)
        vertices = &TextVertices(*d.text, m_Texts[i]);
      else if (d.renderer)
        vertices = &d.renderer->mesh().vertices;
      if (!vertices) continue;
      const engine::Matrix4x4 m = d.transform->localToWorldMatrix();
      const float m00 = m(0, 0), m01 = m(0, 1), m02 = m(0, 2), m03 = m(0, 3);
      const float m10 = m(1, 0), m11 = m(1, 1), m12 = m(1, 2), m13 = m(1, 3);
      const float m20 = m(2, 0), m21 = m(2, 1), m22 = m(2, 2), m23 = m(2, 3);
      for (const engine::UIVertex& v : *vertices) {
        const engine::Vector3 p = v.position;
        m_Batch.push_back({{m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
                            m20 * p.x + m21 * p.y + m22 * p.z + m23},
                           v.color,
                           v.uv0});
      }
    }
  }

  const std::vector<engine::UIVertex>& TextVertices(const engine::Text& text, TextGeometry& cache) {
    if (cache.built && !cache.dirty) return cache.vertices;
    ++m_GlyphBuilds;
    cache.built = true;
    cache.dirty = false;
    const engine::Rect rect = text.rectTransform()->rect();
    // One line, centred in the rect.
    const float size = static_cast<float>(text.fontSize());
    float width = 0;
    for (const char c : text.text()) width += m_Glyphs[static_cast<unsigned char>(c) & 0x7f].advance * size;
    float pen = rect.x + (rect.width - width) * 0.5f;
    const float baseline = rect.y + (rect.height - size) * 0.5f;
    const engine::Color32 colour = text.color();
    cache.vertices.clear();
    for (const char c : text.text()) {
      const Glyph& glyph = m_Glyphs[static_cast<unsigned char>(c) & 0x7f];
      const float x0 = pen + glyph.bearing * size, x1 = x0 + glyph.width * size;
      const float y0 = baseline, y1 = baseline + glyph.height * size;
      cache.vertices.push_back({{x0, y0, 0}, colour, {glyph.uv0.x, glyph.uv0.y}});
      cache.vertices.push_back({{x0, y1, 0}, colour, {glyph.uv0.x, glyph.uv1.y}});
      cache.vertices.push_back({{x1, y1, 0}, colour, {glyph.uv1.x, glyph.uv1.y}});
      cache.vertices.push_back({{x1, y0, 0}, colour, {glyph.uv1.x, glyph.uv0.y}});
      pen += glyph.advance * size;
    }
    return cache.vertices;
  }

  engine::Canvas& m_Canvas;
  // A drawn graphic with what the pass reads of it, found once.
  struct Drawn {
    const engine::Graphic* graphic;
    const engine::Text* text;
    const engine::CanvasRenderer* renderer;
    const engine::Transform* transform;
  };
  std::vector<Drawn> m_Order;
  std::array<Glyph, 128> m_Glyphs{};
  std::vector<TextGeometry> m_Texts;
  std::vector<engine::UIVertex> m_Batch;
  std::size_t m_GlyphBuilds = 0;
  engine::Player::HookId m_MarkHook = 0, m_Hook = 0;
};

// The peer: a UI Text per number on an overlay canvas, its y tween placing it on screen from
// the world point each frame and its alpha tween fading it in, with the device's canvas work.
// TextFrame(state, false) leaves the device's canvas pass out: the engine's frame alone, to show
// what the pass adds.
void TextFrame(benchmark::State& state, bool deviceCanvas) {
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
  auto* canvasComponent = canvas->AddComponent<engine::Canvas>();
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
      // Shown from transparent, as a number's weight starts at 0.
      engine::Color clear = label->text->color();
      clear.a = 0;
      label->text->set_color(clear);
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
  std::unique_ptr<DeviceCanvasPass> device;
  if (deviceCanvas) device = std::make_unique<DeviceCanvasPass>(*canvasComponent);
  start();
  engine::Player::Step(kDt);  // the texts' first build and the batch's working size
  int frames = 0;
  std::size_t glyphBuilds = device ? device->glyphBuilds() : 0;
  for (auto _ : state) {
    if (++frames % 80 == 0) {
      state.PauseTiming();
      start();
      state.ResumeTiming();
    }
    engine::Player::Step(kDt);
  }
  if (device) glyphBuilds = device->glyphBuilds() - glyphBuilds;
  state.counters["ns_per_number"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (device) {
    // How often a text's glyphs were laid out again: the share of frames that fade it (about 30 of 80).
    state.counters["glyph_builds_per_text_frame"] =
        static_cast<double>(glyphBuilds) / (static_cast<double>(n) * static_cast<double>(frames));
    state.counters["batch_vertices"] = static_cast<double>(device->batchVertices());
  }
  tweens.KillAll();
}
void BM_TextPerNumberFrame(benchmark::State& state) { TextFrame(state, true); }
BENCHMARK(BM_TextPerNumberFrame)->Arg(100)->Arg(1000);

// The same frame without the device's canvas pass: not the peer, only the part of it the
// headless engine does itself.
void BM_TextPerNumberFrameEngineOnly(benchmark::State& state) { TextFrame(state, false); }
BENCHMARK(BM_TextPerNumberFrameEngineOnly)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
