#include "orvex/scheduler/Scheduler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/base/Exception.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"

namespace Orvex {

using Task = Scheduler::Task;

namespace {

// First-in first-out queue on a ring buffer: a warm queue allocates nothing, unlike std::deque,
// which frees and allocates blocks as it crawls through memory.
class TaskQueue {
 public:
  std::size_t size() const { return m_Count; }
  bool empty() const { return m_Count == 0; }
  bool full() const { return m_Count == m_Ring.size(); }
  void push(Task* task) {
    if (m_Count == m_Ring.size()) Grow();
    m_Ring[(m_Head + m_Count) & (m_Ring.size() - 1)] = task;
    ++m_Count;
  }
  Task* pop() {
    Task* task = m_Ring[m_Head];
    m_Head = (m_Head + 1) & (m_Ring.size() - 1);
    --m_Count;
    return task;
  }
  void clear() {
    m_Head = 0;
    m_Count = 0;
  }

 private:
  void Grow() {
    // Capacities stay powers of two, so wrapping is a mask.
    std::vector<Task*> ring(std::max<std::size_t>(16, m_Ring.size() * 2));
    for (std::size_t i = 0; i < m_Count; ++i) ring[i] = m_Ring[(m_Head + i) & (m_Ring.size() - 1)];
    m_Ring = std::move(ring);
    m_Head = 0;
  }
  std::vector<Task*> m_Ring;
  std::size_t m_Head = 0;
  std::size_t m_Count = 0;
};

// The timed tasks of one clock: a binary min-heap by task order; every move writes the task's
// position. Each entry carries the task's due time and id, so ordering reads the heap's own array
// and never the tasks.
class TaskHeap {
 public:
  explicit TaskHeap(const float* clock) : now(clock) {}
  struct Entry {
    float time;
    int32_t id;
    Task* task;
    bool operator<(const Entry& r) const { return time < r.time || (time == r.time && id < r.id); }
  };
  std::vector<Entry> list;
  // The clock's stamped value: a schedule reads it with a load, as it reads the rest of the state.
  const float* now;

  bool empty() const { return list.empty(); }
  Task* front() const { return list.front().task; }
  std::size_t size() const { return list.size(); }
  Task* at(std::size_t i) const { return list[i].task; }

  void Insert(Task* task) { Insert(task, task->time, task->id); }
  // An entry that lands at the top or below a parent due earlier (the common cases: an empty
  // heap, a task due later than those waiting) is placed by its stores; only one that must climb
  // takes the sift. The fields are stored one by one: an entry put together on the stack and
  // copied in one move would wait for its parts' stores.
  void Insert(Task* task, float time, int32_t id) {
    const auto i = static_cast<int32_t>(list.size());
    const Entry& e = list.emplace_back(time, id, task);
    if (i == 0 || list[(i - 1) / 2] < e) {
      task->position = i;
      return;
    }
    SiftUpFrom(i, e);
  }

  // Restores the order below i after the task at i became later.
  void Resort(int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(list.size())) return;
    Entry e = list[i];
    e.time = e.task->time;
    SiftDown(i, e);
  }

  // Taking out the last entry (the only one, or the latest placed) needs no sift.
  void RemoveAt(int32_t i) {
    const auto n = static_cast<int32_t>(list.size());
    if (i < 0 || i >= n) return;
    list[i].task->position = -1;
    if (i == n - 1) {
      list.pop_back();
      return;
    }
    FillHole(i);
  }
  // The same for a task known to be at position i of this heap: the task is not read again
  // through the heap.
  void Remove(Task* task, int32_t i) {
    task->position = -1;
    if (static_cast<std::size_t>(i) + 1 == list.size()) {
      list.pop_back();
      return;
    }
    FillHole(i);
  }

  void clear() {
    for (const Entry& e : list) e.task->position = -1;
    list.clear();
  }

 private:
  void Place(int32_t i, const Entry& e) {
    e.task->position = i;
    list[i] = e;
  }
  // The last entry moved into the hole at i finds its place below or above it. Out of line, so
  // the short forms above keep their values in registers.
  [[gnu::noinline]] void FillHole(int32_t i) {
    const Entry moved = list.back();
    list.pop_back();
    SiftDown(i, moved);
    if (moved.task->position == i) SiftUp(i, moved);
  }
  [[gnu::noinline]] void SiftUpFrom(int32_t i, const Entry& placed) {
    const Entry e = placed;  // a copy: the entry's slot is overwritten on the way up
    SiftUp(i, e);
  }
  void SiftUp(int32_t i, const Entry& e) {
    while (i > 0) {
      const int32_t parent = (i - 1) / 2;
      if (list[parent] < e) break;
      Place(i, list[parent]);
      i = parent;
    }
    Place(i, e);
  }
  void SiftDown(int32_t i, const Entry& e) {
    const auto n = static_cast<int32_t>(list.size());
    while (2 * i + 1 < n) {
      int32_t child = 2 * i + 1;
      if (child + 1 < n && list[child + 1] < list[child]) ++child;
      if (e < list[child]) break;
      Place(i, list[child]);
      i = child;
    }
    Place(i, e);
  }
};

// Registered tasks by a key, in an open-addressed table of task pointers (linear probing, kept at
// most half full, erasure by backward shift). HashOf gives a task's key hash; lookups pass the
// hash of the key and a test of whether a task has that key. Hashes are spread by Fibonacci
// hashing, as ids come in runs and callable addresses share their low bits. A warm table
// allocates nothing.
template <std::size_t (*HashOf)(const Task&)>
class TaskTable {
 public:
  std::size_t size() const { return m_Count; }

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // The slot of the task that matches, or npos.
  template <class Match>
  std::size_t FindSlot(std::size_t hash, Match&& match) const {
    if (m_Count == 0) return npos;
    for (std::size_t i = Home(hash);; i = (i + 1) & m_Mask) {
      Task* t = m_Slots[i];
      if (!t) return npos;
      if (match(*t)) return i;
    }
  }
  template <class Match>
  Task* Find(std::size_t hash, Match&& match) const {
    const std::size_t i = FindSlot(hash, match);
    return i == npos ? nullptr : m_Slots[i];
  }
  Task* at(std::size_t slot) const { return m_Slots[slot]; }

  // Adds the task unless a task that matches is already there; false then.
  template <class Match>
  bool Insert(Task* task, Match&& match) {
    if ((m_Count + 1) * 2 > m_Slots.size()) Rehash(std::max(kMinSize, m_Slots.size() * 2));
    std::size_t i = Home(HashOf(*task));
    for (; m_Slots[i]; i = (i + 1) & m_Mask)
      if (match(*m_Slots[i])) return false;
    m_Slots[i] = task;
    ++m_Count;
    return true;
  }

  // Takes out this very task, if it is in the table.
  bool Erase(const Task& task) {
    if (m_Count == 0) return false;
    std::size_t i = Home(HashOf(task));
    while (m_Slots[i] != &task) {
      if (!m_Slots[i]) return false;
      i = (i + 1) & m_Mask;
    }
    EraseAt(i);
    return true;
  }

  void EraseAt(std::size_t i) {
    // Backward shift: pull later entries of the probe run into the hole where they belong.
    for (std::size_t j = (i + 1) & m_Mask;; j = (j + 1) & m_Mask) {
      Task* t = m_Slots[j];
      if (!t) break;
      const std::size_t home = Home(HashOf(*t));
      // t may move to i unless its home lies cyclically in (i, j].
      if (((j - home) & m_Mask) >= ((j - i) & m_Mask)) {
        m_Slots[i] = t;
        i = j;
      }
    }
    m_Slots[i] = nullptr;
    --m_Count;
    // A table left sparse by a crowd that has gone would scatter the next lookups over cold
    // memory; the wide gap between growing and shrinking keeps a steady load from doing either.
    if (m_Slots.size() > kMinSize && m_Count * 8 < m_Slots.size()) Rehash(m_Slots.size() / 2);
  }

  void swap(TaskTable& o) noexcept {
    m_Slots.swap(o.m_Slots);
    std::swap(m_Mask, o.m_Mask);
    std::swap(m_Shift, o.m_Shift);
    std::swap(m_Count, o.m_Count);
  }
  template <class F>
  void ForEach(F&& f) const {
    for (Task* t : m_Slots)
      if (t) f(t);
  }

  void clear() {
    if (m_Count == 0) return;
    m_Count = 0;
    if (m_Slots.size() > kMinSize)
      Resize(kMinSize);
    else
      std::fill(m_Slots.begin(), m_Slots.end(), nullptr);
  }

 private:
  static constexpr std::size_t kMinSize = 32;

  std::size_t Home(std::size_t hash) const {
    return static_cast<std::size_t>((static_cast<uint64_t>(hash) * 11400714819323198485ull) >> m_Shift);
  }
  void Place(Task* task) {
    std::size_t i = Home(HashOf(*task));
    while (m_Slots[i]) i = (i + 1) & m_Mask;
    m_Slots[i] = task;
  }
  // Empty slots of that size, a power of two; the old slots are handed back.
  std::vector<Task*> Resize(std::size_t size) {
    std::vector<Task*> old(size, nullptr);
    old.swap(m_Slots);
    m_Mask = size - 1;
    m_Shift = 64 - std::countr_zero(size);
    return old;
  }
  void Rehash(std::size_t size) {
    for (Task* t : Resize(size))
      if (t) Place(t);
  }
  std::vector<Task*> m_Slots;
  std::size_t m_Mask = 0;
  int m_Shift = 63;
  std::size_t m_Count = 0;
};

std::size_t IdHash(int32_t id) { return static_cast<uint32_t>(id); }
std::size_t TaskIdHash(const Task& task) { return IdHash(task.id); }

// Registered tasks by id. Ids are handed out one after another, so the live ones mostly fit a
// window that a ring indexed by the id's low bits holds directly; an id whose slot is taken by a
// long-lived task goes to a hash table beside it, and the ring doubles when that fills up.
class TaskIds {
 public:
  std::size_t size() const { return m_Count; }

  Task* Find(int32_t id) const {
    Task* t = m_Ring[static_cast<uint32_t>(id) & m_Mask];
    if (t && t->id == id) [[likely]]
      return t;
    if (m_Overflow.size() == 0) return nullptr;
    return m_Overflow.Find(IdHash(id), [id](const Task& x) { return x.id == id; });
  }

  // Adds the task unless a task with its id is registered (an id still in use after the counter
  // wrapped keeps its task); false then.
  bool Insert(Task* task) {
    Task*& slot = m_Ring[static_cast<uint32_t>(task->id) & m_Mask];
    if (!slot && m_Overflow.size() == 0) [[likely]] {
      slot = task;
      ++m_Count;
      return true;
    }
    return InsertCrowded(task);
  }

  // For the scheduler's short paths: the ring slot of an id when it is free and no id waits in
  // the table beside the ring (so the id is registered nowhere), else null; and its direct use.
  Task** FreeSlot(int32_t id) {
    Task** slot = &m_Ring[static_cast<uint32_t>(id) & m_Mask];
    return !*slot && m_Overflow.size() == 0 ? slot : nullptr;
  }
  void PutInFreeSlot(Task** slot, Task* task) {
    *slot = task;
    ++m_Count;
  }
  Task** RingSlot(int32_t id) { return &m_Ring[static_cast<uint32_t>(id) & m_Mask]; }
  void EraseSlot(Task** slot) {
    *slot = nullptr;
    --m_Count;
  }

  // Takes out this very task, if it is registered.
  bool Erase(const Task& task) {
    Task*& slot = m_Ring[static_cast<uint32_t>(task.id) & m_Mask];
    if (slot == &task) [[likely]] {
      slot = nullptr;
    } else if (m_Overflow.size() == 0 || !m_Overflow.Erase(task)) {
      return false;
    }
    --m_Count;
    return true;
  }

  void clear() {
    std::fill(m_Ring.begin(), m_Ring.end(), nullptr);
    m_Overflow.clear();
    m_Count = 0;
  }

 private:
  static constexpr std::size_t kMinRing = 1024, kMaxRing = std::size_t{1} << 16;
  // The ring slot is taken, or ids wait in the table beside it.
  [[gnu::noinline]] bool InsertCrowded(Task* task) {
    const int32_t id = task->id;
    Task*& slot = m_Ring[static_cast<uint32_t>(id) & m_Mask];
    if (slot && slot->id == id) return false;
    if (m_Overflow.size() != 0 && m_Overflow.Find(IdHash(id), [id](const Task& x) { return x.id == id; })) return false;
    if (!slot) {
      slot = task;
    } else {
      m_Overflow.Insert(task, [](const Task&) { return false; });
      if (m_Overflow.size() * 4 > m_Ring.size() && m_Ring.size() < kMaxRing) Grow();
    }
    ++m_Count;
    return true;
  }
  void Grow() {
    std::vector<Task*> all;
    all.reserve(m_Count);
    for (Task* t : m_Ring)
      if (t) all.push_back(t);
    // The table's tasks, found through their ids' slots of a larger ring.
    std::vector<Task*> ring(m_Ring.size() * 2, nullptr);
    m_Ring.swap(ring);
    m_Mask = m_Ring.size() - 1;
    TaskTable<&TaskIdHash> overflow;
    overflow.swap(m_Overflow);
    overflow.ForEach([&all](Task* t) { all.push_back(t); });
    for (Task* t : all) {
      Task*& slot = m_Ring[static_cast<uint32_t>(t->id) & m_Mask];
      if (!slot)
        slot = t;
      else
        m_Overflow.Insert(t, [](const Task&) { return false; });
    }
  }

  std::vector<Task*> m_Ring = std::vector<Task*>(kMinRing, nullptr);
  std::size_t m_Mask = kMinRing - 1;
  TaskTable<&TaskIdHash> m_Overflow;
  std::size_t m_Count = 0;
};

}  // namespace

Scheduler::Task* Scheduler::Task::m_Current = nullptr;

struct SchedulerState {
  static std::size_t TaskActionHash(const Task& task) { return task.m_ActionHash; }

  int32_t m_UniqueId = 0;
  // Every task ever made, in chunks, so that tasks made together lie together; tasks are never
  // freed, so raw pointers to them stay valid. The free ones are handed out last released first.
  static constexpr std::size_t kChunk = 256;
  std::vector<std::unique_ptr<Task[]>> m_TaskChunks;
  std::size_t m_TasksMade = 0;
  // Free tasks linked through the tasks themselves.
  Task* m_FreeTasks = nullptr;
  TaskHeap m_TaskList{engine::Time::timeSource()};
  TaskHeap m_TaskUnscaledList{engine::Time::realtimeSource()};
  TaskQueue m_TaskUpdateList;
  TaskIds m_TaskIdMap;
  // Tasks of keyed callbacks (object methods, explicit identities) by the callback; a plain
  // callback's block holds its task itself.
  TaskTable<&SchedulerState::TaskActionHash> m_TaskActionMap;
  ObjectPool<std::shared_ptr<Scheduler::Proxy>> m_ProxyPool{
      [] { return std::shared_ptr<Scheduler::Proxy>(new Scheduler::Proxy()); }};

  int32_t NextId() {
    // Wrap instead of overflowing, and never hand out 0.
    m_UniqueId = static_cast<int32_t>(static_cast<uint32_t>(m_UniqueId) + 1u);
    if (m_UniqueId == 0) m_UniqueId = 1;
    return m_UniqueId;
  }

  // A free task (its callback null); a new one when the pool is empty.
  Task* GetTask() {
    Task* task = m_FreeTasks;
    if (task) [[likely]] {
      m_FreeTasks = task->m_NextFree;
      task->m_InPool = false;
    } else {
      task = MakeTask();
    }
    task->id = NextId();
    task->position = -1;
    task->destroyed = false;
    return task;
  }

  [[gnu::noinline]] Task* MakeTask() {
    if (m_TasksMade % kChunk == 0) m_TaskChunks.push_back(std::make_unique<Task[]>(kChunk));
    Task* task = &m_TaskChunks.back()[m_TasksMade % kChunk];
    ++m_TasksMade;
    return task;
  }

  // Releasing a task already free changes nothing. A task whose callback is still on the stack
  // (only in a step nested in a callback) is left out of the pool, so it is never reused under it.
  void ReleaseTask(Task* task) {
    if (task->m_InPool || task->m_Runs > 0) return;
    // Unregistered already (removal, the last run, or RemoveAll): the callback's block no
    // longer names this task.
    task->action = nullptr;
    task->destroyed = true;
    task->m_InPool = true;
    task->m_NextFree = m_FreeTasks;
    m_FreeTasks = task;
  }

  Task* FindId(int32_t id) const { return m_TaskIdMap.Find(id); }
  static auto SameAction(const Action& action, std::size_t hash) {
    return [&action, hash](const Task& t) { return t.m_ActionHash == hash && t.action == action; };
  }
  Task* FindAction(const Action& action) const {
    const Action::Block* block = action.m_Block;
    if (!block) return nullptr;
    if (!block->keyed) [[likely]]
      return static_cast<Task*>(block->task);
    return FindKeyed(action);
  }
  [[gnu::noinline]] Task* FindKeyed(const Action& action) const {
    if (m_TaskActionMap.size() == 0) return nullptr;
    const std::size_t hash = action.hash();
    return m_TaskActionMap.Find(hash, SameAction(action, hash));
  }
  // The plain callback's block forgets the task.
  static void Unbind(Task& task) {
    Action::Block* block = task.action.m_Block;
    if (block && !block->keyed && block->task == &task) block->task = nullptr;
  }

  TaskHeap& HeapOf(const Task& task) { return task.ignoreTimeScale ? m_TaskUnscaledList : m_TaskList; }

  // The caller has made sure no task has this callback.
  void Register(Task* task) {
    m_TaskIdMap.Insert(task);
    Action::Block* block = task->action.m_Block;
    if (block->keyed) [[unlikely]]
      RegisterKeyed(task);
    else
      block->task = task;
  }
  [[gnu::noinline]] void RegisterKeyed(Task* task) {
    task->m_ActionHash = task->action.hash();
    m_TaskActionMap.Insert(task, [](const Task&) { return false; });
  }

  void Unregister(Task& task) {
    m_TaskIdMap.Erase(task);
    Action::Block* block = task.action.m_Block;
    if (!block) return;
    if (block->keyed) [[unlikely]]
      m_TaskActionMap.Erase(task);
    else if (block->task == &task)
      block->task = nullptr;
  }

  // Counts down a run before it happens; the last allowed run unregisters the task.
  void CountDown(Task& task) {
    if (task.repeat > 0) {
      if (--task.repeat == 0) {
        Unregister(task);
        task.destroyed = true;
      }
    }
  }

  void Remove(Task* task) {
    Unregister(*task);
    Drop(task);
  }
  // The rest of a removal, once the task is unregistered.
  void Drop(Task* task) {
    task->destroyed = true;
    if (!task->running() && task->position >= 0) {
      HeapOf(*task).RemoveAt(task->position);
      ReleaseTask(task);
    } else if (task->m_Runs == 0) {
      // Per-frame tasks go back to the pool in the next step. A callback removing its own
      // task is still running: its callable is dropped after the run.
      task->action = nullptr;
    }
  }

  // Every schedule and removal the scheduler's short paths leave to the general one.
  [[gnu::noinline]] static int32_t ScheduleAnyCase(const Action& action, float interval, int32_t repeat, float delay,
                                                   bool ignoreTimeScale);
  [[gnu::noinline]] static bool RemoveIdAnyCase(int32_t taskId);

  static void Run(Task& task);
  void ProcessHeap(TaskHeap& heap, float now);
  void StepUpdates();
};

namespace {

Scheduler::FirstUseHook g_FirstUseHook = nullptr;

SchedulerState* g_State = nullptr;

SchedulerState& MakeState() {
  // Never destroyed: proxies and behaviours may still remove tasks while the process exits.
  g_State = new SchedulerState();
  // The teardown drops every task (and the script callbacks they hold) before the Lua state closes.
  engine::Player::AddShutdownHook(engine::ShutdownStage::Framework, &Scheduler::RemoveAll);
  // Set first, so the hook can use the scheduler.
  if (g_FirstUseHook) g_FirstUseHook();
  return *g_State;
}

inline SchedulerState& S() {
  if (g_State) [[likely]]
    return *g_State;
  return MakeState();
}

}  // namespace

// Runs the callback with the task marked as running; the mark is cleared even when it throws.
// The callable is called in place: a task whose callback is on the stack keeps its callable until
// the run ends, however the task is removed meanwhile.
void SchedulerState::Run(Task& task) {
  struct Current {
    Task& t;
    Task* outer;
    explicit Current(Task& task) : t(task), outer(Task::m_Current) {
      Task::m_Current = &t;
      ++t.m_Runs;
    }
    ~Current() {
      Task::m_Current = outer;
      if (--t.m_Runs == 0 && t.destroyed) t.action = nullptr;
    }
  } current(task);
  if (task.action) task.action();
}

void SchedulerState::StepUpdates() {
  std::size_t count = m_TaskUpdateList.size();
  while (count-- > 0 && !m_TaskUpdateList.empty()) {
    Task* task = m_TaskUpdateList.pop();
    if (task->destroyed) {
      ReleaseTask(task);
      continue;
    }
    CountDown(*task);
    auto finish = [&] {
      if (task->destroyed)
        ReleaseTask(task);
      else
        m_TaskUpdateList.push(task);
    };
    try {
      Run(*task);
    } catch (...) {
      finish();
      throw;
    }
    finish();
  }
}

void SchedulerState::ProcessHeap(TaskHeap& heap, float now) {
  while (!heap.empty()) {
    Task* task = heap.front();
    if (task->destroyed) {
      heap.RemoveAt(0);
      ReleaseTask(task);
      continue;
    }
    if (now < task->time) return;
    CountDown(*task);
    // After the run the task may no longer be first (a callback can schedule an earlier
    // task), so every step below uses the task's own position.
    bool stop = false;
    auto finish = [&] {
      if (task->position < 0) {  // dropped from the heap meanwhile
        if (task->destroyed) ReleaseTask(task);
        return;
      }
      if (task->destroyed) {
        heap.RemoveAt(task->position);
        ReleaseTask(task);
      } else if (task->interval != 0) {
        float next = task->time + task->interval;
        // A non-positive interval, or a due time float32 cannot advance, would catch up
        // forever: such a task waits for the next step instead.
        if (!(next > task->time)) {
          next = std::nextafter(std::max(now, task->time), std::numeric_limits<float>::infinity());
          if (!(next > now)) stop = true;
        }
        task->time = next;
        heap.Resort(task->position);
      } else {
        heap.RemoveAt(task->position);
        m_TaskUpdateList.push(task);
      }
    };
    try {
      Run(*task);
    } catch (...) {
      finish();
      throw;
    }
    finish();
    if (stop) return;
  }
}

namespace {
// A task is timed unless both its interval and its delay are 0. Comparing the bits without the
// sign (so -0 counts as 0, and NaN as not 0, as a float comparison would) keeps the test to
// integer operations.
inline bool IsTimed(float interval, float delay) {
  return ((std::bit_cast<uint32_t>(interval) | std::bit_cast<uint32_t>(delay)) << 1) != 0;
}
}  // namespace

int32_t Scheduler::Schedule(const Action& action, float interval, int32_t repeat, float delay, bool ignoreTimeScale) {
  // The common case, checked before anything changes: a plain callback, a free task, its id's
  // ring slot empty and room in the list it joins. Anything else takes the general path. The
  // values the stores below need are all read first, so no store makes the compiler read again.
  SchedulerState* s = g_State;
  Action::Block* block = action.m_Block;
  if (!s || !block || block->keyed) [[unlikely]]
    return SchedulerState::ScheduleAnyCase(action, interval, repeat, delay, ignoreTimeScale);
  if (block->task) return static_cast<Task*>(block->task)->id;
  const bool timed = IsTimed(interval, delay);
  TaskHeap& heap = ignoreTimeScale ? s->m_TaskUnscaledList : s->m_TaskList;
  Task* task = s->m_FreeTasks;
  const int32_t id = static_cast<int32_t>(static_cast<uint32_t>(s->m_UniqueId) + 1u);
  Task** slot = s->m_TaskIdMap.FreeSlot(id);
  if (!task || id == 0 || !slot || (timed ? heap.list.size() == heap.list.capacity() : s->m_TaskUpdateList.full()))
      [[unlikely]]
    return SchedulerState::ScheduleAnyCase(action, interval, repeat, delay, ignoreTimeScale);
  Task* const nextFree = task->m_NextFree;
  // Added in this order, in float32, as the general path does.
  const float time = timed ? (*heap.now + interval) + delay : 0.0f;
  s->m_FreeTasks = nextFree;
  s->m_UniqueId = id;
  task->m_InPool = false;
  task->id = id;
  task->destroyed = false;
  // A free task holds no callback, so taking this one is a store and a count.
  ++block->refs;
  task->action.m_Block = block;
  task->interval = interval;
  task->repeat = repeat >= 0 ? repeat : 0;
  task->time = time;
  task->ignoreTimeScale = timed && ignoreTimeScale;
  if (timed) {
    heap.Insert(task, time, id);
  } else {
    task->position = -1;
    s->m_TaskUpdateList.push(task);
  }
  s->m_TaskIdMap.PutInFreeSlot(slot, task);
  block->task = task;
  return id;
}

int32_t SchedulerState::ScheduleAnyCase(const Action& action, float interval, int32_t repeat, float delay,
                                        bool ignoreTimeScale) {
  Action::Block* block = action.m_Block;
  if (!block) [[unlikely]]
    throw engine::ArgumentNullException("action");
  auto& s = S();
  const bool timed = IsTimed(interval, delay);
  const float clock = !timed ? 0.0f : *(ignoreTimeScale ? s.m_TaskUnscaledList.now : s.m_TaskList.now);
  if (Task* existing = s.FindAction(action)) return existing->id;
  Task* task = s.GetTask();
  // A free task holds no callback, so taking this one is a store and a count.
  ++block->refs;
  task->action.m_Block = block;
  task->interval = interval;
  task->repeat = repeat >= 0 ? repeat : 0;
  task->ignoreTimeScale = false;
  if (timed) {
    task->time = clock + interval;
    task->time = task->time + delay;
    task->ignoreTimeScale = ignoreTimeScale;
    s.HeapOf(*task).Insert(task);
  } else {
    task->time = 0;
    s.m_TaskUpdateList.push(task);
  }
  s.Register(task);
  return task->id;
}

bool SchedulerState::RemoveIdAnyCase(int32_t taskId) {
  auto& s = S();
  Task* task = s.FindId(taskId);
  if (!task) return false;
  s.Remove(task);
  return true;
}

bool Scheduler::RemoveId(int32_t taskId) {
  // The common case: a waiting timed task of a plain callback, found in its ring slot, whose
  // callback keeps other copies and is not on the stack (a task runs only with m_Runs above 0).
  // Anything else takes the general path.
  SchedulerState* s = g_State;
  if (!s) [[unlikely]]
    return SchedulerState::RemoveIdAnyCase(taskId);
  Task** slot = s->m_TaskIdMap.RingSlot(taskId);
  Task* task = *slot;
  Action::Block* block = task && task->id == taskId ? task->action.m_Block : nullptr;
  if (!block || block->keyed || block->refs < 2 || task->position < 0 || task->m_Runs != 0) [[unlikely]]
    return SchedulerState::RemoveIdAnyCase(taskId);
  const int32_t position = task->position;
  TaskHeap& heap = task->ignoreTimeScale ? s->m_TaskUnscaledList : s->m_TaskList;
  Task* const freeTasks = s->m_FreeTasks;
  s->m_TaskIdMap.EraseSlot(slot);
  // A registered task of a plain callback is the one its block names.
  block->task = nullptr;
  --block->refs;
  task->action.m_Block = nullptr;
  task->destroyed = true;
  task->m_InPool = true;
  task->m_NextFree = freeTasks;
  s->m_FreeTasks = task;
  heap.Remove(task, position);
  return true;
}

bool Scheduler::Remove(const Action& action) {
  auto& s = S();
  Task* task = s.FindAction(action);
  if (!task) return false;
  s.Remove(task);
  return true;
}

void Scheduler::RemoveAll() {
  auto& s = S();
  Task* running = Task::m_Current;
  // Every task but a running one goes back to the pool, removed ones still queued too. The pool
  // is refilled in the order the tasks were made, so the next tasks handed out lie together.
  s.m_FreeTasks = nullptr;
  for (std::size_t i = s.m_TasksMade; i-- > 0;) {
    Task* task = &s.m_TaskChunks[i / SchedulerState::kChunk][i % SchedulerState::kChunk];
    task->m_InPool = false;
    SchedulerState::Unbind(*task);
    if (task->m_Runs > 0)
      task->destroyed = true;  // its step drops it after the run
    else
      s.ReleaseTask(task);
  }
  for (TaskHeap* heap : {&s.m_TaskList, &s.m_TaskUnscaledList}) {
    if (heap->empty()) continue;
    // The running task stays, alone, so the step that runs it can finish its bookkeeping.
    Task* keep = nullptr;
    if (running && running->position >= 0 && running->position < static_cast<int32_t>(heap->size()) &&
        heap->at(static_cast<std::size_t>(running->position)) == running)
      keep = running;
    heap->clear();
    if (keep) heap->Insert(keep);
  }
  s.m_TaskUpdateList.clear();
  s.m_TaskIdMap.clear();
  s.m_TaskActionMap.clear();
}

void Scheduler::Step() {
  auto& s = S();
  Step(*s.m_TaskList.now, *s.m_TaskUnscaledList.now);
}

void Scheduler::Step(float gameTime, float realTime) {
  auto& s = S();
  s.StepUpdates();
  s.ProcessHeap(s.m_TaskList, gameTime);
  s.ProcessHeap(s.m_TaskUnscaledList, realTime);
}

void Scheduler::SetClocks(const float* gameTime, const float* realTime) {
  auto& s = S();
  s.m_TaskList.now = gameTime ? gameTime : engine::Time::timeSource();
  s.m_TaskUnscaledList.now = realTime ? realTime : engine::Time::realtimeSource();
}

void Scheduler::SetFirstUseHook(FirstUseHook hook) { g_FirstUseHook = hook; }

Scheduler::Task* Scheduler::Find(int32_t taskId) { return S().FindId(taskId); }

std::size_t Scheduler::taskCount() { return S().m_TaskIdMap.size(); }

// Proxy

std::shared_ptr<Scheduler::Proxy> Scheduler::Proxy::Get() { return S().m_ProxyPool.Get(); }

void Scheduler::Proxy::Release(const std::shared_ptr<Proxy>& proxy) {
  if (!proxy) return;
  proxy->Dispose();
  S().m_ProxyPool.Release(proxy);
}

Scheduler::Proxy::~Proxy() { Dispose(); }

void Scheduler::Proxy::Dispose() {
  if (m_TaskIds.empty()) return;
  for (int32_t id : m_TaskIds) Scheduler::RemoveId(id);
  m_TaskIds.clear();
}

int32_t Scheduler::Proxy::Add(int32_t id) {
  if (std::find(m_TaskIds.begin(), m_TaskIds.end(), id) == m_TaskIds.end()) m_TaskIds.push_back(id);
  return id;
}

int32_t Scheduler::Proxy::Update(const Action& a) { return Add(Scheduler::Update(a)); }
int32_t Scheduler::Proxy::Update(const Action& a, int32_t repeat) { return Add(Scheduler::Update(a, repeat)); }
int32_t Scheduler::Proxy::Timeout(const Action& a) { return Add(Scheduler::Timeout(a)); }
int32_t Scheduler::Proxy::Timeout(const Action& a, float delay) { return Add(Scheduler::Timeout(a, delay)); }
int32_t Scheduler::Proxy::Timeout(const Action& a, float delay, bool unscaled) {
  return Add(Scheduler::Timeout(a, delay, unscaled));
}
int32_t Scheduler::Proxy::Interval(const Action& a, float interval) { return Add(Scheduler::Interval(a, interval)); }
int32_t Scheduler::Proxy::Interval(const Action& a, float interval, bool unscaled) {
  return Add(Scheduler::Interval(a, interval, unscaled));
}
int32_t Scheduler::Proxy::Interval(const Action& a, float interval, int32_t repeat) {
  return Add(Scheduler::Interval(a, interval, repeat));
}
int32_t Scheduler::Proxy::Interval(const Action& a, float interval, int32_t repeat, bool unscaled) {
  return Add(Scheduler::Interval(a, interval, repeat, unscaled));
}
int32_t Scheduler::Proxy::Interval(const Action& a, float interval, int32_t repeat, float delay) {
  return Add(Scheduler::Interval(a, interval, repeat, delay));
}
int32_t Scheduler::Proxy::Interval(const Action& a, float interval, int32_t repeat, float delay, bool unscaled) {
  return Add(Scheduler::Interval(a, interval, repeat, delay, unscaled));
}

bool Scheduler::Proxy::Remove(int32_t& taskId) {
  auto it = std::find(m_TaskIds.begin(), m_TaskIds.end(), taskId);
  if (it == m_TaskIds.end()) return false;
  m_TaskIds.erase(it);
  return Scheduler::Remove(taskId);
}

bool Scheduler::Proxy::Remove(const Action& action) {
  auto& s = S();
  Task* task = s.FindAction(action);
  if (!task) return false;
  if (auto it = std::find(m_TaskIds.begin(), m_TaskIds.end(), task->id); it != m_TaskIds.end()) m_TaskIds.erase(it);
  s.Remove(task);
  return true;
}

}  // namespace Orvex
