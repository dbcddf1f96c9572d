// What the scheduler promises beyond timing: no heap allocation per schedule once its pools are
// warm, and tasks found by id however long some of them live while ids march on.
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <vector>

#include "orvex/scheduler/Scheduler.h"

namespace {
std::atomic<long> g_News{0};
}  // namespace

void* operator new(size_t size) {
  g_News.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

using Orvex::Action;
using Orvex::Scheduler;

namespace {

float g_Now = 0;

struct Pump {
  void OnTick() {}
};

class SchedulerPromise : public ::testing::Test {
 protected:
  void SetUp() override {
    Scheduler::SetClocks(&g_Now, &g_Now);
    Scheduler::RemoveAll();
    Scheduler::Step(0, 0);
  }
  void TearDown() override { Scheduler::RemoveAll(); }
};

TEST_F(SchedulerPromise, NoAllocationPerScheduleWithWarmPools) {
  std::vector<Action> actions;
  for (int i = 0; i < 64; ++i) actions.emplace_back([] {});
  Pump pumps[8];
  for (Pump& p : pumps) actions.push_back(Action::Of(&p, &Pump::OnTick));
  auto round = [&] {
    for (auto& a : actions) {
      int32_t id = Scheduler::Timeout(a, 5.0f);
      Scheduler::Remove(id);
      id = Scheduler::Interval(a, 1.0f, true);
      Scheduler::Remove(id);
      id = Scheduler::Update(a);
      Scheduler::Remove(id);
      Scheduler::Timeout(a, 2.0f);
      Scheduler::Remove(a);
    }
    Scheduler::Step(g_Now, g_Now);
  };
  round();  // warm
  const long before = g_News.load();
  for (int i = 0; i < 10; ++i) round();
  EXPECT_EQ(g_News.load() - before, 0) << "allocations in " << 10 * 4 * actions.size() << " schedules";
  // The counter itself sees allocations.
  const long probe = g_News.load();
  Action fresh([] {});
  EXPECT_GT(g_News.load(), probe);
}

TEST_F(SchedulerPromise, IdsStayFoundBesideLongLivedTasks) {
  // A few tasks live for the whole run while a hundred thousand come and go, and a crowd larger
  // than the direct table is alive at once.
  std::vector<Action> forever(5, Action([] {}));
  for (auto& a : forever) a = Action([] {});
  std::vector<int32_t> foreverIds;
  for (auto& a : forever) foreverIds.push_back(Scheduler::Interval(a, 1000.0f));
  Action passing([] {});
  for (int i = 0; i < 100000; ++i) {
    int32_t id = Scheduler::Timeout(passing, 3.0f);
    ASSERT_EQ(Scheduler::Find(id)->id, id);
    ASSERT_TRUE(Scheduler::Remove(id));
    ASSERT_EQ(Scheduler::Find(id), nullptr);
  }
  std::vector<Action> crowd;
  std::vector<int32_t> crowdIds;
  for (int i = 0; i < 5000; ++i) {
    crowd.emplace_back([] {});
    crowdIds.push_back(Scheduler::Timeout(crowd.back(), 10.0f + static_cast<float>(i)));
  }
  for (size_t i = 0; i < forever.size(); ++i) {
    ASSERT_NE(Scheduler::Find(foreverIds[i]), nullptr);
    EXPECT_EQ(Scheduler::Find(foreverIds[i])->id, foreverIds[i]);
    EXPECT_EQ(Scheduler::Interval(forever[i], 5.0f), foreverIds[i]);  // one task per callback
  }
  for (size_t i = 0; i < crowd.size(); ++i) ASSERT_EQ(Scheduler::Find(crowdIds[i])->id, crowdIds[i]);
  EXPECT_EQ(Scheduler::taskCount(), crowd.size() + forever.size());
  for (size_t i = 0; i < crowd.size(); i += 2) ASSERT_TRUE(Scheduler::Remove(crowd[i]));
  for (size_t i = 1; i < crowd.size(); i += 2) ASSERT_TRUE(Scheduler::RemoveId(crowdIds[i]));
  for (int32_t id : crowdIds) ASSERT_EQ(Scheduler::Find(id), nullptr);
  EXPECT_EQ(Scheduler::taskCount(), forever.size());
}

}  // namespace
