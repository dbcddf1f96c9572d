#pragma once
// A table view item as scripts hand it over, for the table's own bindings and for the views that
// forward its events to scripts: tables, functions and userdata are kept by
// reference (the same value comes back in every event, and two items are equal when they are
// the same value); nil, booleans, numbers and strings travel as plain values.
#include <lua.hpp>
#include <memory>
#include <string>

#include "orvex/data/Value.h"
#include "orvex/data/bind_value.h"
#include "script/Script.h"

namespace Orvex {

struct TableItem {
  Value value;
};

}  // namespace Orvex

namespace script {

template <>
struct Traits<Orvex::TableItem> {
  static int Match(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
      case LUA_TNONE:
        return 0;
      case LUA_TTABLE:
      case LUA_TFUNCTION:
      case LUA_TUSERDATA:
      case LUA_TLIGHTUSERDATA:
      case LUA_TTHREAD:
        return 1;
      default:
        return Traits<Orvex::Value>::Match(L, idx) ? 1 : 0;
    }
  }
  static Orvex::TableItem Check(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
      case LUA_TTABLE:
      case LUA_TFUNCTION:
      case LUA_TUSERDATA:
      case LUA_TLIGHTUSERDATA:
      case LUA_TTHREAD:
        return {Orvex::Value::Object(std::make_shared<script::detail::RefCell>(L, idx))};
      default:
        return {Traits<Orvex::Value>::Check(L, idx)};
    }
  }
  static void Push(lua_State* L, const Orvex::TableItem& item) {
    if (auto ref = item.value.AsObject<script::detail::RefCell>()) {
      if (ref->life->L) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref->ref);
        return;
      }
      lua_pushnil(L);
      return;
    }
    Traits<Orvex::Value>::Push(L, item.value);
  }
  static std::string Name(const Registry&) { return "any"; }
};

}  // namespace script
