#pragma once
// Script routines: a Lua function or coroutine run as a frame-stepped routine of the engine.
// What the script yields chooses the wait:
//   coroutine.yield()                            one frame
//   coroutine.yield(0.5)                         that many seconds of game time
//   coroutine.yield(Engine.WaitForSecondsRealtime(1))   seconds of real time
//   coroutine.yield(Engine.WaitForEndOfFrame())  the end of this frame
//   coroutine.yield(operation)                   until the asynchronous operation is done
//   coroutine.yield(startedRoutine)              until that routine has ended
//   coroutine.yield(function() return ready end) until the function returns true
//   coroutine.yield(Engine.WaitUntil(fn))        the same; Engine.WaitWhile(fn) while it returns true
// A script error ends the routine; it is logged with the coroutine's traceback.
#include <lua.hpp>
#include <memory>
#include <optional>

#include "engine/core/Coroutine.h"
#include "script/Bind.h"

namespace script {

struct WaitForSeconds {
  float seconds = 0;
};
struct WaitForSecondsRealtime {
  float seconds = 0;
};
struct WaitForEndOfFrame {};
// Engine.WaitUntil(fn) / Engine.WaitWhile(fn): the routine goes on once fn returns true (false).
struct WaitUntil {
  Function predicate;
};
struct WaitWhile {
  Function predicate;
};

class LuaRoutine : public engine::RoutineBody {
 public:
  // A function (run in a new coroutine) or a suspended coroutine at idx; null for anything else.
  static std::unique_ptr<LuaRoutine> FromStack(lua_State* L, int idx);
  std::optional<engine::Yield> Resume() override;

 private:
  LuaRoutine(lua_State* L, int threadIdx);
  std::shared_ptr<detail::RefCell> m_Thread;
  lua_State* m_Co = nullptr;
};

template <>
struct Traits<std::unique_ptr<engine::RoutineBody>> {
  static int Match(lua_State* L, int idx) { return lua_isfunction(L, idx) || lua_isthread(L, idx) ? 2 : 0; }
  static std::unique_ptr<engine::RoutineBody> Check(lua_State* L, int idx) {
    auto r = LuaRoutine::FromStack(L, idx);
    if (!r) detail::TypeError(L, idx, "function or coroutine");
    return r;
  }
  static std::string Name(const Registry&) { return "function|thread"; }
};

// Registers Engine.WaitForSeconds, Engine.WaitForSecondsRealtime, Engine.WaitForEndOfFrame,
// Engine.AsyncOperation and Engine.Coroutine.
void BindRoutines(Binder& b);

}  // namespace script
