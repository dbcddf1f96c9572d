#include "orvex/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Exception.h"
#include "engine/core/Time.h"

namespace Orvex {

using TaskPtr = std::shared_ptr<Scheduler::Task>;

namespace {

// First-in first-out queue on a ring buffer: a warm queue allocates nothing, unlike std::deque,
// which frees and allocates blocks as it crawls through memory.
class TaskQueue {
public:
    std::size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    void push(TaskPtr task) {
        if (m_Count == m_Ring.size()) Grow();
        m_Ring[(m_Head + m_Count) % m_Ring.size()] = std::move(task);
        ++m_Count;
    }
    TaskPtr pop() {
        TaskPtr task = std::move(m_Ring[m_Head]);
        m_Head = (m_Head + 1) % m_Ring.size();
        --m_Count;
        return task;
    }
    void clear() {
        for (std::size_t i = 0; i < m_Count; ++i) m_Ring[(m_Head + i) % m_Ring.size()].reset();
        m_Head = 0;
        m_Count = 0;
    }

private:
    void Grow() {
        std::vector<TaskPtr> ring(std::max<std::size_t>(16, m_Ring.size() * 2));
        for (std::size_t i = 0; i < m_Count; ++i) ring[i] = std::move(m_Ring[(m_Head + i) % m_Ring.size()]);
        m_Ring = std::move(ring);
        m_Head = 0;
    }
    std::vector<TaskPtr> m_Ring;
    std::size_t m_Head = 0;
    std::size_t m_Count = 0;
};

// Binary min-heap by task order; every move writes the task's position.
class TaskHeap {
public:
    std::vector<TaskPtr> list;

    bool empty() const { return list.empty(); }
    const TaskPtr& front() const { return list.front(); }

    void Insert(TaskPtr task) {
        list.push_back(nullptr);
        SiftUp(static_cast<int32_t>(list.size() - 1), std::move(task));
    }

    // Restores the order below i after the task at i became later.
    void Resort(int32_t i) {
        if (i < 0 || i >= static_cast<int32_t>(list.size())) return;
        TaskPtr task = std::move(list[i]);
        SiftDown(i, std::move(task));
    }

    void RemoveAt(int32_t i) {
        const auto n = static_cast<int32_t>(list.size());
        if (i < 0 || i >= n) return;
        list[i]->position = -1;
        if (i == n - 1) {
            list.pop_back();
            return;
        }
        TaskPtr moved = std::move(list.back());
        list.pop_back();
        Task* raw = moved.get();
        SiftDown(i, std::move(moved));
        if (raw->position == i) {
            TaskPtr again = std::move(list[i]);
            SiftUp(i, std::move(again));
        }
    }

    void clear() {
        for (auto& t : list) t->position = -1;
        list.clear();
    }

private:
    using Task = Scheduler::Task;
    void Place(int32_t i, TaskPtr task) {
        task->position = i;
        list[i] = std::move(task);
    }
    void SiftUp(int32_t i, TaskPtr task) {
        while (i > 0) {
            const int32_t parent = (i - 1) / 2;
            if (*list[parent] < *task) break;
            Place(i, std::move(list[parent]));
            i = parent;
        }
        Place(i, std::move(task));
    }
    void SiftDown(int32_t i, TaskPtr task) {
        const auto n = static_cast<int32_t>(list.size());
        while (2 * i + 1 < n) {
            int32_t child = 2 * i + 1;
            if (child + 1 < n && *list[child] > *list[child + 1]) ++child;
            if (*task < *list[child]) break;
            Place(i, std::move(list[child]));
            i = child;
        }
        Place(i, std::move(task));
    }
};

float EngineGameTime();
float EngineRealTime();

} // namespace

Scheduler::Task* Scheduler::Task::m_Current = nullptr;

struct SchedulerState {
    int32_t m_UniqueId = 0;
    ClassPool<Scheduler::Task> m_TaskPool{
        [this](const TaskPtr& task) {
            task->id = NextId();
            task->position = -1;
            task->destroyed = false;
        },
        [](const TaskPtr& task) {
            task->action = nullptr;
            task->destroyed = true;
        }};
    TaskHeap m_TaskList;
    TaskHeap m_TaskUnscaledList;
    TaskQueue m_TaskUpdateList;
    std::unordered_map<int32_t, TaskPtr> m_TaskIdMap;
    std::unordered_map<Action, TaskPtr> m_TaskActionMap;
    ObjectPool<std::shared_ptr<Scheduler::Proxy>> m_ProxyPool{
        [] { return std::shared_ptr<Scheduler::Proxy>(new Scheduler::Proxy()); }};
    Scheduler::ClockFn gameClock = &EngineGameTime;
    Scheduler::ClockFn realClock = &EngineRealTime;

    int32_t NextId() {
        // Wrap instead of overflowing, and never hand out 0.
        m_UniqueId = static_cast<int32_t>(static_cast<uint32_t>(m_UniqueId) + 1u);
        if (m_UniqueId == 0) m_UniqueId = 1;
        return m_UniqueId;
    }

    TaskHeap& HeapOf(const Scheduler::Task& task) { return task.ignoreTimeScale ? m_TaskUnscaledList : m_TaskList; }

    void Register(const TaskPtr& task) {
        auto& idNode = task->m_IdNode;
        if (idNode.empty()) {
            m_TaskIdMap.emplace(task->id, task);
        } else {
            idNode.key() = task->id;
            idNode.mapped() = task;
            m_TaskIdMap.insert(std::move(idNode));
        }
        auto& actionNode = task->m_ActionNode;
        if (actionNode.empty()) {
            m_TaskActionMap.emplace(task->action, task);
        } else {
            actionNode.key() = task->action;
            actionNode.mapped() = task;
            m_TaskActionMap.insert(std::move(actionNode));
        }
    }

    // Takes the task out of both maps, keeping the nodes with the task for its next registration.
    void Unregister(Scheduler::Task& task) {
        if (auto it = m_TaskIdMap.find(task.id); it != m_TaskIdMap.end() && it->second.get() == &task) {
            auto node = m_TaskIdMap.extract(it);
            node.mapped().reset();
            task.m_IdNode = std::move(node);
        }
        if (auto it = m_TaskActionMap.find(task.action); it != m_TaskActionMap.end() && it->second.get() == &task) {
            auto node = m_TaskActionMap.extract(it);
            node.mapped().reset();
            node.key() = nullptr;
            task.m_ActionNode = std::move(node);
        }
    }

    // Counts down a run before it happens; the last allowed run unregisters the task.
    void CountDown(Scheduler::Task& task) {
        if (task.repeat > 0) {
            if (--task.repeat == 0) {
                Unregister(task);
                task.destroyed = true;
            }
        }
    }

    void Remove(const TaskPtr& task) {
        Unregister(*task);
        task->action = nullptr;
        task->destroyed = true;
        if (!task->running() && task->position >= 0) {
            HeapOf(*task).RemoveAt(task->position);
            m_TaskPool.Release(task);
        }
    }

    void ProcessHeap(TaskHeap& heap, float now);
    void StepUpdates();
};

namespace {

Scheduler::FirstUseHook g_FirstUseHook = nullptr;

SchedulerState& S() {
    // Never destroyed: proxies and behaviours may still remove tasks while the process exits.
    static SchedulerState* state = new SchedulerState();
    static const bool hosted = [] {
        if (g_FirstUseHook) g_FirstUseHook();
        return true;
    }();
    (void)hosted;
    return *state;
}

// Runs the callback with the task marked as running; the mark is cleared even when it throws.
void Run(Scheduler::Task& task) {
    struct Current {
        explicit Current(Scheduler::Task& t) { Scheduler::Task::m_Current = &t; }
        ~Current() { Scheduler::Task::m_Current = nullptr; }
    } current(task);
    Action action = task.action;  // the callback may remove its own task
    if (action) action();
}

} // namespace

void SchedulerState::StepUpdates() {
    std::size_t count = m_TaskUpdateList.size();
    while (count-- > 0 && !m_TaskUpdateList.empty()) {
        TaskPtr task = m_TaskUpdateList.pop();
        if (task->destroyed) {
            m_TaskPool.Release(task);
            continue;
        }
        CountDown(*task);
        auto finish = [&] {
            if (task->destroyed) m_TaskPool.Release(task);
            else m_TaskUpdateList.push(task);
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
        TaskPtr task = heap.front();
        if (task->destroyed) {
            heap.RemoveAt(0);
            m_TaskPool.Release(task);
            continue;
        }
        if (now < task->time) return;
        CountDown(*task);
        // After the run the task may no longer be first (a callback can schedule an earlier
        // task), so every step below uses the task's own position.
        bool stop = false;
        auto finish = [&] {
            if (task->position < 0) return;  // RemoveAll dropped it from the heap
            if (task->destroyed) {
                heap.RemoveAt(task->position);
                m_TaskPool.Release(task);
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

int32_t Scheduler::Schedule(const Action& action, float interval, int32_t repeat, float delay, bool ignoreTimeScale) {
    if (!action) throw engine::ArgumentNullException("action");
    auto& s = S();
    if (auto it = s.m_TaskActionMap.find(action); it != s.m_TaskActionMap.end()) return it->second->id;
    TaskPtr task = s.m_TaskPool.Get();
    task->action = action;
    task->interval = interval;
    task->repeat = repeat >= 0 ? repeat : 0;
    task->ignoreTimeScale = false;
    if (interval != 0 || delay != 0) {
        const float clock = ignoreTimeScale ? s.realClock() : s.gameClock();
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

int32_t Scheduler::Update(const Action& a) { return Schedule(a, 0, 0, 0, false); }
int32_t Scheduler::Update(const Action& a, int32_t repeat) { return Schedule(a, 0, repeat, 0, false); }
int32_t Scheduler::Timeout(const Action& a) { return Schedule(a, 0, 1, 0, false); }
int32_t Scheduler::Timeout(const Action& a, float delay) { return Schedule(a, 0, 1, delay, false); }
int32_t Scheduler::Timeout(const Action& a, float delay, bool unscaled) { return Schedule(a, 0, 1, delay, unscaled); }
int32_t Scheduler::Interval(const Action& a, float interval) { return Schedule(a, interval, 0, 0, false); }
int32_t Scheduler::Interval(const Action& a, float interval, bool unscaled) {
    return Schedule(a, interval, 0, 0, unscaled);
}
int32_t Scheduler::Interval(const Action& a, float interval, int32_t repeat) {
    return Schedule(a, interval, repeat, 0, false);
}
int32_t Scheduler::Interval(const Action& a, float interval, int32_t repeat, bool unscaled) {
    return Schedule(a, interval, repeat, 0, unscaled);
}
int32_t Scheduler::Interval(const Action& a, float interval, int32_t repeat, float delay) {
    return Schedule(a, interval, repeat, delay, false);
}
int32_t Scheduler::Interval(const Action& a, float interval, int32_t repeat, float delay, bool unscaled) {
    return Schedule(a, interval, repeat, delay, unscaled);
}

bool Scheduler::Remove(int32_t& taskId) {
    if (!RemoveId(taskId)) return false;
    taskId = 0;
    return true;
}

bool Scheduler::RemoveId(int32_t taskId) {
    auto& s = S();
    auto it = s.m_TaskIdMap.find(taskId);
    if (it == s.m_TaskIdMap.end()) return false;
    TaskPtr task = it->second;
    s.Remove(task);
    return true;
}

bool Scheduler::Remove(const Action& action) {
    auto& s = S();
    auto it = s.m_TaskActionMap.find(action);
    if (it == s.m_TaskActionMap.end()) return false;
    TaskPtr task = it->second;
    s.Remove(task);
    return true;
}

void Scheduler::RemoveAll() {
    auto& s = S();
    Task* running = Task::m_Current;
    for (auto& [id, task] : s.m_TaskIdMap) {
        if (task.get() == running) task->destroyed = true;
        else s.m_TaskPool.Release(task);
    }
    for (TaskHeap* heap : {&s.m_TaskList, &s.m_TaskUnscaledList}) {
        if (heap->empty()) continue;
        // The running task stays, alone, so the step that runs it can finish its bookkeeping.
        TaskPtr keep;
        if (running && running->position >= 0 && running->position < static_cast<int32_t>(heap->list.size()) &&
            heap->list[running->position].get() == running)
            keep = heap->list[running->position];
        heap->clear();
        if (keep) heap->Insert(keep);
    }
    s.m_TaskUpdateList.clear();
    s.m_TaskIdMap.clear();
    s.m_TaskActionMap.clear();
}

void Scheduler::Step() {
    auto& s = S();
    Step(s.gameClock(), s.realClock());
}

void Scheduler::Step(float gameTime, float realTime) {
    auto& s = S();
    s.StepUpdates();
    s.ProcessHeap(s.m_TaskList, gameTime);
    s.ProcessHeap(s.m_TaskUnscaledList, realTime);
}

void Scheduler::SetClocks(ClockFn gameTime, ClockFn realTime) {
    auto& s = S();
    s.gameClock = gameTime ? gameTime : &EngineGameTime;
    s.realClock = realTime ? realTime : &EngineRealTime;
}

void Scheduler::SetFirstUseHook(FirstUseHook hook) { g_FirstUseHook = hook; }

Scheduler::Task* Scheduler::Find(int32_t taskId) {
    auto& s = S();
    auto it = s.m_TaskIdMap.find(taskId);
    return it == s.m_TaskIdMap.end() ? nullptr : it->second.get();
}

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
    auto found = s.m_TaskActionMap.find(action);
    if (found == s.m_TaskActionMap.end()) return false;
    TaskPtr task = found->second;
    if (auto it = std::find(m_TaskIds.begin(), m_TaskIds.end(), task->id); it != m_TaskIds.end()) m_TaskIds.erase(it);
    s.Remove(task);
    return true;
}

namespace {
float EngineGameTime() { return engine::Time::time(); }
float EngineRealTime() { return engine::Time::realtimeSinceStartup(); }
} // namespace

} // namespace Orvex
