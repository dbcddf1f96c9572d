/*
 * Runs a Lua function or coroutine as an engine routine, one step for each call of Resume.
 * FromStack starts a new thread for a function or takes over a suspended one; Resume continues
 * that thread and turns what it yields into an engine wait, or returns no wait once it has ended.
 * The wait objects bound by BindRoutines only carry data: they take effect when a script yields
 * one and Resume recognises its type. A Lua error leaves Resume as a ScriptError.
 */
#include "script/engine/Routine.h"

#include "engine/core/AsyncOperation.h"
#include "script/Bind.h"
#include "script/Error.h"

namespace script {

LuaRoutine::LuaRoutine(lua_State* L, int threadIdx)
    : m_Thread(std::make_shared<detail::RefCell>(L, threadIdx)), m_Co(lua_tothread(L, threadIdx)) {}

std::unique_ptr<LuaRoutine> LuaRoutine::FromStack(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  if (lua_isfunction(L, idx)) {
    lua_State* co = lua_newthread(L);
    // Copied first because lua_xmove pops what it moves, and the caller's argument has to stay in
    // its slot.
    lua_pushvalue(L, idx);
    lua_xmove(L, co, 1);
    std::unique_ptr<LuaRoutine> r(new LuaRoutine(L, -1));
    lua_pop(L, 1);
    return r;
  }
  if (lua_isthread(L, idx)) {
    lua_State* co = lua_tothread(L, idx);
    // A coroutine that has not started has status OK and its function on the stack; a finished one
    // has status OK and an empty stack, so it is refused.
    const bool resumable = lua_status(co) == LUA_YIELD || (lua_status(co) == LUA_OK && lua_gettop(co) > 0);
    if (!resumable) return nullptr;
    return std::unique_ptr<LuaRoutine>(new LuaRoutine(L, idx));
  }
  return nullptr;
}

std::optional<engine::Yield> LuaRoutine::Resume() {
  // Closing the state frees its threads as well, so m_Co may be used only after this check.
  lua_State* L = m_Thread->life->L;
  if (!L) return std::nullopt;  // the state has gone
  lua_State* co = m_Co;
  // Counts the slots below the yielded values. A fresh thread holds just its function, which the
  // resume consumes, so base is 1 - 1 = 0; after yield(0.5) both n and at are 1.
  const int base = lua_status(co) == LUA_OK ? lua_gettop(co) - 1 : lua_gettop(co);
  const int status = lua_resume(co, nullptr, 0);
  if (status == LUA_OK) {
    lua_settop(co, 0);
    return std::nullopt;
  }
  if (status != LUA_YIELD) {
    const char* msg = lua_tostring(co, -1);
    // Built before co's stack is emptied, since msg points into it. An error value that is neither
    // a string nor a number has no msg and gets the fixed text.
    luaL_traceback(L, co, msg ? msg : "error in script routine", 0);
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    lua_settop(co, 0);
    throw ScriptError(text);
  }
  const int n = lua_gettop(co) - (base < 0 ? 0 : base);
  const int at = lua_gettop(co) - n + 1;
  StackRestore clear(co, at - 1);
  if (n <= 0 || lua_isnil(co, at)) return engine::Yield::NextFrame();
  // Tests the exact type because lua_isnumber would also accept a string such as "0.5"; a yielded
  // string waits one frame instead.
  if (lua_type(co, at) == LUA_TNUMBER) return engine::Yield::Seconds(static_cast<float>(lua_tonumber(co, at)));
  if (lua_isfunction(co, at)) {
    Function f = Function::FromStack(co, at);
    return engine::Yield::Until([f] { return f.Call<bool>(); });
  }
  if (Box* b = ToBox(co, at)) {
    Registry& r = Registry::Of(co);
    if (void* p = CastTo(b, r.Find<WaitForSeconds>()))
      return engine::Yield::Seconds(static_cast<WaitForSeconds*>(p)->seconds);
    if (void* p = CastTo(b, r.Find<WaitForSecondsRealtime>()))
      return engine::Yield::SecondsRealtime(static_cast<WaitForSecondsRealtime*>(p)->seconds);
    if (CastTo(b, r.Find<WaitForEndOfFrame>())) return engine::Yield::EndOfFrame();
    if (void* p = CastTo(b, r.Find<WaitUntil>())) {
      Function f = static_cast<WaitUntil*>(p)->predicate;
      return engine::Yield::Until([f] { return f.Call<bool>(); });
    }
    if (void* p = CastTo(b, r.Find<WaitWhile>())) {
      Function f = static_cast<WaitWhile*>(p)->predicate;
      return engine::Yield::Until([f] { return !f.Call<bool>(); });
    }
    // The pointer shares ownership with the box's owner, so the wait does not depend on the script
    // keeping its own reference.
    if (void* p = CastTo(b, r.Find<engine::AsyncOperation>()))
      return engine::Yield::Until(
          std::shared_ptr<engine::AsyncOperation>(b->owner, static_cast<engine::AsyncOperation*>(p)));
    if (void* p = CastTo(b, r.Find<engine::Coroutine>()))
      return engine::Yield::Wait(std::shared_ptr<engine::Coroutine>(b->owner, static_cast<engine::Coroutine*>(p)));
  }
  return engine::Yield::NextFrame();
}

void BindRoutines(Binder& b) {
  b.Class<WaitForSeconds>("Engine.WaitForSeconds").Constructor([](float s) { return WaitForSeconds{s}; });
  b.Class<WaitForSecondsRealtime>("Engine.WaitForSecondsRealtime").Constructor([](float s) {
    return WaitForSecondsRealtime{s};
  });
  b.Class<WaitForEndOfFrame>("Engine.WaitForEndOfFrame").Constructor([] { return WaitForEndOfFrame{}; });
  b.Class<WaitUntil>("Engine.WaitUntil").Constructor([](Function f) { return WaitUntil{std::move(f)}; }, {"predicate"});
  b.Class<WaitWhile>("Engine.WaitWhile").Constructor([](Function f) { return WaitWhile{std::move(f)}; }, {"predicate"});
  b.Class<engine::AsyncOperation>("Engine.AsyncOperation")
      .Property("isDone", &engine::AsyncOperation::isDone)
      .Property("progress", &engine::AsyncOperation::progress)
      .Property("priority", &engine::AsyncOperation::priority, &engine::AsyncOperation::set_priority)
      .Property("allowSceneActivation", &engine::AsyncOperation::allowSceneActivation,
                &engine::AsyncOperation::set_allowSceneActivation);
  b.Class<engine::Coroutine>("Engine.Coroutine")
      .Property("done", &engine::Coroutine::done)
      .Property("running", &engine::Coroutine::running)
      .Method("Stop", &engine::Coroutine::Stop);
}

}  // namespace script
