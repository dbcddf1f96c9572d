#include "engine/core/Behaviour.h"

#include <algorithm>
#include <vector>

#include "engine/core/LifeCycle.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

struct Registry {
  std::vector<Behaviour*> list;      // enabled, by instance id
  std::vector<Behaviour*> added;     // enabled while the list was being walked
  std::vector<Behaviour*> pending;   // waiting for Start
  std::vector<Behaviour*> starting;  // the pending snapshot the start phase is walking
  int iterating = 0;
  bool dirty = false;
};

Registry& R() {
  // Never destroyed: objects released during exit may still reach it.
  static Registry* r = new Registry;
  return *r;
}

bool ById(const Behaviour* a, const Behaviour* b) { return a->GetInstanceID() < b->GetInstanceID(); }

void InsertSorted(std::vector<Behaviour*>& v, Behaviour* b) {
  v.insert(std::upper_bound(v.begin(), v.end(), b, ById), b);
}

void Merge() {
  Registry& r = R();
  if (r.dirty) {
    std::erase(r.list, nullptr);
    r.dirty = false;
  }
  for (Behaviour* b : r.added) InsertSorted(r.list, b);
  r.added.clear();
}

template <class F>
void Walk(F&& fn) {
  Registry& r = R();
  ++r.iterating;
  struct Done {
    ~Done() {
      if (--R().iterating == 0) Merge();
    }
  } done;
  const std::size_t n = r.list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = r.list[i];
    if (!b) continue;
    // Held for the call: a behaviour may destroy its own node at once.
    std::shared_ptr<Object> keep = b->weak_from_this().lock();
    fn(*b);
  }
}

}  // namespace

void LifeCycle::SafeCall(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Write(LogType::Exception, "System.Exception: unknown exception");
  }
}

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
  if (r.iterating > 0)
    r.added.push_back(b);
  else
    InsertSorted(r.list, b);
  if (!b->started()) r.pending.push_back(b);
}

void LifeCycle::Unregister(Behaviour* b) {
  Registry& r = R();
  auto it = std::find(r.list.begin(), r.list.end(), b);
  if (it != r.list.end()) {
    if (r.iterating > 0) {
      *it = nullptr;
      r.dirty = true;
    } else {
      r.list.erase(it);
    }
  }
  std::erase(r.added, b);
  std::erase(r.pending, b);
  std::replace(r.starting.begin(), r.starting.end(), b, static_cast<Behaviour*>(nullptr));
}

void LifeCycle::RunStart() {
  Registry& r = R();
  r.starting.swap(r.pending);
  r.pending.clear();
  std::sort(r.starting.begin(), r.starting.end(), ById);
  for (std::size_t i = 0; i < r.starting.size(); ++i) {
    Behaviour* b = r.starting[i];
    if (!b || b->started() || !b->isActiveAndEnabled()) continue;
    b->m_Started = true;
    Safe(*b, &Behaviour::Start);
  }
  r.starting.clear();
}

void LifeCycle::RunUpdate() {
  Walk([](Behaviour& b) {
    if (b.started()) Safe(b, &Behaviour::Update);
  });
}

void LifeCycle::RunLateUpdate() {
  Walk([](Behaviour& b) {
    if (b.started()) Safe(b, &Behaviour::LateUpdate);
  });
}

void LifeCycle::RunRenderObject() {
  Walk([](Behaviour& b) {
    if (b.started()) Safe(b, &Behaviour::OnRenderObject);
  });
}

void LifeCycle::ForEachEnabled(const std::function<void(Behaviour&)>& fn) {
  Walk([&fn](Behaviour& b) { SafeCall([&] { fn(b); }); });
}

std::size_t LifeCycle::enabledCount() {
  Registry& r = R();
  return static_cast<std::size_t>(std::count_if(r.list.begin(), r.list.end(), [](Behaviour* b) { return b; })) +
         r.added.size();
}

std::size_t LifeCycle::pendingStartCount() { return R().pending.size(); }

Behaviour::~Behaviour() {
  LifeCycle::Unregister(this);
  Coroutine::StopAll(this);
}

void Behaviour::set_enabled(bool value) {
  if (m_Enabled == value) return;
  m_Enabled = value;
  if (!node() || destroyed()) return;
  if (value) {
    if (m_Awoken && !m_EnableCalled && node()->isLive()) CallEnable();
  } else if (m_EnableCalled) {
    CallDisable();
  }
}

void Behaviour::CallEnable() {
  m_EnableCalled = true;
  LifeCycle::Register(this);
  LifeCycle::Safe(*this, &Behaviour::OnEnable);
}

void Behaviour::CallDisable() {
  m_EnableCalled = false;
  LifeCycle::Unregister(this);
  LifeCycle::Safe(*this, &Behaviour::OnDisable);
}

void Behaviour::HandleBecameLive() {
  if (destroyed()) return;
  if (!m_Awoken) {
    m_Awoken = true;
    LifeCycle::Safe(*this, &Behaviour::Awake);
  }
  if (m_Enabled && !m_EnableCalled && !destroyed() && node() && node()->isLive()) CallEnable();
}

void Behaviour::HandleBecameDead() {
  if (m_EnableCalled) CallDisable();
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
