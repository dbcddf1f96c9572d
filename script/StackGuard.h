#pragma once
// Debug-build check that a binding leaves the Lua stack as it found it (plus an expected delta),
// and the scope guard that restores it.
#include <cassert>
#include <exception>
#include <lua.hpp>

namespace script {

class StackGuard {
 public:
#ifndef NDEBUG
  explicit StackGuard(lua_State* L, int delta = 0)
      : m_L(L), m_Top(lua_gettop(L) + delta), m_Exceptions(std::uncaught_exceptions()) {}
  // A failure on its way out is the caller's to clean up; only normal exits are checked.
  ~StackGuard() {
    if (std::uncaught_exceptions() == m_Exceptions) assert(lua_gettop(m_L) == m_Top && "Lua stack unbalanced");
  }
#else
  explicit StackGuard(lua_State*, int = 0) {}
#endif
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

#ifndef NDEBUG
 private:
  lua_State* m_L;
  int m_Top;
  int m_Exceptions;
#endif
};

// Puts the stack back to the height it had when the scope began (or to the height given) as the
// scope ends, normally or by an exception: results read, temporaries popped, nothing left over.
class StackRestore {
 public:
  explicit StackRestore(lua_State* L) : m_L(L), m_Top(lua_gettop(L)) {}
  StackRestore(lua_State* L, int top) : m_L(L), m_Top(top) {}
  ~StackRestore() { lua_settop(m_L, m_Top); }
  StackRestore(const StackRestore&) = delete;
  StackRestore& operator=(const StackRestore&) = delete;

 private:
  lua_State* m_L;
  int m_Top;
};

}  // namespace script
