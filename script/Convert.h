#pragma once
// Conversions between Lua values and C++ values. Traits<T> says, for one C++ type, how well a
// Lua value fits (Match: 0 no, 1 by conversion, 2 exactly; used to choose among overloads), how
// to read it (Check: throws ArgError in Lua's own wording) and how to push it.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "script/Call.h"
#include "script/Error.h"
#include "script/Handles.h"
#include "script/Registry.h"
#include "script/StackGuard.h"

namespace script {

// Trailing arguments of one element type (a "params" list): Locale.Load(lang, file1, file2, ...).
template <class T>
struct Params : std::vector<T> {
  using std::vector<T>::vector;
};

// An out parameter: the script passes nothing for it and gets its value as an extra result
// (d:TryGetValue(key) returns the flag and then the value).
template <class T>
struct Out {
  T value{};
};

// A class table passed where the host expects a type (Assets.Load(path, Orvex.UIAtlas)).
struct TypeArg {
  const ClassInfo* cls = nullptr;
};

template <class T, class Enable = void>
struct Traits;

template <class T>
struct Traits<Out<T>> {};  // never read or pushed as such; see Arg<Out<T>&>

// Read by Arg<Params<T>>; named as its elements for the script reference.
template <class T>
struct Traits<Params<T>> {
  static std::string Name(const Registry& r);
};

template <class T>
using Bare = std::remove_cvref_t<T>;

// Host classes: any class type without a Traits specialisation of its own.
template <class T>
concept HostClass = std::is_class_v<T> && requires {
  typename Traits<T>::HostObject;
};

namespace detail {

[[noreturn]] void TypeError(lua_State* L, int idx, const char* expected);
[[noreturn]] void TypeError(lua_State* L, int idx, const std::string& expected);
[[noreturn]] void DestroyedError(const ClassInfo* cls);
[[noreturn]] void UnregisteredError(const char* cppName);
void SetFieldProtected(lua_State* L);
std::string ClassName(const Registry& r, int typeId, const char* fallback);

// Liveness of engine objects: a class with destroyed() (or IsDestroyed()) reports its objects
// dead once that is true; using one from a script then raises a clear error.
template <class T>
bool Alive(const void* p) {
  const T* t = static_cast<const T*>(p);
  if constexpr (requires {
                  { t->destroyed() } -> std::convertible_to<bool>;
                })
    return !t->destroyed();
  else if constexpr (requires {
                       { t->IsDestroyed() } -> std::convertible_to<bool>;
                     })
    return !t->IsDestroyed();
  else
    return true;
}
template <class T>
constexpr bool kHasLiveness = requires(const T* t) {
  { t->destroyed() } -> std::convertible_to<bool>;
}
|| requires(const T* t) {
  { t->IsDestroyed() } -> std::convertible_to<bool>;
};

// Out of line, so that each bound parameter and result compiles to a call rather than a copy of
// the lookup.
const ClassInfo* ClassOfId(lua_State* L, int typeId, const char* cppName);
void* CheckObjectAt(lua_State* L, int idx, int typeId, const char* cppName, bool allowNil);
int MatchObjectAt(lua_State* L, int idx, int typeId, bool allowNil);
// Pushes p of the registered class cls, or of the class registered for dynamicType when that
// is a more derived one (identity is then the whole object's address).
void PushObjectAs(lua_State* L, const ClassInfo* cls, void* ptr, const void* identity,
                  const std::type_info* dynamicType, std::shared_ptr<void> owner);
lua_Integer CheckInteger(lua_State* L, int idx);
lua_Integer CheckIntegerIn(lua_State* L, int idx, lua_Integer min, lua_Integer max);
int MatchInteger(lua_State* L, int idx);
lua_Number CheckNumber(lua_State* L, int idx);
std::string CheckString(lua_State* L, int idx);
std::string_view CheckStringView(lua_State* L, int idx);

template <class T>
const ClassInfo* ClassOf(lua_State* L) {
  return ClassOfId(L, TypeId<T>(), typeid(T).name());
}

template <class T>
const void* IdentityOf(const T* p) {
  if constexpr (std::is_polymorphic_v<T>)
    return dynamic_cast<const void*>(p);
  else
    return p;
}

// The object at idx as a T (one of its classes or bases); null for nil when allowed.
template <class T>
T* CheckObject(lua_State* L, int idx, bool allowNil) {
  return static_cast<T*>(CheckObjectAt(L, idx, TypeId<T>(), typeid(T).name(), allowNil));
}

template <class T>
int MatchObject(lua_State* L, int idx, bool allowNil) {
  return MatchObjectAt(L, idx, TypeId<T>(), allowNil);
}

// Pushes a host object that the host owns through owner (may be empty: borrowed).
template <class T>
void PushObjectPtr(lua_State* L, T* p, std::shared_ptr<void> owner) {
  if (!p) return lua_pushnil(L);
  using U = std::remove_const_t<T>;
  const std::type_info* dynamicType = nullptr;
  if constexpr (std::is_polymorphic_v<U>) {
    if (typeid(*p) != typeid(U)) dynamicType = &typeid(*p);
  }
  if (!owner) {
    if constexpr (requires { p->weak_from_this(); })
      owner = std::const_pointer_cast<U>(std::static_pointer_cast<const U>(p->weak_from_this().lock()));
  }
  PushObjectAs(L, ClassOf<U>(L), const_cast<U*>(p), IdentityOf<U>(p), dynamicType, std::move(owner));
}

template <class T>
void PushCopy(lua_State* L, T&& v) {
  using U = Bare<T>;
  const ClassInfo* cls = ClassOf<U>(L);
  if (cls->valueType) return PushInlineValue<U>(L, cls, std::forward<T>(v));
  auto sp = std::make_shared<U>(std::forward<T>(v));
  U* raw = sp.get();
  PushObject(L, cls, raw, IdentityOf<U>(raw), std::move(sp));
}

}  // namespace detail

// --- Host classes ---------------------------------------------------------------------------
template <class T, class Enable>
struct Traits {
  using HostObject = T;
  static int Match(lua_State* L, int idx) { return detail::MatchObject<T>(L, idx, false); }
  static T& Check(lua_State* L, int idx) { return *detail::CheckObject<T>(L, idx, false); }
  static void Push(lua_State* L, const T& v) { detail::PushCopy(L, T(v)); }
  static void Push(lua_State* L, T&& v) { detail::PushCopy(L, std::move(v)); }
  // Unregistered classes go by the engine's own script name when they have one.
  static std::string Name(const Registry& r) {
    if (const ClassInfo* c = r.Find(TypeId<T>())) return c->name;
    if constexpr (requires { T::StaticType().fullName(); })
      return T::StaticType().fullName();
    else
      return "any";
  }
};

template <class T>
struct Traits<T*, std::enable_if_t<std::is_class_v<T> && !std::is_same_v<std::remove_const_t<T>, lua_State>>> {
  using U = std::remove_const_t<T>;
  static int Match(lua_State* L, int idx) { return detail::MatchObject<U>(L, idx, true); }
  static T* Check(lua_State* L, int idx) { return detail::CheckObject<U>(L, idx, true); }
  static void Push(lua_State* L, T* p) { detail::PushObjectPtr<T>(L, p, nullptr); }
  static std::string Name(const Registry& r) { return Traits<U>::Name(r) + "?"; }
};

template <class T>
struct Traits<std::shared_ptr<T>> {
  using U = std::remove_const_t<T>;
  static int Match(lua_State* L, int idx) { return detail::MatchObject<U>(L, idx, true); }
  static std::shared_ptr<T> Check(lua_State* L, int idx) {
    U* p = detail::CheckObject<U>(L, idx, true);
    if (!p) return nullptr;
    Box* b = ToBox(L, idx);
    if (b->owner) return std::shared_ptr<T>(b->owner, p);
    if constexpr (requires { p->weak_from_this(); })
      return std::static_pointer_cast<T>(p->shared_from_this());
    else
      throw ArgError(idx, "object is not shared");
  }
  static void Push(lua_State* L, const std::shared_ptr<T>& p) {
    detail::PushObjectPtr<T>(L, p.get(), std::const_pointer_cast<U>(p));
  }
  static std::string Name(const Registry& r) { return Traits<U>::Name(r) + "?"; }
};

template <class T>
struct Traits<std::weak_ptr<T>> {
  static int Match(lua_State* L, int idx) { return Traits<std::shared_ptr<T>>::Match(L, idx); }
  static std::weak_ptr<T> Check(lua_State* L, int idx) { return Traits<std::shared_ptr<T>>::Check(L, idx); }
  static void Push(lua_State* L, const std::weak_ptr<T>& p) { Traits<std::shared_ptr<T>>::Push(L, p.lock()); }
  static std::string Name(const Registry& r) { return Traits<std::shared_ptr<T>>::Name(r); }
};

// --- Plain values ---------------------------------------------------------------------------
template <>
struct Traits<bool> {
  // Booleans read as themselves; nil and any other kind read as false.
  static int Match(lua_State* L, int idx) { return lua_isboolean(L, idx) ? 2 : lua_isnoneornil(L, idx) ? 1 : 0; }
  static bool Check(lua_State* L, int idx) { return lua_isboolean(L, idx) && lua_toboolean(L, idx); }
  static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
  static std::string Name(const Registry&) { return "boolean"; }
};

template <class T>
struct Traits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  // Integers fit exactly; a float with an integral value fits by conversion. As Lua's own
  // functions do, a numeric string is read as its number.
  static int Match(lua_State* L, int idx) { return detail::MatchInteger(L, idx); }
  static T Check(lua_State* L, int idx) {
    // Unsigned 64-bit values travel as their two's-complement integer.
    if constexpr (std::is_unsigned_v<T> && sizeof(T) == sizeof(lua_Integer))
      return static_cast<T>(detail::CheckInteger(L, idx));
    else if constexpr (sizeof(T) < sizeof(lua_Integer) || std::is_unsigned_v<T>)
      return static_cast<T>(detail::CheckIntegerIn(L, idx, static_cast<lua_Integer>(std::numeric_limits<T>::min()),
                                                   static_cast<lua_Integer>(std::numeric_limits<T>::max())));
    else
      return static_cast<T>(detail::CheckInteger(L, idx));
  }
  static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
  static std::string Name(const Registry&) { return "integer"; }
};

template <class T>
struct Traits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static int Match(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TNUMBER) return 0;
    return lua_isinteger(L, idx) ? 1 : 2;
  }
  static T Check(lua_State* L, int idx) { return static_cast<T>(detail::CheckNumber(L, idx)); }
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
  static std::string Name(const Registry&) { return "number"; }
};

template <class T>
struct Traits<T, std::enable_if_t<std::is_enum_v<T>>> {
  using I = std::underlying_type_t<T>;
  static int Match(lua_State* L, int idx) { return Traits<I>::Match(L, idx); }
  static T Check(lua_State* L, int idx) { return static_cast<T>(Traits<I>::Check(L, idx)); }
  static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
  static std::string Name(const Registry& r) { return detail::ClassName(r, TypeId<T>(), "integer"); }
};

// Strings are UTF-8 bytes both ways. nil reads as the empty string.
template <>
struct Traits<std::string> {
  static int Match(lua_State* L, int idx) {
    return lua_type(L, idx) == LUA_TSTRING ? 2 : lua_isnoneornil(L, idx) ? 1 : 0;
  }
  static std::string Check(lua_State* L, int idx) { return detail::CheckString(L, idx); }
  static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
  static std::string Name(const Registry&) { return "string"; }
};

template <>
struct Traits<std::string_view> {
  static int Match(lua_State* L, int idx) { return Traits<std::string>::Match(L, idx); }
  static std::string_view Check(lua_State* L, int idx) { return detail::CheckStringView(L, idx); }
  static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
  static std::string Name(const Registry&) { return "string"; }
};

template <>
struct Traits<const char*> {
  static int Match(lua_State* L, int idx) { return Traits<std::string>::Match(L, idx); }
  static const char* Check(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING) return lua_tostring(L, idx);
    if (lua_isnoneornil(L, idx)) return nullptr;
    detail::TypeError(L, idx, "string");
  }
  static void Push(lua_State* L, const char* v) { v ? (void)lua_pushstring(L, v) : lua_pushnil(L); }
  static std::string Name(const Registry&) { return "string"; }
};

template <>
struct Traits<std::nullptr_t> {
  static int Match(lua_State* L, int idx) { return lua_isnoneornil(L, idx) ? 2 : 0; }
  static std::nullptr_t Check(lua_State*, int) { return nullptr; }
  static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
  static std::string Name(const Registry&) { return "nil"; }
};

template <class T>
struct Traits<std::optional<T>> {
  static int Match(lua_State* L, int idx) { return lua_isnoneornil(L, idx) ? 2 : Traits<T>::Match(L, idx); }
  static std::optional<T> Check(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return std::nullopt;
    return Traits<T>::Check(L, idx);
  }
  static void Push(lua_State* L, const std::optional<T>& v) { v ? Traits<T>::Push(L, *v) : lua_pushnil(L); }
  static std::string Name(const Registry& r) { return Traits<T>::Name(r) + "?"; }
};

// Byte arrays travel as Lua strings.
template <>
struct Traits<std::vector<std::uint8_t>> {
  static int Match(lua_State* L, int idx) {
    return lua_type(L, idx) == LUA_TSTRING ? 2 : lua_isnoneornil(L, idx) ? 1 : 0;
  }
  static std::vector<std::uint8_t> Check(lua_State* L, int idx) {
    std::string_view s = Traits<std::string_view>::Check(L, idx);
    return std::vector<std::uint8_t>(s.begin(), s.end());
  }
  static void Push(lua_State* L, const std::vector<std::uint8_t>& v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
  }
  static std::string Name(const Registry&) { return "string"; }
};

// Arrays: a sequence table 1..n both ways.
template <class T>
struct Traits<std::vector<T>, std::enable_if_t<!std::is_same_v<T, std::uint8_t>>> {
  static int Match(lua_State* L, int idx) {
    if (!lua_istable(L, idx)) return lua_isnoneornil(L, idx) ? 1 : 0;
    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
    if (n == 0) return 2;
    lua_rawgeti(L, idx, 1);  // the first element tells a list of strings from a function and such
    int m = Traits<T>::Match(L, -1);
    lua_pop(L, 1);
    return m ? 2 : 0;
  }
  static std::vector<T> Check(lua_State* L, int idx) {
    std::vector<T> out;
    if (lua_isnoneornil(L, idx)) return out;
    if (!lua_istable(L, idx)) detail::TypeError(L, idx, "table");
    idx = lua_absindex(L, idx);
    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
    out.reserve(static_cast<size_t>(n));
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_rawgeti(L, idx, i);
      try {
        out.push_back(Traits<T>::Check(L, -1));
      } catch (const ArgError& e) {
        lua_pop(L, 1);
        throw ArgError(idx, "element " + std::to_string(i) + ": " + e.what());
      }
      lua_pop(L, 1);
    }
    return out;
  }
  static void Push(lua_State* L, const std::vector<T>& v) {
    lua_createtable(L, static_cast<int>(v.size()), 0);
    for (size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>)
        Traits<bool>::Push(L, static_cast<bool>(v[i]));
      else
        Traits<T>::Push(L, v[i]);
      lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
  }
  static std::string Name(const Registry& r) { return Traits<T>::Name(r) + "[]"; }
};

template <>
struct Traits<Table> {
  static int Match(lua_State* L, int idx) { return lua_istable(L, idx) ? 2 : lua_isnoneornil(L, idx) ? 1 : 0; }
  static Table Check(lua_State* L, int idx) {
    if (!lua_istable(L, idx) && !lua_isnoneornil(L, idx)) detail::TypeError(L, idx, "table");
    return Table::FromStack(L, idx);
  }
  static void Push(lua_State* L, const Table& t) { t.Push(L); }
  static std::string Name(const Registry&) { return "table"; }
};

template <>
struct Traits<Function> {
  static int Match(lua_State* L, int idx) { return lua_isfunction(L, idx) ? 2 : lua_isnoneornil(L, idx) ? 1 : 0; }
  static Function Check(lua_State* L, int idx) {
    if (!lua_isfunction(L, idx) && !lua_isnoneornil(L, idx)) detail::TypeError(L, idx, "function");
    return Function::FromStack(L, idx);
  }
  static void Push(lua_State* L, const Function& f) { f.Push(L); }
  static std::string Name(const Registry&) { return "function"; }
};

// A script function as a typed host callback. The callback keeps the function's one handle, so
// the same function passed twice gives callbacks that share it (see Function).
template <class R, class... A>
struct Traits<std::function<R(A...)>> {
  static int Match(lua_State* L, int idx) { return Traits<Function>::Match(L, idx); }
  static std::function<R(A...)> Check(lua_State* L, int idx) {
    Function f = Traits<Function>::Check(L, idx);
    if (!f) return {};
    return [f](A... args) -> R { return f.template Call<R>(args...); };
  }
  static void Push(lua_State* L, const std::function<R(A...)>& f);
  static std::string Name(const Registry&) { return "function"; }
};

template <>
struct Traits<TypeArg> {
  static const ClassInfo* ClassTable(lua_State* L, int idx) {
    if (!lua_istable(L, idx) || !lua_getmetatable(L, idx)) return nullptr;
    lua_getfield(L, -1, "__classinfo");
    auto* c = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return c;
  }
  static int Match(lua_State* L, int idx) { return ClassTable(L, idx) ? 2 : 0; }
  static TypeArg Check(lua_State* L, int idx) {
    const ClassInfo* c = ClassTable(L, idx);
    if (!c) detail::TypeError(L, idx, "class");
    return TypeArg{c};
  }
  static void Push(lua_State* L, TypeArg t) {
    t.cls ? (void)lua_rawgeti(L, LUA_REGISTRYINDEX, t.cls->classTable) : lua_pushnil(L);
  }
  static std::string Name(const Registry&) { return "table"; }
};

// Several results.
template <class... T>
struct Traits<std::tuple<T...>> {
  static void Push(lua_State* L, const std::tuple<T...>& t) {
    std::apply([L](const auto&... v) { (Traits<Bare<decltype(v)>>::Push(L, v), ...); }, t);
  }
  static std::string Name(const Registry&) { return "any"; }
};

template <class T>
std::string Traits<Params<T>>::Name(const Registry& r) {
  return Traits<T>::Name(r);
}

// --- Reading and pushing with reference categories ----------------------------------------

// Pushes a result of type R (as a function returns it): references and pointers to host
// objects push the object itself (value types are copied), values are converted.
template <class R>
void PushResult(lua_State* L, R&& v) {
  using U = Bare<R>;
  if constexpr (std::is_lvalue_reference_v<R> && HostClass<U>) {
    const ClassInfo* cls = detail::ClassOf<U>(L);
    if (cls->valueType)
      detail::PushCopy(L, U(v));
    else
      detail::PushObjectPtr<std::remove_reference_t<R>>(L, &v, nullptr);
  } else if constexpr (std::is_same_v<U, bool>) {
    lua_pushboolean(L, static_cast<bool>(v));
  } else {
    Traits<U>::Push(L, std::forward<R>(v));
  }
}

template <class T>
void Push(lua_State* L, const T& v) {
  PushResult<const T&>(L, v);
}

inline void Push(lua_State* L, const char* v) { Traits<const char*>::Push(L, v); }

template <class T>
std::string TypeName(const Registry& r) {
  using U = Bare<T>;
  if constexpr (std::is_void_v<U>)
    return "nil";
  else if constexpr (requires { Traits<U>::Name(r); })
    return Traits<U>::Name(r);
  else
    return "any";
}

template <class R>
constexpr int ResultCount() {
  if constexpr (std::is_void_v<R>)
    return 0;
  else if constexpr (requires { std::tuple_size<R>::value; })
    return static_cast<int>(std::tuple_size_v<R>);
  else
    return 1;
}

namespace detail {
template <class R, size_t... I>
R ReadResults(lua_State* L, int first, std::index_sequence<I...>) {
  return R{Traits<Bare<std::tuple_element_t<I, R>>>::Check(L, first + static_cast<int>(I))...};
}
template <class T>
T ReadValue(lua_State* L, int idx) {
  if constexpr (HostClass<T>)
    return T(Traits<T>::Check(L, idx));
  else
    return Traits<T>::Check(L, idx);
}
}  // namespace detail

// --- Handle members that need the conversions ------------------------------------------------

template <class R, class... A>
R Function::Call(const A&... args) const {
  lua_State* L = state();
  if (!L) throw ScriptError("attempt to call an empty function handle");
  StackRestore restore(L);  // also when an argument cannot be pushed
  Push(L);
  (script::Push(L, args), ...);
  constexpr int n = ResultCount<R>();
  CallOrThrow(L, static_cast<int>(sizeof...(A)), n);
  if constexpr (n == 0) {
    return;
  } else {
    if constexpr (requires { std::tuple_size<R>::value; })
      return detail::ReadResults<R>(L, -n, std::make_index_sequence<n>());
    else
      return detail::ReadValue<R>(L, -1);
  }
}

template <class R, class... A>
void Traits<std::function<R(A...)>>::Push(lua_State* L, const std::function<R(A...)>& f) {
  (void)f;
  lua_pushnil(L);  // host callbacks are not handed back to scripts
}

template <class T>
T Table::Get(std::string_view key) const {
  lua_State* L = state();
  if (!L) return T{};
  StackRestore restore(L);
  PushField(key);
  return detail::ReadValue<T>(L, -1);
}

template <class T>
T Table::RawGet(std::string_view key) const {
  lua_State* L = state();
  if (!L) return T{};
  StackRestore restore(L);
  PushRawField(key);
  return detail::ReadValue<T>(L, -1);
}

template <class T>
T Table::RawGet(Integer index) const {
  lua_State* L = state();
  if (!L) return T{};
  StackRestore restore(L);
  Push(L);
  lua_rawgeti(L, -1, index);
  return detail::ReadValue<T>(L, -1);
}

template <class T>
void Table::Set(std::string_view key, const T& value) const {
  lua_State* L = state();
  if (!L) return;
  Push(L);
  lua_pushlstring(L, key.data(), key.size());
  script::Push(L, value);
  detail::SetFieldProtected(L);
}

template <class T>
void Table::RawSet(std::string_view key, const T& value) const {
  lua_State* L = state();
  if (!L) return;
  Push(L);
  lua_pushlstring(L, key.data(), key.size());
  script::Push(L, value);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

template <class T>
void Table::RawSet(Integer index, const T& value) const {
  lua_State* L = state();
  if (!L) return;
  Push(L);
  script::Push(L, value);
  lua_rawseti(L, -2, index);
  lua_pop(L, 1);
}

}  // namespace script
