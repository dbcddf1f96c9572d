#pragma once

#include <string>

#include "orvex/scheduler/Action.h"
#include "script/Convert.h"

// A script function as a scheduler callback. The Action's identity is the function itself, so
// the same function passed twice is the same callback (Scheduler.Remove(fn) finds its task).
template <>
struct script::Traits<Orvex::Action> {
  static int Match(lua_State* L, int idx) { return Traits<Function>::Match(L, idx); }
  static Orvex::Action Check(lua_State* L, int idx) {
    Function f = Traits<Function>::Check(L, idx);
    if (!f) return {};
    return Orvex::Action::Keyed(engine::CallbackKey::Of(f.address()), [f] { f.Call(); });
  }
  static void Push(lua_State* L, const Orvex::Action&) { lua_pushnil(L); }  // not handed back
  static std::string Name(const Registry&) { return "function"; }
};
