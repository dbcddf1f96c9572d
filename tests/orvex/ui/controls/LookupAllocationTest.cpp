// Atlas lookups by name allocate nothing: the name map is searched with the caller's view of the
// name, through any replacement chain. Counted with the sanitizer's allocation hooks, so the count
// sees every allocation of the process and needs no replacement of operator new.
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

#include "orvex/ui/controls/EventTriggerListener.h"
#include "orvex/ui/controls/UIAtlas.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORVEX_COUNTS_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEX_COUNTS_ALLOCATIONS 1
#endif
#endif

#ifdef ORVEX_COUNTS_ALLOCATIONS
// The sanitizer runtime's hook interface (its header is not installed with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace controls_test {
namespace {

std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};

#ifdef ORVEX_COUNTS_ALLOCATIONS
void OnMalloc(const volatile void*, size_t) {
  if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
void OnFree(const volatile void*) {}
#endif

template <class F>
long Allocations(F&& work) {
#ifdef ORVEX_COUNTS_ALLOCATIONS
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
  (void)installed;
#endif
  g_Allocations = 0;
  g_Counting = true;
  work();
  g_Counting = false;
  return g_Allocations.load();
}

TEST(LookupAllocationTest, LookupsAndListenerEventsAllocateNothing) {
#ifndef ORVEX_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "allocations are counted in the sanitizer build";
#else
  // The count sees what it should.
  std::unique_ptr<std::string> made;
  EXPECT_GE(Allocations([&] { made = std::make_unique<std::string>(100, 'x'); }), 2);

  std::vector<std::string> names;
  std::vector<std::shared_ptr<engine::Sprite> > sprites;
  char buf[32];
  for (int i = 0; i < 500; ++i) {
    std::snprintf(buf, sizeof buf, "icon_%03d", i);
    names.emplace_back(buf);
    sprites.push_back(std::make_shared<engine::Sprite>());
  }
  std::vector<std::shared_ptr<engine::Node> > nodes;
  auto atlas = [&](std::vector<std::string> n, std::vector<std::shared_ptr<engine::Sprite> > s) {
    nodes.push_back(engine::Node::CreateDetached("Atlas"));
    auto* a = nodes.back()->AddComponent<Orvex::UIAtlas>();
    a->SetSprites(std::move(n), std::move(s));
    return a->SharedFromThis<Orvex::UIAtlas>();
  };
  auto packed = atlas(names, sprites);
  auto a = atlas({"x"}, {sprites[0]}), b = atlas({"x"}, {sprites[0]}), c = atlas({"x"}, {sprites[0]});
  a->replacement = b;
  b->replacement = c;
  c->replacement = packed;

  long found = 0;
  EXPECT_EQ(Allocations([&] {
              for (const auto& n : names) found += packed->GetSprite(n) != nullptr;
              for (const auto& n : names) found += a->GetSprite(n) != nullptr;
              found += packed->GetSprite("not there") != nullptr;
              found += packed->sprites()->size() == 500;
            }),
            0);
  EXPECT_EQ(found, 1001);

  auto node = engine::Node::CreateDetached("Listener");
  auto* listener = node->AddComponent<EventTriggerListener>();
  int clicks = 0;
  listener->onPointerClick = [&clicks](engine::PointerEventData&) { ++clicks; };
  engine::PointerEventData e(nullptr);
  EXPECT_EQ(Allocations([&] {
              for (int i = 0; i < 100; ++i) listener->OnPointerClick(e);
              for (int i = 0; i < 100; ++i) listener->OnDrop(e);
            }),
            0);
  EXPECT_EQ(clicks, 100);
#endif
}

}  // namespace
}  // namespace controls_test
