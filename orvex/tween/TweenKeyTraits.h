#pragma once
// How tween targets and ids cross from scripts, for the tween bindings.
#include <lua.hpp>
#include <string>

#include "script/Bind.h"
#include "tween/lib/Key.h"

// Targets and ids from scripts: numbers and strings compare by value; host objects by the object
// they carry (so a script's transform matches the transform a library tween targets); tables
// and functions by identity. A boolean is never one, so Restart(id, false) finds its form.
namespace script {
template <>
struct Traits<tween::Key> {
  static int Match(lua_State* L, int idx) {
    const int t = lua_type(L, idx);
    if (t == LUA_TBOOLEAN) return 0;
    return (t == LUA_TNONE || t == LUA_TNIL) ? 1 : 2;
  }
  static tween::Key Check(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
      case LUA_TNONE:
      case LUA_TNIL:
        return {};
      case LUA_TBOOLEAN:
        detail::TypeError(L, idx, "target or id");
      case LUA_TNUMBER:
        return tween::Key(static_cast<double>(lua_tonumber(L, idx)));
      case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(L, idx, &n);
        return tween::Key(std::string(s, n));
      }
      case LUA_TUSERDATA:
        if (Box* box = ToBox(L, idx)) return tween::Key(static_cast<const void*>(box->ptr));
        return tween::Key(lua_touserdata(L, idx));
      default:
        return tween::Key(lua_topointer(L, idx));
    }
  }
  static void Push(lua_State* L, const tween::Key&) { lua_pushnil(L); }
  static std::string Name(const Registry&) { return "any"; }
};
}  // namespace script
