// UI nodes made and destroyed frame after frame leave nothing behind: no engine object and no
// block of memory (a queued layout rebuild of a destroyed rect once kept the rect's storage).
// Once warm, redrawing graphics and hiding and showing a panel allocate nothing at all.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "UiWorld.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace {
std::atomic<long> g_LiveBlocks{0};
std::atomic<long> g_Allocations{0};
}  // namespace

// Counts the blocks of this test program's own allocations. Every form of new and delete is
// replaced, so that none is paired with another allocator's; the sanitizers still see malloc.
namespace {
void* Take(std::size_t size, std::size_t align) {
  size = size ? size : 1;
  void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                              : std::malloc(size);
  if (p) {
    g_LiveBlocks.fetch_add(1, std::memory_order_relaxed);
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
  }
  return p;
}
void Give(void* p) noexcept {
  if (!p) return;
  g_LiveBlocks.fetch_sub(1, std::memory_order_relaxed);
  std::free(p);
}
void* TakeOrThrow(std::size_t size, std::size_t align) {
  if (void* p = Take(size, align)) return p;
  throw std::bad_alloc();
}
constexpr std::size_t kPlain = alignof(std::max_align_t);
}  // namespace

void* operator new(std::size_t n) { return TakeOrThrow(n, kPlain); }
void* operator new[](std::size_t n) { return TakeOrThrow(n, kPlain); }
void* operator new(std::size_t n, std::align_val_t a) { return TakeOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return TakeOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Take(n, kPlain); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Take(n, kPlain); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Take(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Take(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Give(p); }

namespace {

using namespace engine;

class UiLeakTest : public engine_ui_test::World {
 protected:
  // One frame with a small tree (image, text, a button with its image, a nested image), one
  // frame in which it is destroyed: four UI nodes per call.
  void MakeAndDestroy() {
    auto root = engine_ui_test::UiNode("Panel", canvasNode.get());
    root->AddComponent<Image>();
    auto label = engine_ui_test::UiNode("Label", root.get());
    label->AddComponent<Text>()->set_text("hello");
    auto button = engine_ui_test::UiNode("Button", root.get());
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    engine_ui_test::UiNode("Icon", button.get())->AddComponent<Image>();
    Player::Step(1.0f / 60);
    Object::Destroy(root);
    root.reset();
    Player::Step(1.0f / 60);
  }
};

TEST_F(UiLeakTest, DestroyedNodesLeaveNoObjectAndNoMemory) {
  for (int i = 0; i < 50; ++i) MakeAndDestroy();  // pools and queues reach their working size
  const long objects = Object::liveCount();
  const long blocks = g_LiveBlocks.load();
  for (int i = 0; i < 2500; ++i) MakeAndDestroy();  // 10^4 nodes
  EXPECT_EQ(Object::liveCount(), objects);
  // A few blocks may move as containers regrow; a leak per node would be thousands.
  EXPECT_LT(g_LiveBlocks.load() - blocks, 64);
}

// A panel of images under a clipping mask and a nested canvas, with layout rebuilds and graphic rebuilds queued every
// frame: the rebuild queues and the layout rebuilders are reused, so a warm frame allocates nothing.
class UiSteadyTest : public engine_ui_test::World {
 protected:
  void SetUp() override {
    engine_ui_test::World::SetUp();
    panel = engine_ui_test::UiNode("Panel", canvasNode.get());
    engine_ui_test::Place(engine_ui_test::Rt(panel), 0, 0, 400, 400);
    panel->AddComponent<Image>();
    panel->AddComponent<RectMask2D>();
    panel->AddComponent<Canvas>();  // a nested canvas redraws what is below it when shown
    for (int i = 0; i < 20; ++i) images.push_back(AddImage("Cell", panel.get(), 0, 20.0f * i, 100, 20));
    Player::Step(1.0f / 60);
  }
  // Allocations made by `frames` runs of `frame` after as many runs of warm-up.
  template <class F>
  long Count(int frames, F&& frame) {
    for (int i = 0; i < frames; ++i) frame(i);
    const long before = g_Allocations.load();
    for (int i = 0; i < frames; ++i) frame(i);
    return g_Allocations.load() - before;
  }

 public:
  std::shared_ptr<Node> panel;
  std::vector<Image*> images;
};

TEST_F(UiSteadyTest, WarmFramesAllocateNothing) {
  struct Case {
    const char* name;
    void (*frame)(UiSteadyTest&, int);
  } cases[] = {
      {"idle frames", [](UiSteadyTest&, int) { Player::Step(1.0f / 60); }},
      {"recoloured images",
       [](UiSteadyTest& t, int i) {
         for (Image* img : t.images) img->set_color({1, i % 2 ? 1.0f : 0.5f, 1, 1});
         Player::Step(1.0f / 60);
       }},
      {"resized images (layout and graphic rebuilds)",
       [](UiSteadyTest& t, int i) {
         for (Image* img : t.images) img->rectTransform()->set_sizeDelta({100.0f + static_cast<float>(i % 2), 20});
         Player::Step(1.0f / 60);
       }},
      {"scrolled images (the mask clips and culls them)",
       [](UiSteadyTest& t, int i) {
         for (std::size_t k = 0; k < t.images.size(); ++k)
           t.images[k]->rectTransform()->set_anchoredPosition({0, 20.0f * static_cast<float>(k) + (i % 2 ? 300 : 0)});
         Player::Step(1.0f / 60);
       }},
      {"panel hidden and shown",
       [](UiSteadyTest& t, int) {
         t.panel->SetActive(false);
         t.panel->SetActive(true);
         Player::Step(1.0f / 60);
       }},
      {"panel hidden and shown many times between frames",
       [](UiSteadyTest& t, int) {
         for (int k = 0; k < 10; ++k) {
           t.panel->SetActive(false);
           t.panel->SetActive(true);
         }
         Player::Step(1.0f / 60);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Count(50, [&](int i) { c.frame(*this, i); }), 0);
  }
  // The frames did what they say: the images are drawn, and the last ones shown again.
  EXPECT_EQ(images.front()->canvasRenderer()->mesh().vertices.size(), 4u);
  EXPECT_TRUE(images.back()->isActiveAndEnabled());
}

}  // namespace
