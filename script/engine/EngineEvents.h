#pragma once
// Event fields backed by an engine::Event. `obj.onClick = fn` replaces the handler that scripts
// assigned before (nil removes it); handlers the host subscribed stay. A script failure inside the
// handler has been logged by the protected call and does not reach whoever raised the event.
#include "engine/core/Event.h"
#include "script/Error.h"
#include "script/Handles.h"

namespace script {

namespace detail {
inline constexpr std::uintptr_t kScriptHandlerTag = 0x5C47;

template <class... A>
void AssignScriptHandler(engine::Event<A...>& e, const Function& fn) {
  const auto key = engine::CallbackKey::Of(&e, kScriptHandlerTag);
  e.Remove(key);
  if (fn)
    e.Add(key, [fn](A... args) {
      try {
        fn.Call(args...);
      } catch (const ScriptError&) {}
    });
}
}  // namespace detail

// For ClassBuilder<T>::Event: a member returning the event, e.g. &engine::Button::onClick.
template <class T, class... A>
auto EventSetter(engine::Event<A...>& (T::*event)()) {
  return [event](T& self, Function fn) { detail::AssignScriptHandler((self.*event)(), fn); };
}

// For ClassBuilder<T>::StaticEvent: a function returning the event.
template <class... A>
auto StaticEventSetter(engine::Event<A...>& (*event)()) {
  return [event](Function fn) { detail::AssignScriptHandler(event(), fn); };
}

}  // namespace script
