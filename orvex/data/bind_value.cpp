/*
 * Carries dynamic values across the Lua stack in both directions. The Traits functions at the end
 * are the way in: they note the stack top, run a converter made for that one call and put the top
 * back if it throws. Each converter recurses through nested collections and keeps the chain of
 * those it is currently inside, which both limits the depth and finds cycles.
 */
#include "orvex/data/bind_value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <lua.hpp>
#include <utility>
#include <vector>

#include "orvex/data/JSON.h"

namespace script {

namespace {

// As deep as the JSON reader goes, so anything it parsed can be pushed.
constexpr int kMaxDepth = Orvex::JSON::kMaxDepth;

class ToLua {
 public:
  // One instance serves one conversion: m_Path is not unwound when a push throws, so a converter
  // must not be used again after an error.
  explicit ToLua(lua_State* L) : m_L(L) {}

  void Push(const Orvex::Value& v) {
    // Lua does not grow its stack for C callers, so each nesting level asks for its own room
    // before pushing.
    if (!lua_checkstack(m_L, 3)) throw ScriptError("value too deep to push");
    switch (v.kind()) {
      case Orvex::ValueKind::Null:
      case Orvex::ValueKind::Undefined:
        lua_pushnil(m_L);
        return;
      case Orvex::ValueKind::Boolean:
        lua_pushboolean(m_L, v.AsBoolean());
        return;
      case Orvex::ValueKind::UInt64:
        // Lua integers are signed, so with 64-bit ones 9223372036854775807 is the last value
        // pushed exactly; above it the value becomes a float and may be rounded.
        if (v.AsUInt64() <= static_cast<std::uint64_t>(std::numeric_limits<lua_Integer>::max()))
          lua_pushinteger(m_L, static_cast<lua_Integer>(v.AsUInt64()));
        else
          lua_pushnumber(m_L, static_cast<lua_Number>(v.AsUInt64()));
        return;
      case Orvex::ValueKind::Dictionary: {
        const Orvex::Dictionary& d = v.AsDictionary();
        Enter(&d);
        lua_createtable(m_L, 0, static_cast<int>(d.size()));
        for (const auto& [key, item] : d) {
          Push(item);
          // Pops the item. A null item assigns nil, which leaves its key out of the table.
          lua_setfield(m_L, -2, key.c_str());
        }
        Leave();
        return;
      }
      case Orvex::ValueKind::List: {
        const Orvex::List& l = v.AsList();
        Enter(&l);
        lua_createtable(m_L, static_cast<int>(l.size()), 0);
        lua_Integer i = 1;
        for (const auto& item : l) {
          Push(item);
          // The index advances for null items too, so [1, null, 3] leaves a hole at 2 and reads
          // back as a dictionary with keys "1" and "3".
          lua_rawseti(m_L, -2, i++);
        }
        Leave();
        return;
      }
      case Orvex::ValueKind::Object:
        PushObject(v);
        return;
      default:
        // Tested before the floating case so that integer kinds stay Lua integers. What is neither
        // goes over as text with its length, so zero bytes do not cut it short.
        if (v.IsInteger()) {
          lua_pushinteger(m_L, v.AsInt64());
        } else if (v.IsNumber()) {
          lua_pushnumber(m_L, v.ToDouble());
        } else {
          const std::string text = v.ToString();
          lua_pushlstring(m_L, text.data(), text.size());
        }
    }
  }

 private:
  // Looks only at the collections still open. One that occurs twice side by side passes, because
  // Leave has removed it before the second visit; one found inside itself is refused.
  void Enter(const void* collection) {
    if (std::find(m_Path.begin(), m_Path.end(), collection) != m_Path.end())
      throw ScriptError("value contains itself and cannot be pushed");
    if (static_cast<int>(m_Path.size()) >= kMaxDepth) throw ScriptError("value too deep to push");
    m_Path.push_back(collection);
  }
  void Leave() { m_Path.pop_back(); }

  // A registered host object arrives as itself; any other object as its text, as before.
  void PushObject(const Orvex::Value& v) {
    if (const ClassInfo* cls = Registry::Of(m_L).Find(std::type_index(*v.ObjectType()))) {
      std::shared_ptr<void> owner = v.ObjectPointer();
      // The raw pointer is read first because owner is moved away in the calls below.
      void* ptr = owner.get();
      if (cls->valueType)
        script::PushValue(m_L, cls, ptr, std::move(owner));
      else
        script::PushObject(m_L, cls, ptr, ptr, std::move(owner));
      return;
    }
    const std::string text = v.ToString();
    lua_pushlstring(m_L, text.data(), text.size());
  }

  lua_State* m_L;
  std::vector<const void*> m_Path;  // the collections being pushed, outermost first
};

class FromLua {
 public:
  // The argument number travels along so that an error deep inside a nested table still names the
  // script's argument.
  explicit FromLua(lua_State* L, int arg) : m_L(L), m_Arg(arg) {}

  Orvex::Value Read(int idx) {
    switch (lua_type(m_L, idx)) {
      case LUA_TNONE:
      case LUA_TNIL:
        return Orvex::Value();
      case LUA_TBOOLEAN:
        return Orvex::Value(static_cast<bool>(lua_toboolean(m_L, idx)));
      case LUA_TNUMBER:
        if (lua_isinteger(m_L, idx)) {
          const lua_Integer n = lua_tointeger(m_L, idx);
          // Takes the narrowest fit: 2147483647 becomes a 32-bit value and 2147483648 a 64-bit
          // one. A Lua float such as 3.0 is not an integer here and stays a double.
          if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
            return Orvex::Value(static_cast<std::int32_t>(n));
          return Orvex::Value(static_cast<std::int64_t>(n));
        }
        return Orvex::Value(static_cast<double>(lua_tonumber(m_L, idx)));
      case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(m_L, idx, &n);
        return Orvex::Value(std::string_view(s, n));
      }
      case LUA_TTABLE:
        // ReadTable pushes keys and values, which would shift a relative index such as -1, so it
        // gets an absolute one.
        return ReadTable(lua_absindex(m_L, idx));
      default:
        throw ArgError(m_Arg, std::string("plain value expected, got ") + luaL_typename(m_L, idx));
    }
  }

 private:
  Orvex::Value ReadTable(int idx) {
    const void* self = lua_topointer(m_L, idx);
    if (std::find(m_Path.begin(), m_Path.end(), self) != m_Path.end()) throw ArgError(m_Arg, "table contains itself");
    if (static_cast<int>(m_Path.size()) >= kMaxDepth) throw ArgError(m_Arg, "table too deep");
    if (!lua_checkstack(m_L, 4)) throw ArgError(m_Arg, "table too deep");
    m_Path.push_back(self);

    // The length alone does not tell a sequence, so a first pass counts all pairs. {10, 20, 30}
    // has length 3 and 3 pairs and becomes a list; {10, 20, x = 1} has length 2 but 3 pairs and
    // becomes a dictionary with keys "1", "2" and "x". An empty table has length 0 and becomes an
    // empty dictionary.
    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(m_L, idx));
    lua_Integer pairs = 0;
    lua_pushnil(m_L);
    while (lua_next(m_L, idx)) {
      ++pairs;
      // Drops the value but leaves the key, which the next lua_next call needs.
      lua_pop(m_L, 1);
    }
    Orvex::Value out;
    if (n > 0 && pairs == n) {
      out = Orvex::Value::NewList();
      Orvex::List& list = out.AsList();
      list.Reserve(static_cast<size_t>(n));
      for (lua_Integer i = 1; i <= n; ++i) {
        lua_rawgeti(m_L, idx, i);
        list.Add(ReadTop());
      }
    } else {
      std::vector<std::pair<std::string, Orvex::Value>> entries;
      entries.reserve(static_cast<size_t>(pairs));
      lua_pushnil(m_L);
      while (lua_next(m_L, idx)) {
        const int keyType = lua_type(m_L, -2);
        if (keyType != LUA_TSTRING && keyType != LUA_TNUMBER) {
          const std::string kind = luaL_typename(m_L, -2);
          lua_pop(m_L, 2);
          throw ArgError(m_Arg, "table key must be a string or a number, got " + kind);
        }
        lua_pushvalue(m_L, -2);  // lua_tolstring on the key itself would confuse lua_next
        size_t len = 0;
        const char* key = lua_tolstring(m_L, -1, &len);
        std::string text(key, len);
        lua_pop(m_L, 1);
        entries.emplace_back(std::move(text), ReadTop());
      }
      // Keys are compared as text, numbers included, so "10" comes before "2".
      std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      out = Orvex::Value::NewDictionary();
      Orvex::Dictionary& dict = out.AsDictionary();
      dict.Reserve(entries.size());
      for (auto& [key, item] : entries) dict.Set(std::move(key), std::move(item));
    }
    m_Path.pop_back();
    return out;
  }

  // Reads the value on top of the stack and pops it, also when reading throws.
  Orvex::Value ReadTop() {
    // The target height is fixed before Read runs, and the guard acts only after the result has
    // been built, so the value is still on the stack while it is read.
    StackRestore pop(m_L, lua_gettop(m_L) - 1);
    return Read(-1);
  }

  lua_State* m_L;
  int m_Arg;
  std::vector<const void*> m_Path;
};

}  // namespace

int Traits<Orvex::Value>::Match(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    // A missing argument matches as well, and Check then turns it into a null value.
    case LUA_TNONE:
    case LUA_TNIL:
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    case LUA_TSTRING:
    case LUA_TTABLE:
      return 1;
    default:
      return 0;
  }
}

Orvex::Value Traits<Orvex::Value>::Check(lua_State* L, int idx) {
  const int top = lua_gettop(L);
  try {
    return FromLua(L, idx).Read(idx);
  } catch (...) {
    // An error inside nested tables leaves the key of every open lua_next walk behind; this drops
    // them together.
    lua_settop(L, top);
    throw;
  }
}

void Traits<Orvex::Value>::Push(lua_State* L, const Orvex::Value& v) {
  const int top = lua_gettop(L);
  try {
    ToLua(L).Push(v);
  } catch (...) {
    // Removes the half-built tables of all levels that were open.
    lua_settop(L, top);
    throw;
  }
}

}  // namespace script
