/*
 * Keeps one process-wide pair of add and remove callbacks and hands out move-only registrations
 * that undo themselves. Add stores in the registration a closure over the returned id and a copy
 * of the remove callback, so a later Install or Uninstall does not change how an existing
 * registration is removed.
 */
#include "orvex/net/SockTicker.h"

#include <utility>

#ifdef ORVEX_NET_WITH_SCHEDULER
#include "orvex/scheduler/Scheduler.h"
#endif

namespace Orvex {
namespace {

SockTicker::Hooks DefaultHooks() {
#ifdef ORVEX_NET_WITH_SCHEDULER
  return {[](SockTicker::Tick tick) -> std::int64_t { return Scheduler::Update(Action(std::move(tick))); },
          [](std::int64_t id) { Scheduler::RemoveId(static_cast<int32_t>(id)); }};
#else
  return {};
#endif
}

SockTicker::Hooks& CurrentHooks() {
  static SockTicker::Hooks hooks = DefaultHooks();
  return hooks;
}

}  // namespace

SockTicker::Registration& SockTicker::Registration::operator=(Registration&& other) noexcept {
  if (this != &other) {
    Reset();
    m_Remove = std::move(other.m_Remove);
    other.m_Remove = nullptr;
  }
  return *this;
}

void SockTicker::Registration::Reset() {
  if (!m_Remove) return;
  // The member is emptied before the call, so a remove callback that re-enters Reset finds nothing
  // and the removal runs once.
  auto remove = std::move(m_Remove);
  m_Remove = nullptr;
  remove();
}

void SockTicker::Install(Hooks hooks) { CurrentHooks() = std::move(hooks); }

void SockTicker::Uninstall() { CurrentHooks() = DefaultHooks(); }

SockTicker::Registration SockTicker::Add(Tick tick) {
  const Hooks& hooks = CurrentHooks();
  Registration registration;
  if (!hooks.add) return registration;
  const std::int64_t id = hooks.add(std::move(tick));
  registration.m_Remove = [remove = hooks.remove, id] {
    if (remove) remove(id);
  };
  return registration;
}

}  // namespace Orvex
