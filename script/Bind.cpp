/*
 * Connects C++ classes to Lua in two halves. During binding, the Add functions and Binder place
 * functions, properties, operators and constants in Lua tables, and mostly record matching
 * metadata for the generated annotations. During a call, the closure of a bound overload finds its
 * descriptor in its first upvalue, selects a form if there are several, and runs it with argument
 * checks, while C++ exceptions are turned into Lua errors at the boundary. Lua holds the
 * descriptors only as light userdata, which it does not own, so the registry keeps them and must
 * outlive the functions that point to them.
 */
#include "script/Bind.h"

#include <stdexcept>

namespace script {
namespace detail {

// For a boxed object the message names its registered class, since Lua's own type name would only
// say userdata. A missing argument reads "no value", which keeps it apart from an explicit nil.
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

// Used for error texts, so an unregistered type falls back to its C++ name here, whereas ClassOfId
// throws for it.
std::string ClassName(const Registry& r, int typeId, const char* fallback) {
  const ClassInfo* c = r.Find(typeId);
  return c ? c->name : std::string(fallback);
}

const ClassInfo* ClassOfId(lua_State* L, int typeId, const char* cppName) {
  const ClassInfo* c = Registry::Of(L).Find(typeId);
  if (!c) UnregisteredError(cppName);
  return c;
}

// Returns the pointer adjusted to the wanted class, or null only when nil is allowed and the
// argument is nil or absent. The type is checked before the object's life, so a destroyed object
// of the wrong class reports the wrong class.
void* CheckObjectAt(lua_State* L, int idx, int typeId, const char* cppName, bool allowNil) {
  Box* b = ToBox(L, idx);
  if (!b) {
    if (allowNil && lua_isnoneornil(L, idx)) return nullptr;
    TypeError(L, idx, ClassName(Registry::Of(L), typeId, cppName));
  }
  const ClassInfo* want = Registry::Of(L).Find(typeId);
  void* p = b->cls == want ? b->ptr : (want ? CastTo(b, want) : nullptr);
  if (!p) TypeError(L, idx, ClassName(Registry::Of(L), typeId, cppName));
  if (b->cls->alive && !b->cls->alive(b->ptr)) DestroyedError(b->cls);
  return p;
}

// Scores an argument for overload choice: 2 for the exact class, 1 for a castable class or an
// allowed nil, 0 for no fit. Life is not tested here, so a destroyed object can still select its
// form and then gets the precise error from CheckObjectAt.
int MatchObjectAt(lua_State* L, int idx, int typeId, bool allowNil) {
  Box* b = ToBox(L, idx);
  if (!b) return allowNil && lua_isnoneornil(L, idx) ? 1 : 0;
  const ClassInfo* want = Registry::Of(L).Find(typeId);
  if (b->cls == want) return 2;
  return want && CastTo(b, want) ? 1 : 0;
}

void PushObjectAs(lua_State* L, const ClassInfo* cls, void* ptr, const void* identity,
                  const std::type_info* dynamicType, std::shared_ptr<void> owner) {
  if (dynamicType) {
    // The most-derived registered class gives the script every member the object has.
    if (const ClassInfo* dyn = Registry::Of(L).Find(std::type_index(*dynamicType))) {
      cls = dyn;
      // The pointer has to change together with the class: identity is taken as the address of the
      // whole object, while ptr may address a base part inside it. If the dynamic type is not
      // registered, both keep their static values.
      ptr = const_cast<void*>(identity);
    }
  }
  if (cls->valueType)
    PushValue(L, cls, ptr, std::move(owner));
  else
    PushObject(L, cls, ptr, identity, std::move(owner));
}

// Lua's conversion also takes numeric strings, so "10" gives 10. The number 3.5 fails as having no
// integer representation, while the string "abc" fails as a wrong type.
lua_Integer CheckInteger(lua_State* L, int idx) {
  int ok = 0;
  const lua_Integer v = lua_tointegerx(L, idx, &ok);
  if (!ok) {
    if (lua_type(L, idx) == LUA_TNUMBER) throw ArgError(idx, "number has no integer representation");
    TypeError(L, idx, "number");
  }
  return v;
}

// Both limits are inclusive. The test is made on the full lua_Integer, before a caller narrows it.
lua_Integer CheckIntegerIn(lua_State* L, int idx, lua_Integer min, lua_Integer max) {
  const lua_Integer v = CheckInteger(L, idx);
  if (v < min || v > max) throw ArgError(idx, "number out of range");
  return v;
}

// Stricter than CheckInteger: strings score 0 although they may convert. The integer 3 scores 2,
// the float 3.0 scores 1 and 3.5 scores 0, so an integer prefers an integer form.
int MatchInteger(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TNUMBER) return 0;
  if (lua_isinteger(L, idx)) return 2;
  int ok = 0;
  lua_tointegerx(L, idx, &ok);
  return ok ? 1 : 0;
}

lua_Number CheckNumber(lua_State* L, int idx) {
  int ok = 0;
  const lua_Number v = lua_tonumberx(L, idx, &ok);
  if (!ok) TypeError(L, idx, "number");
  return v;
}

std::string CheckString(lua_State* L, int idx) { return std::string(CheckStringView(L, idx)); }

// The view points into Lua's memory and is valid only while the string stays reachable there;
// CheckString makes a copy. Nil or a missing argument reads as empty. Numbers are refused, which
// also avoids lua_tolstring changing a number on the stack into a string.
std::string_view CheckStringView(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TSTRING) {
    size_t n = 0;
    const char* s = lua_tolstring(L, idx, &n);
    return std::string_view(s, n);
  }
  if (lua_isnoneornil(L, idx)) return {};
  TypeError(L, idx, "string");
}

void* SelfSlow(lua_State* L, const ClassInfo* cls) {
  Box* b = ToBox(L, 1);
  void* p = b ? (b->cls == cls ? b->ptr : CastTo(b, cls)) : nullptr;
  if (!p) {
    // Calling obj.Method() with a dot and no arguments leaves slot 1 empty, hence the hint about
    // the colon.
    if (lua_isnoneornil(L, 1)) throw ArgError(1, cls->name + " expected, got no object (use ':' to call methods)");
    TypeError(L, 1, cls->name);
  }
  if (b->cls->alive && !b->cls->alive(b->ptr)) DestroyedError(b->cls);
  return p;
}

// Exceptions must not pass through Lua's C frames, so the handlers only push a message and note
// the argument number. The Lua error is raised after the try block, because luaL_argerror and
// lua_error do not return and would otherwise leave a handler with its exception still in flight.
int Boundary(lua_State* L, Body body, const void* data, const Property* property, bool argumentErrors) {
  int arg = 0;
  try {
    return body(L, data);
  } catch (const ArgError& e) {
    if (property && property->owner) {
      lua_pushfstring(L, "bad value for %s.%s (%s)", property->owner->name.c_str(), property->name, e.what());
    } else {
      lua_pushstring(L, e.what());
      if (argumentErrors) arg = e.arg();
    }
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  } catch (...) {
    lua_pushliteral(L, "unknown host failure");
  }
  // luaL_argerror adds the function name and leaves self out of the count for method calls: stack
  // index 2 of obj:M(x) is reported as argument 1.
  if (arg > 0) return luaL_argerror(L, arg, lua_tostring(L, -1));
  return lua_error(L);
}

int SingleForm(lua_State* L) {
  const auto* o = static_cast<const Overload*>(lua_touserdata(L, lua_upvalueindex(1)));
  return Boundary(
      L,
      [](lua_State* S, const void* d) {
        return static_cast<const Overload*>(d)->run(S, static_cast<const Overload*>(d));
      },
      o);
}

int DispatchRun(lua_State* L) {
  auto* d = static_cast<const FunctionDesc*>(lua_touserdata(L, lua_upvalueindex(1)));
  const int n = lua_gettop(L);
  const Overload* best = nullptr;
  // Starting at -1 lets a form with score 0 be chosen, while a negative score rules it out. The
  // comparison is strict, so the earliest registered form wins a tie.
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
  // For ClassName(a, b) the stack holds table, a, b. The table is dropped and the constructor goes
  // underneath, giving three slots and thus two arguments for lua_call.
  lua_remove(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

SignatureMeta MakeSignature(TypeNameFn result, const TypeNameFn* params, size_t paramCount, const TypeNameFn* outs,
                            size_t outCount, bool variadic) {
  SignatureMeta m;
  m.params.assign(params, params + paramCount);
  // A null result means the function returns nothing itself. Out parameters follow as further
  // results, so one result and two outs are listed as three.
  if (result) m.results.push_back(result);
  m.results.insert(m.results.end(), outs, outs + outCount);
  m.variadic = variadic;
  return m;
}

void AddOverloadTo(Binder& b, ClassInfo& cls, std::string_view name, std::unique_ptr<Overload> o, SignatureMeta meta,
                   bool method, bool constructor) {
  o->cls = &cls;
  const std::string member(name);
  auto kind = constructor ? MemberMeta::Kind::Constructor
              : method    ? MemberMeta::Kind::Method
                          : MemberMeta::Kind::Function;
  cls.Meta(kind, constructor ? "New" : member).overloads.push_back(std::move(meta));
  Overload* raw = b.registry().Keep(std::move(o));
  FunctionDesc& d = b.Desc(cls, member, !method);
  d.constructor = constructor;
  d.method = method;
  d.overloads.push_back(raw);
  // Installing again after each overload replaces the earlier closure, so a member moves from the
  // direct form to the dispatcher when its second overload arrives. The overload must already be
  // in the descriptor, since Install looks at their number.
  b.Install(cls, d, !method);
}

void AddPropertyTo(Binder& b, ClassInfo& cls, std::string_view name, std::unique_ptr<script::Property> property,
                   TypeNameFn type, bool readable, bool writable, bool isStatic, bool event) {
  lua_State* L = b.L();
  script::Property* p = b.registry().Keep(std::move(property));
  p->owner = &cls;
  const std::string member(name);
  auto kind = event ? (isStatic ? MemberMeta::Kind::StaticEvent : MemberMeta::Kind::Event)
                    : (isStatic ? MemberMeta::Kind::StaticProperty : MemberMeta::Kind::Property);
  MemberMeta& m = cls.Meta(kind, member);
  m.readable = readable;
  m.writable = writable;
  m.type = type;
  // Stores the descriptor, not a value, in the given table. Getters and setters use separate
  // tables, so a property can be readable, writable or both.
  auto setStatic = [&](int table) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, table);
    lua_pushlightuserdata(L, p);
    lua_setfield(L, -2, member.c_str());
    lua_pop(L, 1);
  };
  if (readable) {
    if (isStatic) {
      setStatic(cls.statics);
    } else {
      lua_pushlightuserdata(L, p);
      b.registry().SetInstanceMember(cls, member.c_str());
      if (!cls.hasInstanceProps) b.registry().UsePropertyIndex(cls);
    }
  }
  if (writable) {
    if (isStatic) {
      setStatic(cls.staticSetters);
    } else {
      lua_pushlightuserdata(L, p);
      b.registry().SetInstanceSetter(cls, member.c_str());
    }
  }
}

// Operators have no dispatcher: a second registration of the same metamethod replaces the first.
void AddOperatorTo(Binder& b, ClassInfo& cls, std::string_view metamethod, std::unique_ptr<Overload> o) {
  o->cls = &cls;
  Overload* raw = b.registry().Keep(std::move(o));
  lua_State* L = b.L();
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.metatable);
  lua_pushlightuserdata(L, raw);
  lua_pushcclosure(L, &SingleForm, 1);
  lua_setfield(L, -2, std::string(metamethod).c_str());
  lua_pop(L, 1);
}

// Expects the constant's value on top of the stack and consumes it. The insert moves the class
// table below the value, as lua_setfield needs.
void AddConstantTo(Binder& b, ClassInfo& cls, std::string_view name, TypeNameFn type) {
  lua_State* L = b.L();
  const std::string member(name);
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classTable);
  lua_insert(L, -2);
  lua_setfield(L, -2, member.c_str());
  lua_pop(L, 1);
  cls.Meta(MemberMeta::Kind::Constant, member).type = type;
}

void AddEnumValueTo(Binder& b, ClassInfo& cls, std::string_view name, lua_Integer value) {
  lua_State* L = b.L();
  const std::string member(name);
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classTable);
  lua_pushinteger(L, value);
  lua_setfield(L, -2, member.c_str());
  lua_pop(L, 1);
  cls.enumValues.emplace_back(member, value);
}

}  // namespace detail

detail::FunctionDesc& Binder::Desc(ClassInfo& cls, const std::string& name, bool onClassTable) {
  // The separator keeps a static function and a method of the same name apart, as in
  // "Orvex.UIViewRoot:Open" against "Orvex.UIViewRoot.Open". Later overloads find the same
  // descriptor through this key.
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
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classTable);  // the constructor's __call goes on its metatable
  if (d.overloads.size() == 1) {
    lua_pushlightuserdata(L, d.overloads.front());
    lua_pushcclosure(L, detail::SingleForm, 1);
  } else {
    lua_pushlightuserdata(L, &d);
    lua_pushcclosure(L, detail::Dispatch, 1);
  }
  if (d.constructor) {
    // Constructors always go through the dispatcher so that no fit gives "New object failed.".
    lua_pop(L, 1);
    lua_pushlightuserdata(L, &d);
    lua_pushcclosure(L, detail::Dispatch, 1);
    // The class table must already have a metatable, because lua_getmetatable pushes nothing
    // without one and the following indices would be wrong.
    lua_getmetatable(L, -2);
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, detail::ConstructCall, 1);
    lua_setfield(L, -2, "__call");
    lua_pop(L, 1);
  }
  if (onClassTable) {
    lua_pushstring(L, d.name.c_str());
    lua_insert(L, -2);
    lua_rawset(L, -3);
  } else {
    m_Registry.SetInstanceMember(cls, d.name.c_str());
  }
  lua_pop(L, 1);
}

// The function is installed as it is, without Boundary, so it must handle its own C++ exceptions.
// Its metadata has no overloads, which LuacheckConfig takes as the sign that a method is also
// reachable on the class table.
void Binder::AddFunction(const std::string& classFullName, const std::string& name, lua_CFunction fn) {
  ClassInfo* cls = m_Registry.FindByName(classFullName);
  if (!cls) throw std::runtime_error("no registered class " + classFullName);
  // On the class table, and as a method of its objects (transform:GetPosition()).
  lua_rawgeti(m_L, LUA_REGISTRYINDEX, cls->classTable);
  lua_pushcfunction(m_L, fn);
  lua_setfield(m_L, -2, name.c_str());
  lua_pop(m_L, 1);
  lua_pushcfunction(m_L, fn);
  m_Registry.SetInstanceMember(*cls, name.c_str());
  cls->Meta(MemberMeta::Kind::Method, name);
}

void Binder::AddClosure(const std::string& classFullName, const std::string& name, lua_CFunction fn,
                        lua_Integer upvalue) {
  ClassInfo* cls = m_Registry.FindByName(classFullName);
  if (!cls) throw std::runtime_error("no registered class " + classFullName);
  lua_rawgeti(m_L, LUA_REGISTRYINDEX, cls->classTable);
  lua_pushinteger(m_L, upvalue);
  lua_pushcclosure(m_L, fn, 1);
  // One closure serves both places, so the copy goes to the class table and the original to the
  // instance members. The function reads the integer as its first upvalue.
  lua_pushvalue(m_L, -1);
  lua_setfield(m_L, -3, name.c_str());
  m_Registry.SetInstanceMember(*cls, name.c_str());
  lua_pop(m_L, 1);
  cls->Meta(MemberMeta::Kind::Method, name);
}

}  // namespace script
