// Once its cells are pooled, a scrolling list allocates nothing per frame: the table's update,
// the integration step, the position hook, the visible range and the recycling at the edges,
// node moves included, and for cells that hold graphics the canvas's rebuild queues too.
#include <atomic>
#include <cstdlib>
#include <new>

#include "ControlsWorld.h"

namespace {
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace controls_test;
using Orvex::UITableView;
using Orvex::Value;

namespace {

class AllocationTest : public World {
 protected:
  // Plays `frames` frames at a steady speed, counting the allocations of the last `counted`.
  long Scroll(UITableView* table, int warmup, int counted, float speed) {
    for (int i = 0; i < warmup; ++i) {
      table->set_velocity(speed);
      Step();
    }
    g_Allocations = 0;
    g_Counting = true;
    for (int i = 0; i < counted; ++i) {
      table->set_velocity(speed);
      engine::Player::Step(kDt);
    }
    g_Counting = false;
    return g_Allocations.load();
  }
};

TEST_F(AllocationTest, AScrollingListAllocatesNothingOncePooled) {
  struct Case {
    const char* name;
    bool loop;
    bool images;
  } cases[] = {{"list", false, false},
               {"loop list", true, false},
               {"list of images", false, true},
               {"loop list of images", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UITableView* table = NewTable();
    table->m_Loop = c.loop;
    CellSpec cell;
    cell.withImage = c.images;
    AddTemplate(table, cell);
    int inits = 0;
    table->onCellInit().Add([&](UITableView*, Orvex::UITableViewCell*, const Value&) { ++inits; });
    Activate(table, 1);
    for (int i = 0; i < 10000; ++i) table->AddData(Value(i));
    Step();
    // 1 000 frames at 600 units a second pass 100 rows; the warm-up passes the pool's size.
    EXPECT_EQ(Scroll(table, 120, 1000, c.loop ? -600.0f : 600.0f), 0);
    EXPECT_GT(inits, 100);
    EXPECT_GT(std::fabs(table->scrollPosition() - (c.loop ? table->loopPosition() : 0)), 100);
    tableNode->SetActive(false);
    engine::Object::DestroyImmediate(tableNode.get());
  }
}

}  // namespace
