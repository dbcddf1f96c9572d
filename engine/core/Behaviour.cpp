#include "engine/core/Behaviour.h"

#include <algorithm>
#include <vector>

#include "engine/core/LifeCycle.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

// Each list of enabled behaviours is kept sorted by instance id. A behaviour that leaves one
// leaves its id behind with an empty place (so the list stays sorted and binary search finds
// anyone), and the places are reclaimed once they are half the list: leaving takes logarithmic
// time, not a scan and a shift of everything after it.
struct Entry {
  int id;
  Behaviour* b;  // null once it left
};

struct EnabledList {
  std::vector<Entry> list;        // by instance id
  std::size_t holes = 0;          // entries of list that left
  std::vector<Behaviour*> added;  // enabled while the lists were being walked
};

// Every enabled behaviour, and per frame call those whose class may do something in it.
enum Phase { kAll = 0, kUpdate = 1, kLateUpdate = 2, kRenderObject = 3, kPhases = 4 };

struct Registry {
  EnabledList lists[kPhases];
  // Waiting for Start; each holds its place (null once it left), so joining and leaving allocate
  // nothing once the list has grown to its working size.
  std::vector<Behaviour*> pending;
  std::size_t pendingHoles = 0;
  std::vector<Behaviour*> starting;  // the pending snapshot the start phase is walking
  int iterating = 0;
};

Registry& R() {
  // Never destroyed: objects released during exit may still reach it.
  static Registry* r = new Registry;
  return *r;
}

// Dereferences both sides, so a sorted search may only run on a list without null slots.
bool ById(const Behaviour* a, const Behaviour* b) { return a->GetInstanceID() < b->GetInstanceID(); }

void InsertSorted(std::vector<Entry>& v, Behaviour* b) {
  const int id = b->GetInstanceID();
  auto at = std::upper_bound(v.begin(), v.end(), id, [](int x, const Entry& e) { return x < e.id; });
  v.insert(at, Entry{id, b});
}

void Compact(EnabledList& l) {
  if (l.holes == 0) return;
  std::erase_if(l.list, [](const Entry& e) { return e.b == nullptr; });
  l.holes = 0;
}

void Leave(EnabledList& l, Entry& e) {
  e.b = nullptr;
  ++l.holes;
}

void Merge() {
  for (EnabledList& l : R().lists) {
    if (l.holes * 2 >= l.list.size()) Compact(l);
    for (Behaviour* b : l.added) InsertSorted(l.list, b);
    l.added.clear();
  }
}

template <class F>
void Walk(Phase phase, F&& fn) {
  Registry& r = R();
  EnabledList& l = r.lists[phase];
  ++r.iterating;
  struct Done {
    ~Done() {
      if (--R().iterating == 0) Merge();
    }
  } done;
  const std::size_t n = l.list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = l.list[i].b;
    if (!b) continue;
    // Held for the call: a behaviour may destroy its own node at once.
    std::shared_ptr<Object> keep = b->weak_from_this().lock();
    if (fn(*b) && l.list[i].b == b) Leave(l, l.list[i]);
  }
}

}  // namespace

// The frame-call lists a behaviour belongs in while enabled.
bool LifeCycle::InPhase(const Behaviour& b, int phase) {
  switch (phase) {
    case kUpdate:
      return !(b.m_Unused & Behaviour::kNoUpdate);
    case kLateUpdate:
      return !(b.m_Unused & Behaviour::kNoLateUpdate);
    case kRenderObject:
      return !(b.m_Unused & Behaviour::kNoRenderObject);
    default:
      return true;
  }
}

void LifeCycle::SafeCall(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Write(LogType::Exception, "System.Exception: unknown exception");
  }
}

// Does the same as SafeCall for a member function, without building a std::function for each
// behaviour in each frame.
void LifeCycle::Safe(Behaviour& b, void (Behaviour::*call)()) {
  try {
    (b.*call)();
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Write(LogType::Exception, "System.Exception: unknown exception");
  }
}

void LifeCycle::Register(Behaviour* b) {
  Registry& r = R();
  for (int phase = 0; phase < kPhases; ++phase) {
    if (!InPhase(*b, phase)) continue;
    EnabledList& l = r.lists[phase];
    if (r.iterating > 0)
      l.added.push_back(b);
    else
      InsertSorted(l.list, b);
  }
  if (!b->started() && b->m_PendingPlace == Behaviour::kNotPending) {
    b->m_PendingPlace = r.pending.size();
    r.pending.push_back(b);
  }
}

void LifeCycle::Unregister(Behaviour* b) {
  Registry& r = R();
  const int id = b->GetInstanceID();
  for (EnabledList& l : r.lists) {
    auto it = std::lower_bound(l.list.begin(), l.list.end(), id, [](const Entry& e, int x) { return e.id < x; });
    for (; it != l.list.end() && it->id == id; ++it)
      if (it->b == b) {
        Leave(l, *it);
        if (r.iterating == 0 && l.holes * 2 >= l.list.size()) Compact(l);
        break;
      }
    if (!l.added.empty()) std::erase(l.added, b);
  }
  if (b->m_PendingPlace != Behaviour::kNotPending) {
    r.pending[b->m_PendingPlace] = nullptr;
    b->m_PendingPlace = Behaviour::kNotPending;
    // Reclaimed once the holes are half the list (no frame may run between many toggles).
    if (++r.pendingHoles * 2 >= r.pending.size()) {
      std::erase(r.pending, nullptr);
      for (std::size_t i = 0; i < r.pending.size(); ++i) r.pending[i]->m_PendingPlace = i;
      r.pendingHoles = 0;
    }
  }
  if (!r.starting.empty()) std::replace(r.starting.begin(), r.starting.end(), b, static_cast<Behaviour*>(nullptr));
}

void LifeCycle::RunStart() {
  Registry& r = R();
  for (Behaviour* b : r.pending)
    if (b) {
      b->m_PendingPlace = Behaviour::kNotPending;
      r.starting.push_back(b);
    }
  r.pending.clear();
  r.pendingHoles = 0;
  std::sort(r.starting.begin(), r.starting.end(), ById);
  for (std::size_t i = 0; i < r.starting.size(); ++i) {
    Behaviour* b = r.starting[i];
    if (!b || b->started() || !b->isActiveAndEnabled()) continue;
    b->m_Started = true;
    Safe(*b, &Behaviour::Start);
  }
  r.starting.clear();
}

// Each walk calls the behaviours of its list; one whose class turns out not to override the call
// leaves that list (true from the walker), for good.
void LifeCycle::RunUpdate() {
  Walk(kUpdate, [](Behaviour& b) {
    if (b.started()) Safe(b, &Behaviour::Update);
    return (b.m_Unused & Behaviour::kNoUpdate) != 0;
  });
}

void LifeCycle::RunLateUpdate() {
  Walk(kLateUpdate, [](Behaviour& b) {
    if (b.started()) Safe(b, &Behaviour::LateUpdate);
    return (b.m_Unused & Behaviour::kNoLateUpdate) != 0;
  });
}

void LifeCycle::RunRenderObject() {
  Walk(kRenderObject, [](Behaviour& b) {
    if (b.started()) Safe(b, &Behaviour::OnRenderObject);
    return (b.m_Unused & Behaviour::kNoRenderObject) != 0;
  });
}

void LifeCycle::ForEachEnabled(const std::function<void(Behaviour&)>& fn) {
  Walk(kAll, [&fn](Behaviour& b) {
    SafeCall([&] { fn(b); });
    return false;
  });
}

std::size_t LifeCycle::enabledCount() {
  const EnabledList& l = R().lists[kAll];
  return l.list.size() - l.holes + l.added.size();
}

std::size_t LifeCycle::pendingStartCount() { return R().pending.size() - R().pendingHoles; }

Behaviour::~Behaviour() {
  LifeCycle::Unregister(this);
  Coroutine::StopAll(this);
}

void Behaviour::set_enabled(bool value) {
  if (m_Enabled == value) return;
  m_Enabled = value;
  // Without a node only the flag is stored; HandleBecameLive reads it later.
  if (!node() || destroyed()) return;
  if (value) {
    if (m_Awoken && !m_EnableCalled && node()->isLive()) CallEnable();
  } else if (m_EnableCalled) {
    CallDisable();
  }
}

void Behaviour::CallEnable() {
  m_EnableCalled = true;
  StructureVersion::Advance();
  LifeCycle::Register(this);
  LifeCycle::Safe(*this, &Behaviour::OnEnable);
}

void Behaviour::CallDisable() {
  m_EnableCalled = false;
  StructureVersion::Advance();
  LifeCycle::Unregister(this);
  LifeCycle::Safe(*this, &Behaviour::OnDisable);
}

void Behaviour::HandleBecameLive() {
  if (destroyed()) return;
  if (!m_Awoken) {
    m_Awoken = true;
    LifeCycle::Safe(*this, &Behaviour::Awake);
  }
  // Everything is tested again because Awake may have disabled, enabled, detached or destroyed
  // this behaviour.
  if (m_Enabled && !m_EnableCalled && !destroyed() && node() && node()->isLive()) CallEnable();
}

void Behaviour::HandleBecameDead() {
  if (m_EnableCalled) CallDisable();
  // Outside the test above, since a disabled behaviour can still have running routines.
  Coroutine::StopAll(this);
}

void Behaviour::HandleDestroy() {
  if (m_EnableCalled) CallDisable();
  Coroutine::StopAll(this);
  LifeCycle::Unregister(this);
  if (m_Awoken && !m_DestroyCalled) {
    m_DestroyCalled = true;
    LifeCycle::Safe(*this, &Behaviour::OnDestroy);
  }
  Coroutine::StopAll(this);  // OnDestroy may have started one
}

std::shared_ptr<Coroutine> Behaviour::StartCoroutine(std::unique_ptr<RoutineBody> body) {
  return Coroutine::Start(this, std::move(body));
}

std::shared_ptr<Coroutine> Behaviour::StartCoroutine(Routine routine) {
  return Coroutine::Start(this, std::make_unique<Routine>(std::move(routine)));
}

void Behaviour::StopCoroutine(const std::shared_ptr<Coroutine>& routine) {
  // A null routine or one owned by another behaviour is ignored.
  if (routine && routine->owner() == this) routine->Stop();
}

void Behaviour::StopAllCoroutines() { Coroutine::StopAll(this); }

std::shared_ptr<Coroutine> Behaviour::Invoke(std::function<void()> fn, float seconds) {
  bool waited = false;
  return StartCoroutine(
      std::make_unique<FunctionRoutine>([fn = std::move(fn), seconds, waited]() mutable -> std::optional<Yield> {
        if (!waited) {
          waited = true;
          return Yield::Seconds(seconds);
        }
        fn();
        return std::nullopt;
      }));
}

}  // namespace engine
