#pragma once
// Handles to script tables and functions held by the host. Each holds one registry reference,
// shared by its copies and released exactly once when the last copy goes (or never, if the state
// has been closed first). Lua-free: holding a handle needs no Lua header, only using one does
// (Convert.h defines the members that convert values).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "script/StateLife.h"

namespace script {

// Lua's integer type (lua_Integer), named without its header.
using Integer = long long;

namespace detail {
struct RefCell {
  RefCell(lua_State* L, int idx);
  ~RefCell();
  RefCell(const RefCell&) = delete;
  RefCell& operator=(const RefCell&) = delete;
  std::shared_ptr<StateLife> life;
  int ref = -2;                   // LUA_NOREF
  const void* address = nullptr;  // the referenced value's identity
};
}  // namespace detail

class Table {
 public:
  Table() = default;
  // References the table at idx; nil gives an empty handle.
  static Table FromStack(lua_State* L, int idx);
  // A new empty table.
  static Table New(lua_State* L);

  explicit operator bool() const { return m_Cell && m_Cell->life->L; }
  lua_State* state() const { return m_Cell ? m_Cell->life->L : nullptr; }
  // Pushes the table, or nil for an empty handle.
  void Push(lua_State* L) const;
  // The same table.
  bool operator==(const Table& other) const { return address() == other.address(); }
  const void* address() const { return m_Cell ? m_Cell->address : nullptr; }

  // Field access through metamethods (in protected mode; a failing __index throws ScriptError)
  // and raw access. Defined in Convert.h.
  template <class T>
  T Get(std::string_view key) const;
  template <class T>
  T RawGet(std::string_view key) const;
  template <class T>
  T RawGet(Integer index) const;
  template <class T>
  void Set(std::string_view key, const T& value) const;
  template <class T>
  void RawSet(std::string_view key, const T& value) const;
  template <class T>
  void RawSet(Integer index, const T& value) const;
  // Pushes field key (with metamethods); throws ScriptError when __index fails.
  void PushField(std::string_view key) const;
  void PushRawField(std::string_view key) const;
  Integer Length() const;  // raw length

  // Every pair, raw, with the key as text (the number 1 becomes "1") and the value on top of the
  // stack while fn runs. fn must leave the stack as it found it.
  void ForEach(const std::function<void(const std::string& key, lua_State* L)>& fn) const;

 private:
  std::shared_ptr<detail::RefCell> m_Cell;
};

class Function {
 public:
  Function() = default;
  // The handle for the function at idx. While any copy of a handle lives, the same script
  // function gives the same handle (equal, with one registry reference). nil gives an empty one.
  static Function FromStack(lua_State* L, int idx);

  explicit operator bool() const { return m_Cell && m_Cell->life->L; }
  lua_State* state() const { return m_Cell ? m_Cell->life->L : nullptr; }
  void Push(lua_State* L) const;
  bool operator==(const Function& other) const { return m_Cell == other.m_Cell; }
  const void* address() const { return m_Cell ? m_Cell->address : nullptr; }

  // Calls through the protected path with the arguments converted (no implicit self) and
  // returns the first result converted to R (a std::tuple for several). A script failure throws
  // ScriptError after it has been logged. Defined in Convert.h.
  template <class R = void, class... A>
  R Call(const A&... args) const;

 private:
  std::shared_ptr<detail::RefCell> m_Cell;
};

}  // namespace script
