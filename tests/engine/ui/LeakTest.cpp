// UI nodes made and destroyed frame after frame leave nothing behind: no engine object and no
// block of memory (a queued layout rebuild of a destroyed rect once kept the rect's storage).
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "UiWorld.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
std::atomic<long> g_LiveBlocks{0};
}  // namespace

// Counts the blocks of this test program's own allocations. Every form of new and delete is
// replaced, so that none is paired with another allocator's; the sanitizers still see malloc.
namespace {
void* Take(std::size_t size, std::size_t align) {
  size = size ? size : 1;
  void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                              : std::malloc(size);
  if (p) g_LiveBlocks.fetch_add(1, std::memory_order_relaxed);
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

class UiLeakTest : public uitest::World {
 protected:
  // One frame with a small tree (image, text, a button with its image, a nested image), one
  // frame in which it is destroyed: four UI nodes per call.
  void MakeAndDestroy() {
    auto root = uitest::UiNode("Panel", canvasNode.get());
    root->AddComponent<Image>();
    auto label = uitest::UiNode("Label", root.get());
    label->AddComponent<Text>()->set_text("hello");
    auto button = uitest::UiNode("Button", root.get());
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    uitest::UiNode("Icon", button.get())->AddComponent<Image>();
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

}  // namespace
