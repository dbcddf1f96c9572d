#include "script/Bind.h"

#include <stdexcept>

namespace script {
namespace detail {

[[noreturn]] void TypeError(lua_State* L, int idx, const char* expected) {
  const char* got = lua_type(L, idx) == LUA_TNONE ? "no value" : luaL_typename(L, idx);
  if (Box* b = ToBox(L, idx)) got = b->cls->name.c_str();
  throw ArgError(idx, std::string(expected) + " expected, got " + got);
}

[[noreturn]] void TypeError(lua_State* L, int idx, const std::string& expected) { TypeError(L, idx, expected.c_str()); }

[[noreturn]] void DestroyedError(const ClassInfo* cls) {
  throw std::runtime_error("attempt to use a destroyed " + cls->name);
}

[[noreturn]] void UnregisteredError(const char* cppName) {
  throw std::runtime_error(std::string("type ") + cppName + " is not registered for scripts");
}

std::string ClassName(const Registry& r, int typeId, const char* fallback) {
  const ClassInfo* c = r.Find(typeId);
  return c ? c->name : std::string(fallback);
}

int DispatchRun(lua_State* L) {
  auto* d = static_cast<const FunctionDesc*>(lua_touserdata(L, lua_upvalueindex(1)));
  const int n = lua_gettop(L);
  const Overload* best = nullptr;
  int bestScore = -1;
  for (const Overload* o : d->overloads) {
    if (n < o->minArgs || n > o->maxArgs) continue;
    int score = o->match(L, o);
    if (score > bestScore) {
      best = o;
      bestScore = score;
    }
  }
  if (!best) throw std::runtime_error(d->constructor ? "New object failed." : "No matched override function to call");
  return best->run(L, best);
}

int Dispatch(lua_State* L) { return Entry<&DispatchRun>(L); }

// __call of a class table: ClassName(...) is ClassName.New(...).
int ConstructCall(lua_State* L) {
  lua_remove(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

}  // namespace detail

detail::FunctionDesc& Binder::Desc(ClassInfo& cls, const std::string& name, bool onClassTable) {
  void*& slot = m_Registry.DescSlot(cls.name + (onClassTable ? "." : ":") + name);
  if (!slot) {
    auto d = std::make_unique<detail::FunctionDesc>();
    d->name = name;
    slot = m_Registry.Keep(std::move(d));
  }
  return *static_cast<detail::FunctionDesc*>(slot);
}

void Binder::Install(ClassInfo& cls, detail::FunctionDesc& d, bool onClassTable) {
  lua_State* L = m_L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, onClassTable ? cls.classTable : cls.members);
  lua_pushstring(L, d.name.c_str());
  if (d.overloads.size() == 1) {
    lua_pushlightuserdata(L, d.overloads.front());
    lua_pushcclosure(L, d.overloads.front()->single, 1);
  } else {
    lua_pushlightuserdata(L, &d);
    lua_pushcclosure(L, detail::Dispatch, 1);
  }
  if (d.constructor) {
    // Constructors always go through the dispatcher so that no fit gives "New object failed.".
    lua_pop(L, 1);
    lua_pushlightuserdata(L, &d);
    lua_pushcclosure(L, detail::Dispatch, 1);
    lua_getmetatable(L, -3);
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, detail::ConstructCall, 1);
    lua_setfield(L, -2, "__call");
    lua_pop(L, 1);
  }
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

void Binder::AddFunction(const std::string& classFullName, const std::string& name, lua_CFunction fn) {
  ClassInfo* cls = m_Registry.FindByName(classFullName);
  if (!cls) throw std::runtime_error("no registered class " + classFullName);
  // On the class table, and as a method of its objects (transform:GetPosition()).
  for (int table : {cls->classTable, cls->members}) {
    lua_rawgeti(m_L, LUA_REGISTRYINDEX, table);
    lua_pushcfunction(m_L, fn);
    lua_setfield(m_L, -2, name.c_str());
    lua_pop(m_L, 1);
  }
  cls->Meta(MemberMeta::Kind::Method, name);
}

void Binder::AddClosure(const std::string& classFullName, const std::string& name, lua_CFunction fn,
                        lua_Integer upvalue) {
  ClassInfo* cls = m_Registry.FindByName(classFullName);
  if (!cls) throw std::runtime_error("no registered class " + classFullName);
  for (int table : {cls->classTable, cls->members}) {
    lua_rawgeti(m_L, LUA_REGISTRYINDEX, table);
    lua_pushinteger(m_L, upvalue);
    lua_pushcclosure(m_L, fn, 1);
    lua_setfield(m_L, -2, name.c_str());
    lua_pop(m_L, 1);
  }
  cls->Meta(MemberMeta::Kind::Method, name);
}

}  // namespace script
