/*
 * Runs routines from one shared list: Start adds a routine and steps it at once, and RunPhase
 * later steps those whose wait is over. Step resumes the body and hands each yield to Wait,
 * looping while the wait is already over. Routines waiting on another routine are not polled;
 * NotifyWaiters steps them when that one ends. Ended entries stay in the list until Compact runs
 * outside a walk.
 */
#include "engine/core/Coroutine.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct Runner {
  std::vector<std::shared_ptr<Coroutine>> running;
  // Rises by one per phase; a wait stores the current value so that the pass in which it began
  // cannot end it.
  std::uint64_t pass = 1;
  // Above zero while RunPhase goes through the list by index, when erasing would shift entries.
  int walking = 0;
};

Runner& R() {
  // Never destroyed: objects released during exit may still reach it.
  static Runner* r = new Runner;
  return *r;
}

void Compact() {
  Runner& r = R();
  if (r.walking == 0) std::erase_if(r.running, [](const std::shared_ptr<Coroutine>& c) { return c->done(); });
}

}  // namespace

std::optional<Yield> Routine::Resume() {
  if (!m_Handle || m_Handle.done()) return std::nullopt;
  m_Handle.resume();
  auto& p = m_Handle.promise();
  if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
  if (m_Handle.done() || !p.current) return std::nullopt;
  std::optional<Yield> y = std::move(p.current);
  // A moved-from optional still counts as filled, so it is cleared to keep an old yield from being
  // returned again.
  p.current.reset();
  return y;
}

Coroutine::Coroutine(Behaviour* owner, std::unique_ptr<RoutineBody> body) : m_Owner(owner), m_Body(std::move(body)) {}

std::shared_ptr<Coroutine> Coroutine::Start(Behaviour* owner, std::unique_ptr<RoutineBody> body) {
  if (!body) return nullptr;
  if (owner) {
    if (owner->destroyed() || !owner->node()) return nullptr;
    if (!owner->node()->isLive()) {
      Log::Warning("Coroutine couldn't be started because the node '" + owner->name() + "' is inactive");
      return nullptr;
    }
  }
  auto co = std::make_shared<Coroutine>(owner, std::move(body));
  // Listed before the first step, so that a StopAll called by the body finds it.
  R().running.push_back(co);
  co->Step();
  return co;
}

void Coroutine::Step() {
  if (m_Done || m_Stepping) return;
  // The body may stop this routine and get it removed from the list, so a reference is held for
  // the rest of the step.
  auto keep = shared_from_this();
  m_Stepping = true;
  for (;;) {
    std::optional<Yield> y;
    try {
      y = m_Body->Resume();
    } catch (...) {
      Log::Exception(std::current_exception());
      y.reset();
    }
    if (m_Done) break;  // stopped from inside its own step
    if (!y) {
      // Cleared first, since Finish releases the body only when no step is in progress.
      m_Stepping = false;
      Finish();
      return;
    }
    if (Wait(std::move(*y))) break;
  }
  m_Stepping = false;
  // A body cannot be destroyed while it runs, so a stop made during the step leaves its release to
  // this line.
  if (m_Done) m_Body.reset();
}

bool Coroutine::Wait(Yield y) {
  m_Kind = y.kind();
  m_WaitSerial = R().pass;
  m_WaitFrame = Time::frameCount();
  m_Op.reset();
  m_Predicate = nullptr;
  m_Child.reset();
  m_OwnsChild = false;
  switch (y.kind()) {
    case Yield::Kind::NextFrame:
    case Yield::Kind::EndOfFrame:
      break;
    case Yield::Kind::Seconds:
      // At time 2.0 a wait of 0.5 is due at 2.5, and ends in the first routine phase of a later
      // frame that reaches it.
      m_Due = Time::time() + y.seconds();
      break;
    case Yield::Kind::SecondsRealtime:
      m_Due = Time::unscaledTime() + y.seconds();
      break;
    case Yield::Kind::Async:
      m_Op = y.operation();
      if (!m_Op) m_Kind = Yield::Kind::NextFrame;
      break;
    case Yield::Kind::Predicate:
      m_Predicate = y.predicate();
      if (!m_Predicate) m_Kind = Yield::Kind::NextFrame;
      break;
    case Yield::Kind::Nested: {
      if (!y.nested()) return false;
      auto child = std::make_shared<Coroutine>(m_Owner, std::move(y.nested()));
      // The nested routine needs its own list entry because RunPhase must poll its waits.
      R().running.push_back(child);
      child->m_Waiters.push_back(weak_from_this());
      m_Child = child;
      m_OwnsChild = true;
      child->Step();
      // Finished at once: go on in this same step (its waiter notice was skipped while stepping).
      if (child->done()) {
        m_Child.reset();
        return false;
      }
      break;
    }
    case Yield::Kind::Wait: {
      auto other = y.coroutine();
      // Waiting on itself would never end, so it counts as already over.
      if (!other || other->done() || other.get() == this) return false;
      other->m_Waiters.push_back(weak_from_this());
      m_Child = other;
      break;
    }
  }
  return true;
}

void Coroutine::Finish() {
  if (m_Done) return;
  m_Done = true;
  if (!m_Stepping) m_Body.reset();
  NotifyWaiters();
}

void Coroutine::NotifyWaiters() {
  // Taken out first, because stepping a waiter can run code that changes m_Waiters.
  std::vector<std::weak_ptr<Coroutine>> waiters = std::move(m_Waiters);
  m_Waiters.clear();
  for (auto& w : waiters) {
    auto co = w.lock();
    if (!co || co->m_Done || co->m_Child.get() != this) continue;
    co->m_Child.reset();
    if (!co->m_Stepping) co->Step();
  }
}

void Coroutine::Stop() {
  if (m_Done) return;
  auto keep = shared_from_this();
  m_Done = true;
  // A nested routine ends with its parent; one started elsewhere and merely waited on runs on.
  if (m_OwnsChild && m_Child) m_Child->Stop();
  m_Child.reset();
  if (!m_Stepping) m_Body.reset();
  NotifyWaiters();
}

void Coroutine::StopAll(Behaviour* owner) {
  if (!owner) return;
  Runner& r = R();
  std::vector<std::shared_ptr<Coroutine>> mine;
  for (auto& c : r.running)
    if (!c->m_Done && c->m_Owner == owner) mine.push_back(c);
  if (mine.empty()) return;
  // Mark all first, so that stopping one does not resume another of the same owner.
  for (auto& c : mine) c->m_Done = true;
  for (auto& c : mine) {
    c->m_Child.reset();
    c->m_Owner = nullptr;
    if (!c->m_Stepping) c->m_Body.reset();
  }
  for (auto& c : mine) c->NotifyWaiters();
  Compact();
}

bool Coroutine::Ready(bool endOfFrame, std::uint64_t pass) const {
  if (m_Done || m_Stepping || m_WaitSerial >= pass) return false;
  // Only the pass matters here: a wait begun in routine pass 7 can end in end-of-frame pass 8 of
  // the same frame. The other kinds also need a later frame.
  if (endOfFrame) return m_Kind == Yield::Kind::EndOfFrame;
  if (m_WaitFrame >= Time::frameCount()) return false;
  switch (m_Kind) {
    case Yield::Kind::NextFrame:
      return true;
    case Yield::Kind::Seconds:
      return Time::time() >= m_Due;
    case Yield::Kind::SecondsRealtime:
      return Time::unscaledTime() >= m_Due;
    case Yield::Kind::Async:
      return m_Op->isDone();
    case Yield::Kind::Predicate: {
      bool ok = false;
      try {
        ok = m_Predicate();
      } catch (...) {
        Log::Exception(std::current_exception());
        ok = true;  // a broken condition must not hang the routine forever
      }
      return ok;
    }
    default:
      return false;
  }
}

void Coroutine::RunPhase(bool endOfFrame) {
  Runner& r = R();
  const std::uint64_t pass = ++r.pass;
  ++r.walking;
  // Routines started during the walk lie beyond n and are first polled in the next phase.
  const std::size_t n = r.running.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::shared_ptr<Coroutine> c = r.running[i];
    if (c->Ready(endOfFrame, pass)) c->Step();
  }
  --r.walking;
  Compact();
}

void Coroutine::RunRoutinePhase() { RunPhase(false); }
void Coroutine::RunEndOfFramePhase() { RunPhase(true); }

void Coroutine::StopEverything() {
  Runner& r = R();
  std::vector<std::shared_ptr<Coroutine>> all = r.running;
  for (auto& c : all) {
    c->m_Done = true;
    c->m_Child.reset();
    // Waiters are dropped without notice, so ending one routine resumes no other.
    c->m_Waiters.clear();
    if (!c->m_Stepping) c->m_Body.reset();
  }
  if (r.walking == 0) r.running.clear();
}

std::size_t Coroutine::runningCount() {
  std::size_t n = 0;
  for (auto& c : R().running) n += !c->done();
  return n;
}

}  // namespace engine
