#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "orvex/scheduler/Scheduler.h"

using Orvex::Action;
using Orvex::Scheduler;

namespace {

float g_Game = 0;
float g_Real = 0;

// Frames with a given delta; the game clock follows the time scale, the real clock does not.
class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scheduler::SetClocks(&g_Game, &g_Real);
    Scheduler::RemoveAll();
    Scheduler::Step(g_Game, g_Real);  // drop what earlier tests left behind
    g_Game = 10;
    g_Real = 10;
  }
  void TearDown() override { Scheduler::RemoveAll(); }

  void Frame(float dt, float timeScale = 1) {
    g_Game += dt * timeScale;
    g_Real += dt;
    Scheduler::Step();
  }
  void Frames(int n, float dt, float timeScale = 1) {
    for (int i = 0; i < n; ++i) Frame(dt, timeScale);
  }
  // An action that records the game time of each run.
  Action Recorder(std::vector<float>& at) {
    return Action([&at] { at.push_back(g_Game); });
  }
};

TEST_F(SchedulerTest, TimingCases) {
  struct Case {
    const char* name;
    std::function<int32_t(const Action&)> schedule;
    std::vector<float> expected;  // game times of the runs within 10 frames of 0.5 s from 10
  };
  const std::vector<Case> cases = {
      {"Interval(a, 2)", [](const Action& a) { return Scheduler::Interval(a, 2); }, {12, 14}},
      {"Interval(a, 1, 3, 0.5)",
       [](const Action& a) { return Scheduler::Interval(a, 1, 3, 0.5f); },
       {11.5f, 12.5f, 13.5f}},
      {"Timeout(a, 2)", [](const Action& a) { return Scheduler::Timeout(a, 2); }, {12}},
      {"Interval(a, 0, 0, 2)",
       [](const Action& a) { return Scheduler::Interval(a, 0, 0, 2.0f); },
       {12, 12.5f, 13, 13.5f, 14, 14.5f, 15}},
      {"Timeout(a)", [](const Action& a) { return Scheduler::Timeout(a); }, {10.5f}},
      {"Update(a, 3)", [](const Action& a) { return Scheduler::Update(a, 3); }, {10.5f, 11, 11.5f}},
      {"Update(a, -4) is unlimited",
       [](const Action& a) { return Scheduler::Update(a, -4); },
       {10.5f, 11, 11.5f, 12, 12.5f, 13, 13.5f, 14, 14.5f, 15}},
      {"Interval(a, 1, 2)", [](const Action& a) { return Scheduler::Interval(a, 1, 2); }, {11, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<float> at;
    Action a = Recorder(at);
    const int32_t id = c.schedule(a);
    EXPECT_GT(id, 0);
    Frames(10, 0.5f);
    EXPECT_EQ(at, c.expected);
  }
}

TEST_F(SchedulerTest, TimeoutRunsOnceUnregisteredWhileRunning) {
  int runs = 0;
  bool registeredWhileRunning = true;
  int32_t id = 0;
  Action a([&] {
    ++runs;
    registeredWhileRunning = Scheduler::Find(id) != nullptr;
  });
  id = Scheduler::Timeout(a);
  EXPECT_EQ(runs, 0);  // never inside the call that asked for it
  Frames(3, 0.1f);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(registeredWhileRunning);
  EXPECT_FALSE(Scheduler::Remove(a));
}

TEST_F(SchedulerTest, SchedulingAgainReturnsTheSameTaskUnchanged) {
  std::vector<float> at;
  Action a = Recorder(at);
  const int32_t first = Scheduler::Timeout(a);
  EXPECT_EQ(Scheduler::Interval(a, 1), first);
  Frames(6, 0.5f);
  EXPECT_EQ(at, std::vector<float>{10.5f});  // still the one-shot task
  // The last run's callback may schedule itself again and gets a new id.
  int32_t again = 0;
  Action b;
  b = Action([&] {
    if (again == 0) again = Scheduler::Timeout(b);
  });
  const int32_t bId = Scheduler::Timeout(b);
  Frame(0.1f);
  EXPECT_NE(again, 0);
  EXPECT_NE(again, bId);
  EXPECT_NE(Scheduler::Find(again), nullptr);
}

TEST_F(SchedulerTest, EqualDueTimesRunInIdOrder) {
  std::string order;
  Action x([&] { order += 'x'; }), y([&] { order += 'y'; }), z([&] { order += 'z'; });
  Scheduler::Timeout(x, 1);
  Scheduler::Timeout(y, 1);
  Scheduler::Timeout(z, 0.5f);
  Frame(2);
  EXPECT_EQ(order, "zxy");
}

TEST_F(SchedulerTest, TimeScaleZeroStopsOnlyTheGameClock) {
  int game = 0, real = 0;
  Action g([&] { ++game; }), r([&] { ++real; });
  Scheduler::Interval(g, 1);
  Scheduler::Interval(r, 1, true);
  Frames(5, 1, 0);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 5);
  Frames(2, 1, 1);
  EXPECT_EQ(game, 2);
}

// By default the scheduler reads the clocks the frame loop stamps (engine::Time): a task's due
// time counts from the stamped value when it is scheduled, and each step reads them again.
TEST_F(SchedulerTest, TheEngineClocksAreTheDefault) {
  Scheduler::SetClocks(nullptr, nullptr);
  engine::Time::Reset();
  std::vector<float> gameRuns, realRuns;
  Action g([&] { gameRuns.push_back(engine::Time::time()); });
  Action r([&] { realRuns.push_back(engine::Time::realtimeSinceStartup()); });
  auto frame = [](float dt) {
    engine::Time::BeginFrame(dt);
    Scheduler::Step();
  };
  frame(0.5f);
  frame(0.5f);
  engine::Time::set_timeScale(0.5f);
  Scheduler::Timeout(g, 1);         // game clock at 1: due at 2
  Scheduler::Interval(r, 1, true);  // real clock at 1: due at 2, 3, 4
  for (int i = 0; i < 6; ++i) frame(0.5f);
  EXPECT_EQ(gameRuns, (std::vector<float>{2.0f}));
  EXPECT_EQ(realRuns, (std::vector<float>{2.0f, 3.0f, 4.0f}));
  engine::Time::Reset();
}

TEST_F(SchedulerTest, LongFrameCatchesUp) {
  std::vector<float> due;
  int32_t id = 0;
  Action a([&] { due.push_back(Scheduler::Find(id)->time); });
  id = Scheduler::Interval(a, 1);
  Frame(4.5f);
  EXPECT_EQ(due, (std::vector<float>{11, 12, 13, 14}));
  EXPECT_FLOAT_EQ(Scheduler::Find(id)->time, 15);
}

TEST_F(SchedulerTest, CatchUpEndsForIntervalsThatCannotAdvance) {
  // A negative interval, and an interval too small for float32 to add at this clock value.
  int negative = 0, tiny = 0;
  Action n([&] { ++negative; }), t([&] { ++tiny; });
  Scheduler::Interval(n, -1, 0, 1.5f);
  g_Game = 1e8f;
  Scheduler::Interval(t, 1);  // due at 1e8 + 1, which float32 rounds to 1e8
  g_Game = 10;
  Frame(100);
  g_Game = 1e8f;
  Frame(0);
  Frame(0);
  EXPECT_GE(negative, 1);
  EXPECT_LE(negative, 3);
  EXPECT_GE(tiny, 1);
  EXPECT_LE(tiny, 2);
}

TEST_F(SchedulerTest, RemoveByRefAndByAction) {
  Action a([] {}), b([] {});
  int32_t id = Scheduler::Interval(a, 1);
  const int32_t kept = id;
  EXPECT_TRUE(Scheduler::Remove(id));
  EXPECT_EQ(id, 0);
  EXPECT_FALSE(Scheduler::Remove(id));
  EXPECT_EQ(id, 0);
  int32_t stale = kept;
  EXPECT_FALSE(Scheduler::Remove(stale));
  EXPECT_EQ(stale, kept);
  Scheduler::Update(b);
  EXPECT_TRUE(Scheduler::Remove(b));
  EXPECT_FALSE(Scheduler::Remove(b));
  EXPECT_EQ(Scheduler::taskCount(), 0u);
}

TEST_F(SchedulerTest, SelfRemovalFinishesTheRunAndNeverRunsAgain) {
  int heapRuns = 0, frameRuns = 0;
  Action h, f;
  h = Action([&] {
    ++heapRuns;
    EXPECT_TRUE(Scheduler::Remove(h));
  });
  f = Action([&] {
    ++frameRuns;
    EXPECT_TRUE(Scheduler::Remove(f));
  });
  Scheduler::Interval(h, 0.5f);
  Scheduler::Update(f);
  Frames(5, 1);
  EXPECT_EQ(heapRuns, 1);
  EXPECT_EQ(frameRuns, 1);
}

// The scheduler holds the only copy of these callables: removing the running task must not free
// the callable under its own run, and must drop it once the run is over.
TEST_F(SchedulerTest, SelfRemovedCallableLivesToTheEndOfItsRun) {
  struct Case {
    const char* name;
    std::function<int32_t(Action)> schedule;
    std::function<void(int32_t)> remove;
  };
  const std::vector<Case> cases = {
      {"interval, by id", [](Action a) { return Scheduler::Interval(std::move(a), 0.5f); },
       [](int32_t id) { EXPECT_TRUE(Scheduler::Remove(id)); }},
      {"per frame, by id", [](Action a) { return Scheduler::Update(std::move(a)); },
       [](int32_t id) { EXPECT_TRUE(Scheduler::Remove(id)); }},
      {"interval, RemoveAll", [](Action a) { return Scheduler::Interval(std::move(a), 0.5f, true); },
       [](int32_t) { Scheduler::RemoveAll(); }},
      {"per frame, RemoveAll", [](Action a) { return Scheduler::Update(std::move(a)); },
       [](int32_t) { Scheduler::RemoveAll(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto captured = std::make_shared<std::string>("still here");
    std::weak_ptr<std::string> watch = captured;
    int32_t id = 0;
    std::string seen;
    int runs = 0;
    id = c.schedule(Action([&, captured] {
      ++runs;
      c.remove(id);
      seen = *captured;  // the capture is read after the removal
    }));
    captured.reset();
    EXPECT_FALSE(watch.expired());
    Frames(3, 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, "still here");
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Scheduler::Find(id), nullptr);
  }
}

TEST_F(SchedulerTest, RemoveAllInsideACallback) {
  int runs = 0, others = 0;
  Action other([&] { ++others; });
  Action a([&] {
    ++runs;
    Scheduler::RemoveAll();
  });
  Scheduler::Interval(a, 1);
  Scheduler::Interval(other, 1.5f);
  Scheduler::Update(Action([&] { ++others; }));
  Scheduler::Interval(Action([&] { ++others; }), 1, true);
  Frame(1.2f);  // the per-frame task runs once, then a's run clears everything
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(others, 1);
  Frames(4, 1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(others, 1);
  EXPECT_EQ(Scheduler::taskCount(), 0u);
  // Ids keep counting after RemoveAll.
  const int32_t next = Scheduler::Update(Action([] {}));
  EXPECT_GT(next, 1);
}

TEST_F(SchedulerTest, RemovingFromTheMiddleKeepsDueOrder) {
  std::string order;
  std::vector<int32_t> ids;
  for (int i = 0; i < 10; ++i) {
    ids.push_back(Scheduler::Timeout(Action([&order, i] { order += char('0' + i); }), 0.1f * (10 - i)));
  }
  int32_t a = ids[3], b = ids[6], c = ids[8];
  EXPECT_TRUE(Scheduler::Remove(a));
  EXPECT_TRUE(Scheduler::Remove(b));
  EXPECT_TRUE(Scheduler::Remove(c));
  Frames(12, 0.1f);
  EXPECT_EQ(order, "9754210");
}

TEST_F(SchedulerTest, NegativeDelayScheduledDuringARunKeepsBothTasksRight) {
  // While a's callback runs it puts b first in the heap; a's re-sort must still move a itself.
  std::vector<std::string> log;
  Action b([&] { log.push_back("b"); });
  bool once = false;
  Action a([&] {
    log.push_back("a");
    if (!once) {
      once = true;
      Scheduler::Timeout(b, -5);
    }
  });
  Scheduler::Interval(a, 1, 3);
  Frame(1);
  Frame(1);
  Frame(1);
  Frame(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "a"}));
  EXPECT_EQ(Scheduler::taskCount(), 0u);
}

TEST_F(SchedulerTest, ThrowingCallbackLeavesTheTaskConsistent) {
  int runs = 0;
  Action bad([&] {
    ++runs;
    throw std::runtime_error("boom");
  });
  Action later([] {});
  const int32_t id = Scheduler::Interval(bad, 1);
  Scheduler::Interval(later, 5);
  EXPECT_THROW(Frame(1), std::runtime_error);
  Scheduler::Task* task = Scheduler::Find(id);
  ASSERT_NE(task, nullptr);
  EXPECT_FALSE(task->running());
  EXPECT_EQ(Scheduler::Task::m_Current, nullptr);
  EXPECT_FLOAT_EQ(task->time, 12);
  EXPECT_GE(task->position, 0);
  EXPECT_THROW(Frame(1), std::runtime_error);
  EXPECT_EQ(runs, 2);

  // A throwing one-shot per-frame task is finished and gone.
  int once = 0;
  Action frame([&] {
    ++once;
    throw std::runtime_error("once");
  });
  Scheduler::RemoveAll();
  Scheduler::Timeout(frame);
  EXPECT_THROW(Frame(0.1f), std::runtime_error);
  Frame(0.1f);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(Scheduler::Remove(frame));
}

TEST_F(SchedulerTest, TasksAddedDuringTheStepWaitForTheNextFrame) {
  std::vector<int> order;
  Action second([&] { order.push_back(2); });
  Action first([&] {
    order.push_back(1);
    Scheduler::Update(second);
  });
  Scheduler::Update(first);
  Frame(0.1f);
  EXPECT_EQ(order, std::vector<int>{1});
  Frame(0.1f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));  // first went back behind second
}

TEST_F(SchedulerTest, ProxyAdoptsAndReleasesTasks) {
  int shared = 0, own = 0;
  Action s([&] { ++shared; }), o([&] { ++own; });
  auto p1 = Scheduler::Proxy::Get();
  auto p2 = Scheduler::Proxy::Get();
  ASSERT_NE(p1, p2);
  int32_t sharedId = Scheduler::Update(s);
  EXPECT_EQ(p1->Update(s), sharedId);  // adopted: p1 now removes it too
  int32_t ownId = p2->Interval(o, 1);

  int32_t foreign = ownId;
  EXPECT_FALSE(p1->Remove(foreign));
  EXPECT_EQ(foreign, ownId);
  EXPECT_NE(Scheduler::Find(ownId), nullptr);

  EXPECT_TRUE(p1->Remove(o));  // by callback, whoever scheduled it
  EXPECT_EQ(Scheduler::Find(ownId), nullptr);

  Scheduler::Proxy::Release(p1);
  EXPECT_EQ(Scheduler::Find(sharedId), nullptr);
  EXPECT_TRUE(p1->taskIds().empty());
  // Released proxies come back from the pool.
  EXPECT_EQ(Scheduler::Proxy::Get(), p1);
  Scheduler::Proxy::Release(p2);
  Scheduler::Proxy::Release(nullptr);
}

TEST_F(SchedulerTest, ProxyRemoveByRef) {
  auto proxy = Scheduler::Proxy::Get();
  int32_t id = proxy->Timeout(Action([] {}), 3);
  EXPECT_TRUE(proxy->Remove(id));
  EXPECT_EQ(id, 0);
  EXPECT_FALSE(proxy->Remove(id));
  Scheduler::Proxy::Release(proxy);
}

TEST_F(SchedulerTest, ForgottenProxyStopsItsTasks) {
  int runs = 0;
  int32_t id = 0;
  {
    auto proxy = Scheduler::Proxy::Get();
    id = proxy->Interval(Action([&] { ++runs; }), 1, true);
  }  // the last handle goes: the proxy is reclaimed
  Frames(3, 1);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Scheduler::Find(id), nullptr);
}

TEST_F(SchedulerTest, ManyTasksStayFindableThroughGrowthAndRemoval) {
  constexpr int kTasks = 600;
  int runs = 0;
  std::vector<Action> actions;
  std::vector<int32_t> ids;
  for (int i = 0; i < kTasks; ++i) {
    actions.emplace_back([&runs] { ++runs; });
    ids.push_back(Scheduler::Timeout(actions.back(), 1.0f + 0.001f * static_cast<float>(i % 7)));
  }
  // Two of every three go, by id and by callback in turn, scattered over the tables.
  std::size_t kept = 0;
  for (int i = kTasks - 1; i >= 0; --i) {
    if (i % 3 == 0) {
      ++kept;
      continue;
    }
    int32_t id = ids[i];
    EXPECT_TRUE(i % 2 ? Scheduler::Remove(id) : Scheduler::Remove(actions[i]));
  }
  EXPECT_EQ(Scheduler::taskCount(), kept);
  for (int i = 0; i < kTasks; ++i) {
    Scheduler::Task* task = Scheduler::Find(ids[i]);
    if (i % 3 == 0) {
      ASSERT_NE(task, nullptr);
      EXPECT_EQ(task->id, ids[i]);
      EXPECT_EQ(Scheduler::Timeout(actions[i], 5), ids[i]);  // still registered for its callback
    } else {
      EXPECT_EQ(task, nullptr);
      EXPECT_FALSE(Scheduler::Remove(actions[i]));
    }
  }
  Frame(2);
  EXPECT_EQ(runs, static_cast<int>(kept));
  EXPECT_EQ(Scheduler::taskCount(), 0u);
}

TEST_F(SchedulerTest, NullActionIsAnError) { EXPECT_ANY_THROW(Scheduler::Update(Action())); }

TEST_F(SchedulerTest, WarmSchedulingReusesTaskObjects) {
  std::vector<Scheduler::Task*> first;
  for (int i = 0; i < 8; ++i) {
    int32_t id = Scheduler::Timeout(Action([] {}), 1.0f + i);
    first.push_back(Scheduler::Find(id));
  }
  Scheduler::RemoveAll();
  for (int i = 0; i < 8; ++i) {
    int32_t id = Scheduler::Timeout(Action([] {}), 1.0f + i);
    EXPECT_NE(std::find(first.begin(), first.end(), Scheduler::Find(id)), first.end());
  }
}

}  // namespace

namespace {

struct Pump {
  int ticks = 0;
  void OnTick() { ++ticks; }
};

TEST_F(SchedulerTest, BoundMethodsAreTheSameCallback) {
  Pump a, b;
  const int32_t id = Scheduler::Update(Action::Of(&a, &Pump::OnTick));
  EXPECT_EQ(Scheduler::Update(Action::Of(&a, &Pump::OnTick)), id);
  EXPECT_NE(Scheduler::Update(Action::Of(&b, &Pump::OnTick)), id);
  Frames(2, 0.1f);
  EXPECT_EQ(a.ticks, 2);
  EXPECT_TRUE(Scheduler::Remove(Action::Of(&a, &Pump::OnTick)));
  Frames(2, 0.1f);
  EXPECT_EQ(a.ticks, 2);
  EXPECT_EQ(b.ticks, 4);
}

}  // namespace

namespace {

// A schedule or removal of a plain callback meeting warm pools takes a short path; the rest (the
// task holding the callback's last copy, a per-frame task, a bound method, an id whose ring slot a
// long-lived task holds) takes the general one. Every case gives the same results.
TEST_F(SchedulerTest, EveryPathOfScheduleAndRemoveAgrees) {
  struct Case {
    const char* name;
    bool lastCopyInTask;
    bool perFrame;
    bool bound;
    bool crowdedSlot;
  };
  const Case cases[] = {
      {"plain timed", false, false, false, false},
      {"the task holds the last copy", true, false, false, false},
      {"per-frame", false, true, false, false},
      {"per-frame, the task holds the last copy", true, true, false, false},
      {"bound method", false, false, true, false},
      {"ring slot held by an older task", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scheduler::RemoveAll();
    Pump pump;
    int runs = 0;
    auto life = std::make_shared<int>(0);
    std::weak_ptr<int> watch = life;
    Action keep = c.bound ? Action::Of(&pump, &Pump::OnTick) : Action([&runs, life] { ++runs; });
    life.reset();
    // A long-lived task, then ids handed out until the next one lands on its ring slot.
    Action resident([] {});
    const int32_t residentId = Scheduler::Timeout(resident, 100);
    if (c.crowdedSlot) {
      Action passing([] {});
      for (int32_t last = residentId; ((last + 1) & 1023) != (residentId & 1023);) {
        int32_t id = Scheduler::Timeout(passing, 1);
        last = id;
        ASSERT_TRUE(Scheduler::Remove(id));
      }
    }
    const std::size_t before = Scheduler::taskCount();
    auto schedule = [&](const Action& a) { return c.perFrame ? Scheduler::Update(a) : Scheduler::Timeout(a, 1); };
    int32_t id = schedule(keep);
    if (c.crowdedSlot) EXPECT_EQ(id & 1023, residentId & 1023);
    ASSERT_NE(Scheduler::Find(id), nullptr);
    EXPECT_EQ(Scheduler::Find(id)->id, id);
    EXPECT_EQ(schedule(keep), id);
    EXPECT_EQ(Scheduler::taskCount(), before + 1);
    if (c.lastCopyInTask) keep = nullptr;
    const int32_t removed = id;
    EXPECT_TRUE(Scheduler::Remove(id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Scheduler::Find(removed), nullptr);
    id = removed;
    EXPECT_FALSE(Scheduler::Remove(id));
    EXPECT_EQ(id, removed);
    EXPECT_EQ(Scheduler::taskCount(), before);
    Frame(1.5f);
    EXPECT_EQ(runs + pump.ticks, 0);
    if (c.lastCopyInTask) {
      EXPECT_TRUE(watch.expired()) << "the removed task still holds its callable";
      continue;
    }
    // Scheduled again, the callback gets a new task that runs once.
    const int32_t again = schedule(keep);
    EXPECT_GT(again, removed);
    Frame(1.5f);
    EXPECT_EQ(runs + pump.ticks, 1);
    ASSERT_NE(Scheduler::Find(residentId), nullptr);
    EXPECT_EQ(Scheduler::Find(residentId)->id, residentId);
  }
}

}  // namespace
