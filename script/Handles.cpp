/*
 * Turns Lua tables and functions into handles backed by a RefCell, which pins the value in Lua's
 * registry until the last copy goes. Table::FromStack makes a fresh cell on each call, so table
 * equality rests on the address. Function::FromStack first looks in the callbacks table, where a
 * box holding a weak pointer leads back to the live cell. PushField and SetFieldProtected run
 * through CallOrThrow, because metamethods may raise Lua errors.
 */
#include "script/Handles.h"

#include <cstdio>
#include <lua.hpp>
#include <string>
#include <type_traits>

#include "script/Call.h"
#include "script/Error.h"
#include "script/Registry.h"
#include "script/StackGuard.h"

namespace script {

static_assert(std::is_same_v<Integer, lua_Integer>, "script::Integer must be Lua's integer type");
// Handles.h writes -2 by hand because it does not include Lua's header.
static_assert(LUA_NOREF == -2, "handles start out with no reference");
namespace detail {

RefCell::RefCell(lua_State* L, int idx) : life(Registry::Of(L).life()) {
  lua_pushvalue(L, idx);
  address = lua_topointer(L, -1);
  ref = luaL_ref(L, LUA_REGISTRYINDEX);
  ++life->liveRefs;
}

RefCell::~RefCell() {
  // life->L is null once the registry is closed, so a late handle skips the unref but still lowers
  // the count.
  if (lua_State* L = life->L) luaL_unref(L, LUA_REGISTRYINDEX, ref);
  --life->liveRefs;
}

}  // namespace detail

namespace {

const char* kCallbackMeta = "orvex.callback";

struct CallbackBox {
  std::weak_ptr<detail::RefCell> cell;
};

// Lua frees userdata memory without running C++ destructors, so the weak pointer has to be
// destroyed here.
int CallbackGc(lua_State* L) {
  static_cast<CallbackBox*>(lua_touserdata(L, 1))->~CallbackBox();
  return 0;
}

int GetField(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

int SetField(lua_State* L) {
  lua_settable(L, 1);
  return 0;
}

// ForEach passes the key that lua_next needs unchanged for its next step, so that slot must not be
// converted.
void KeyText(lua_State* L, int idx, std::string& out) {
  switch (lua_type(L, idx)) {
    case LUA_TSTRING:
    case LUA_TNUMBER: {
      lua_pushvalue(L, idx);  // lua_tolstring would turn a number key into a string in place
      size_t len = 0;
      const char* s = lua_tolstring(L, -1, &len);
      out.assign(s, len);
      lua_pop(L, 1);
      break;
    }
    case LUA_TBOOLEAN:
      out = lua_toboolean(L, idx) ? "true" : "false";
      break;
    default: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%s: %p", luaL_typename(L, idx), lua_topointer(L, idx));
      out = buf;
    }
  }
}

}  // namespace

Table Table::FromStack(lua_State* L, int idx) {
  Table t;
  if (lua_istable(L, idx)) t.m_Cell = std::make_shared<detail::RefCell>(L, idx);
  return t;
}

Table Table::New(lua_State* L) {
  lua_newtable(L);
  Table t = FromStack(L, -1);
  lua_pop(L, 1);
  return t;
}

void Table::Push(lua_State* L) const {
  if (*this)
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_Cell->ref);
  else
    lua_pushnil(L);
}

void Table::PushField(std::string_view key) const {
  lua_State* L = state();
  lua_pushcfunction(L, GetField);
  Push(L);
  lua_pushlstring(L, key.data(), key.size());
  CallOrThrow(L, 2, 1);
}

void Table::PushRawField(std::string_view key) const {
  lua_State* L = state();
  Push(L);
  lua_pushlstring(L, key.data(), key.size());
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

Integer Table::Length() const {
  if (!*this) return 0;
  lua_State* L = state();
  Push(L);
  lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, -1));
  lua_pop(L, 1);
  return n;
}

void Table::ForEach(const std::function<void(const std::string& key, lua_State* L)>& fn) const {
  if (!*this) return;
  lua_State* L = state();
  StackRestore restore(L);
  // The table's index must be absolute: with 3 values already on the stack, the table sits at 4,
  // each key at 5 and its value at 6.
  const int table = lua_gettop(L) + 1;
  Push(L);
  lua_pushnil(L);
  std::string key;
  while (lua_next(L, table)) {
    KeyText(L, -2, key);
    fn(key, L);
    lua_pop(L, 1);
  }
}

namespace detail {
void SetFieldProtected(lua_State* L) {  // stack: table key value
  lua_pushcfunction(L, SetField);
  // Moves the C function below its three arguments, as a Lua call expects.
  lua_insert(L, -4);
  CallOrThrow(L, 3, 0);
}
}  // namespace detail

Function Function::FromStack(lua_State* L, int idx) {
  Function f;
  if (lua_type(L, idx) != LUA_TFUNCTION) return f;
  // The pushes below would shift a relative index.
  idx = lua_absindex(L, idx);
  Registry& r = Registry::Of(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, r.callbacksRef());
  lua_pushvalue(L, idx);
  if (lua_rawget(L, -2) == LUA_TUSERDATA) {
    // Gives null when the last handle has gone but the function still lives; a new cell and box
    // then replace the entry.
    f.m_Cell = static_cast<CallbackBox*>(lua_touserdata(L, -1))->cell.lock();
  }
  lua_pop(L, 1);
  if (!f.m_Cell) {
    f.m_Cell = std::make_shared<detail::RefCell>(L, idx);
    lua_pushvalue(L, idx);
    new (lua_newuserdata(L, sizeof(CallbackBox))) CallbackBox{f.m_Cell};
    if (luaL_newmetatable(L, kCallbackMeta)) {
      lua_pushcfunction(L, CallbackGc);
      lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    lua_rawset(L, -3);
  }
  lua_pop(L, 1);
  return f;
}

void Function::Push(lua_State* L) const {
  if (*this)
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_Cell->ref);
  else
    lua_pushnil(L);
}

}  // namespace script
