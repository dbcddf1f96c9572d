// Atlas lookups by name allocate nothing: the name map is searched with the caller's view of the
// name, through any replacement chain. Counted with the sanitizer's allocation hooks, so the count
// sees every allocation of the process and needs no replacement of operator new.
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

#include "orvex/ui/controls/EventTriggerListener.h"
#include "orvex/ui/controls/UIAtlas.h"
#include "tests/support/AllocationCount.h"

namespace controls_test {
namespace {

using test_support::AllocationsDuring;

TEST(LookupAllocationTest, LookupsAndListenerEventsAllocateNothing) {
  if (!test_support::kCountsAllocations) GTEST_SKIP() << "allocations are counted in the sanitizer build";
  // The count sees what it should.
  std::unique_ptr<std::string> made;
  EXPECT_GE(AllocationsDuring([&] { made = std::make_unique<std::string>(100, 'x'); }), 2);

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
  EXPECT_EQ(AllocationsDuring([&] {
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
  EXPECT_EQ(AllocationsDuring([&] {
              for (int i = 0; i < 100; ++i) listener->OnPointerClick(e);
              for (int i = 0; i < 100; ++i) listener->OnDrop(e);
            }),
            0);
  EXPECT_EQ(clicks, 100);
}

}  // namespace
}  // namespace controls_test
