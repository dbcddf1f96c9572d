#pragma once
// Orvex::Value as a script value, so bindings take and return dynamic values directly. Lists
// become sequences and dictionaries tables (their insertion order is lost to Lua's hashing);
// integer kinds push as Lua integers and floating kinds as floats; null and undefined are nil.
// Tables read back as lists when they are sequences 1..n and as dictionaries otherwise (keys in
// sorted order, so what scripts hand over enumerates the same way every run). A collection that
// contains itself is refused with an error rather than followed forever.
#include <string>

#include "orvex/data/Value.h"
#include "script/Convert.h"

namespace script {

template <>
struct Traits<Orvex::Value> {
  // Anything but functions, threads and host objects converts; exact overloads still win.
  static int Match(lua_State* L, int idx);
  static Orvex::Value Check(lua_State* L, int idx);
  // Leaves the stack as it was when it throws.
  static void Push(lua_State* L, const Orvex::Value& v);
  static std::string Name(const Registry&) { return "any"; }
};

}  // namespace script
