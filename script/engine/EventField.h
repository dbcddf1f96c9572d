#pragma once
// Event fields of static classes as scripts see them: `Class.onX = fn` makes fn the scripts'
// handler of engine event onX, replacing the one they assigned before; nil removes it. Handlers
// the framework attached itself stay. Use with ClassBuilder::StaticEvent:
//
//   .StaticEvent("onReload", script::EventField(&OrvexHelper::onReload))
//
// The second form takes a wrapper that turns the script function into the event's handler, for
// arguments that need converting first.
#include <cstdint>
#include <utility>

#include "engine/core/Event.h"
#include "script/Convert.h"
#include "script/Handles.h"

namespace script {

inline constexpr std::uintptr_t kScriptHandlerTag = 1;

template <class... Args, class Wrap>
auto EventField(engine::Event<Args...>& (*event)(), Wrap wrap) {
  return [event, wrap](Function fn) {
    // One key per event: the event's address with a tag marks the scripts' own handler.
    const auto key = engine::CallbackKey::Of(&event(), kScriptHandlerTag);
    event().Remove(key);
    if (fn) event().Add(key, wrap(std::move(fn)));
  };
}

template <class... Args>
auto EventField(engine::Event<Args...>& (*event)()) {
  return EventField(event, [](Function fn) { return [fn](Args... args) { fn.Call(args...); }; });
}

}  // namespace script
