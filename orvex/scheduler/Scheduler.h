#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "orvex/scheduler/Action.h"
#include "orvex/scheduler/ObjectPool.h"

namespace Orvex {

// The application's one place for deferred work: callbacks that run every frame, once on the next
// frame, once after a delay or repeatedly at an interval, on the game clock (slowed or stopped by
// the time scale) or on the real clock. Every scheduling form returns the task id; a callback has
// at most one registered task, and scheduling it again returns that task's id unchanged.
//
// Runs on the main thread only. The per-frame step is Step(); the scheduler's behaviour component
// on the framework node calls it once per frame.
class Scheduler {
 public:
  class Task;
  class Proxy;
  class SchedulerBehaviour;

  // All forms end in one call (inline here, so a schedule is one call deep).
  static int32_t Update(const Action& a) { return Schedule(a, 0, 0, 0, false); }
  static int32_t Update(const Action& a, int32_t repeat) { return Schedule(a, 0, repeat, 0, false); }
  static int32_t Timeout(const Action& a) { return Schedule(a, 0, 1, 0, false); }
  static int32_t Timeout(const Action& a, float delay) { return Schedule(a, 0, 1, delay, false); }
  static int32_t Timeout(const Action& a, float delay, bool ignoreTimeScale) {
    return Schedule(a, 0, 1, delay, ignoreTimeScale);
  }
  static int32_t Interval(const Action& a, float interval) { return Schedule(a, interval, 0, 0, false); }
  static int32_t Interval(const Action& a, float interval, bool ignoreTimeScale) {
    return Schedule(a, interval, 0, 0, ignoreTimeScale);
  }
  static int32_t Interval(const Action& a, float interval, int32_t repeat) {
    return Schedule(a, interval, repeat, 0, false);
  }
  static int32_t Interval(const Action& a, float interval, int32_t repeat, bool ignoreTimeScale) {
    return Schedule(a, interval, repeat, 0, ignoreTimeScale);
  }
  static int32_t Interval(const Action& a, float interval, int32_t repeat, float delay) {
    return Schedule(a, interval, repeat, delay, false);
  }
  static int32_t Interval(const Action& a, float interval, int32_t repeat, float delay, bool ignoreTimeScale) {
    return Schedule(a, interval, repeat, delay, ignoreTimeScale);
  }

  // Removes the task with that id; on success sets the caller's variable to 0.
  static bool Remove(int32_t& taskId) {
    if (!RemoveId(taskId)) return false;
    taskId = 0;
    return true;
  }
  // Removes the task registered for that callback.
  static bool Remove(const Action& action);
  // Removes the task with that id, leaving the caller's id as it is (used by proxies).
  static bool RemoveId(int32_t taskId);
  // Removes every task; a running task finishes its run and is dropped afterwards.
  static void RemoveAll();

  // One per-frame step: per-frame tasks, then due tasks on the game clock, then on the real clock.
  static void Step();
  static void Step(float gameTime, float realTime);

  // Where due times are read from: values their owner stamps once per frame, as the engine does
  // its game clock and real clock (the default, also for null). Tests and tools may point the
  // scheduler at values of their own. Reading a stamped value keeps a schedule free of calls.
  static void SetClocks(const float* gameTime, const float* realTime);

  // Runs once, right after the scheduler's first use has made its state: the application shell
  // puts the scheduler's behaviour on the framework node and subscribes RemoveAll to the reload
  // there. Set it before the scheduler is first used.
  using FirstUseHook = void (*)();
  static void SetFirstUseHook(FirstUseHook hook);

  // Introspection for tools and tests.
  static Task* Find(int32_t taskId);
  static std::size_t taskCount();

 private:
  static int32_t Schedule(const Action& action, float interval, int32_t repeat, float delay, bool ignoreTimeScale);
};

class Scheduler::Task {
 public:
  int32_t id = 0;
  Action action;
  int32_t repeat = 0;
  float interval = 0;
  float time = 0;
  bool ignoreTimeScale = false;
  bool destroyed = false;
  int32_t position = -1;

  // The task whose callback is running; null between runs.
  static Task* m_Current;
  bool running() const { return m_Current == this; }

  // Due order: earlier time first, equal times by id.
  friend bool operator<(const Task& l, const Task& r) { return l.time < r.time || (l.time == r.time && l.id < r.id); }
  friend bool operator>(const Task& l, const Task& r) { return l.time > r.time || (l.time == r.time && l.id > r.id); }

 private:
  friend class Scheduler;
  friend struct SchedulerState;
  std::size_t m_ActionHash = 0;  // the callback's hash, kept for the callback table
  int32_t m_Runs = 0;            // callbacks of this task on the stack (more than one only in a nested step)
  bool m_InPool = false;
  Task* m_NextFree = nullptr;  // the next free task while this one is in the pool
};

// The tasks of one owner (a view, a connection), removed together by Release or when the proxy is
// reclaimed. Proxies are made only by their pool: Proxy::Get().
class Scheduler::Proxy {
 public:
  static std::shared_ptr<Proxy> Get();
  static void Release(const std::shared_ptr<Proxy>& proxy);

  int32_t Update(const Action& action);
  int32_t Update(const Action& action, int32_t repeat);
  int32_t Timeout(const Action& action);
  int32_t Timeout(const Action& action, float delay);
  int32_t Timeout(const Action& action, float delay, bool ignoreTimeScale);
  int32_t Interval(const Action& action, float interval);
  int32_t Interval(const Action& action, float interval, bool ignoreTimeScale);
  int32_t Interval(const Action& action, float interval, int32_t repeat);
  int32_t Interval(const Action& action, float interval, int32_t repeat, bool ignoreTimeScale);
  int32_t Interval(const Action& action, float interval, int32_t repeat, float delay);
  int32_t Interval(const Action& action, float interval, int32_t repeat, float delay, bool ignoreTimeScale);

  // Removes the task only when it was scheduled through this proxy.
  bool Remove(int32_t& taskId);
  // Removes the callback's task whoever scheduled it.
  bool Remove(const Action& action);

  const std::vector<int32_t>& taskIds() const { return m_TaskIds; }

  ~Proxy();
  Proxy(const Proxy&) = delete;
  Proxy& operator=(const Proxy&) = delete;

 private:
  friend struct SchedulerState;
  Proxy() = default;
  int32_t Add(int32_t id);
  void Dispose();

  // A set kept as a small vector: a proxy holds few ids, and a warm vector allocates nothing.
  std::vector<int32_t> m_TaskIds;
};

}  // namespace Orvex
