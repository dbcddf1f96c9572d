#pragma once
// Registration of host classes for scripts. One registration function per class family:
//
//   void BindScheduler(script::Binder& b) {
//     b.Class<Scheduler>("Orvex.Scheduler")
//         .Function("Timeout", &Scheduler::Timeout)
//         .Function("Remove", [](int& id) { return Scheduler::Remove(id); });  // returns ok, id
//   }
//
// Members with the same name are overloads; the call picks the one that fits the arguments best.
#include <array>
#include <climits>
#include <functional>
#include <initializer_list>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "script/Convert.h"
#include "script/Registry.h"

namespace script {

namespace detail {

// --- Call signatures: result and parameter types of functions, members and lambdas ---
template <class F>
struct Sig;
template <class R, class... A>
struct Sig<R (*)(A...)> {
  using Ret = R;
  using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Sig<R (*)(A...) noexcept> : Sig<R (*)(A...)> {};
template <class R, class... A>
struct Sig<R(A...)> : Sig<R (*)(A...)> {};
#define ORVEX_SCRIPT_MEMBER_SIG(QUAL)     \
  template <class R, class C, class... A> \
  struct Sig<R (C::*)(A...) QUAL> {       \
    using Ret = R;                        \
    using Args = std::tuple<A...>;        \
  };
ORVEX_SCRIPT_MEMBER_SIG()
ORVEX_SCRIPT_MEMBER_SIG(const)
ORVEX_SCRIPT_MEMBER_SIG(noexcept)
ORVEX_SCRIPT_MEMBER_SIG(const noexcept)
#undef ORVEX_SCRIPT_MEMBER_SIG
template <class F>
struct CallableSig;
template <class F>
requires std::is_member_function_pointer_v<F>
struct CallableSig<F> : Sig<F> {
};
template <class F>
requires std::is_function_v<std::remove_pointer_t<F>>
struct CallableSig<F> : Sig<std::remove_pointer_t<F>*> {
};
// Lambdas: the call operator's parameters (the lambda itself is not a script-visible self).
template <class F>
requires requires { &F::operator(); }
struct CallableSig<F> : Sig<decltype(&F::operator())> {};

// A captureless lambda as the plain function pointer it converts to: every binding of one
// signature then shares one instantiation of the call machinery, with the function kept as data.
template <class R, class Tuple>
struct FnPtrFrom;
template <class R, class... A>
struct FnPtrFrom<R, std::tuple<A...>> {
  using type = R (*)(A...);
};
template <class F>
auto Decay(F f) {
  if constexpr (requires { &F::operator(); }) {
    using Ptr = typename FnPtrFrom<typename CallableSig<F>::Ret, typename CallableSig<F>::Args>::type;
    if constexpr (std::is_convertible_v<F, Ptr>)
      return static_cast<Ptr>(f);
    else
      return f;
  } else {
    return f;
  }
}
template <class F>
using Decayed = decltype(Decay(std::declval<F>()));

// --- Parameters ---
// A parameter passed by reference: the script passes a value and gets the updated one back
// as an extra result.
template <class P>
constexpr bool kByRef =
    std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> && !HostClass<Bare<P>>;

template <class P>
constexpr bool kIsState = std::is_same_v<Bare<P>, lua_State*>;

template <class P>
struct IsOut : std::false_type {};
template <class T>
struct IsOut<Out<T>> : std::true_type {
  using type = T;
};
template <class P>
constexpr bool kIsOut = IsOut<Bare<P>>::value;

template <class P>
struct IsParams : std::false_type {};
template <class T>
struct IsParams<Params<T>> : std::true_type {};

// Number of script arguments a parameter uses up. A lua_State* comes from the call itself and an
// Out is filled by the callee, so neither shifts the parameters after it.
template <class P>
constexpr int Consumes() {
  return kIsState<P> || kIsOut<P> ? 0 : 1;
}

template <class P>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class P>
constexpr bool kOptional = IsOptional<Bare<P>>::value;

// Runs after the host function has returned and pushes what the callee left in the argument. The
// Out test comes first because Out<T>& is itself a non-const reference and could pass for kByRef
// too. By-value and const reference parameters push nothing and leave n alone.
template <class P, class A>
void PushOut(lua_State* L, A& arg, int& n) {
  if constexpr (kIsOut<P>) {
    Traits<typename IsOut<Bare<P>>::type>::Push(L, arg.value.value);
    ++n;
  } else if constexpr (kByRef<P>) {
    Traits<Bare<P>>::Push(L, arg.value);
    ++n;
  }
}

// Holds one converted argument for the length of the call. A host object is kept as a pointer, so
// a T& parameter works on the object that Check returned and not on a copy. Other types are
// converted into a value stored here, and references given to the callee point at that value.
template <class P>
struct Arg {
  using U = Bare<P>;
  static constexpr bool host = HostClass<U>;
  using Stored = std::conditional_t<host, U*, U>;
  Stored value;
  Arg(lua_State* L, int idx) : value(Read(L, idx)) {}
  static Stored Read(lua_State* L, int idx) {
    if constexpr (host)
      return &Traits<U>::Check(L, idx);
    else
      return Traits<U>::Check(L, idx);
  }
  // The declared parameter type picks the form. An int parameter gets the stored value moved out,
  // and an int& gets a reference to it, so PushOut later sees the callee's change. A host object
  // taken by value is copied by the cast.
  decltype(auto) get() {
    if constexpr (host)
      return static_cast<P>(*value);
    else if constexpr (!std::is_lvalue_reference_v<P>)
      return std::move(value);  // by value or rvalue: each argument is read once
    else
      return static_cast<std::conditional_t<std::is_reference_v<P>, P, U&>>(value);
  }
  static int Match(lua_State* L, int idx) { return Traits<U>::Match(L, idx); }
};
// Gets the calling state and ignores the index. Match returns a fixed positive score, so this
// parameter can't rule an overload out.
template <>
struct Arg<lua_State*> {
  lua_State* value;
  Arg(lua_State* L, int) : value(L) {}
  lua_State* get() { return value; }
  static int Match(lua_State*, int) { return 2; }
};
// Reads nothing from the stack. The callee writes into value, and PushOut then returns its content
// as an extra result.
template <class T>
struct Arg<Out<T>&> {
  Out<T> value;
  Arg(lua_State*, int) {}
  Out<T>& get() { return value; }
  static int Match(lua_State*, int) { return 2; }
};
// Takes every argument from idx to the top of the stack, so it belongs last: a parameter after it
// would read arguments already taken. With none left the list stays empty and Match gives 2.
// Otherwise the worst-fitting argument sets the score, so a single misfit rejects the overload.
template <class T>
struct Arg<Params<T>> {
  Params<T> value;
  Arg(lua_State* L, int idx) {
    const int top = lua_gettop(L);
    for (int i = idx; i <= top; ++i) value.push_back(Traits<Bare<T>>::Check(L, i));
  }
  Params<T>& get() { return value; }
  static int Match(lua_State* L, int idx) {
    int score = 2;
    for (int i = idx, top = lua_gettop(L); i <= top; ++i) score = std::min(score, Traits<Bare<T>>::Match(L, i));
    return score;
  }
};
template <class T>
struct Arg<const Params<T>&> : Arg<Params<T>> {
  using Arg<Params<T>>::Arg;
};

template <class Tuple>
struct ArgList;
template <class... P>
struct ArgList<std::tuple<P...>> {
  static constexpr int kCount = (0 + ... + Consumes<P>());
  static constexpr bool kVariadic = (false || ... || IsParams<Bare<P>>::value);
  // Lua index offset of each parameter, counting only those that read an argument.
  static constexpr std::array<int, sizeof...(P) + 1> Offsets() {
    std::array<int, sizeof...(P) + 1> o{};
    int i = 0, at = 0;
    ((o[i++] = at, at += Consumes<P>()), ...);
    o[i] = at;
    return o;
  }
  static constexpr int MinCount() {
    // Trailing optional (and params) parameters may be left out.
    constexpr bool opt[] = {false, (kOptional<P> || IsParams<Bare<P>>::value || kIsState<P>)...};
    constexpr int consumes[] = {0, Consumes<P>()...};
    int n = kCount;
    for (int i = static_cast<int>(sizeof...(P)); i >= 1 && opt[i]; --i) n -= consumes[i];
    return n;
  }
  // Parameters go unused for functions without arguments.
  static int Match([[maybe_unused]] lua_State* L, [[maybe_unused]] int first) {
    [[maybe_unused]] constexpr auto off = Offsets();
    int total = 0;
    bool ok = true;
    [[maybe_unused]] size_t i = 0;
    ((ok = ok &&
           [&] {
             int s = Arg<P>::Match(L, first + off[i++]);
             total += s;
             return s > 0;
           }()),
     ...);
    return ok ? total : -1;
  }
  template <class X>
  static constexpr TypeNameFn OutType() {
    if constexpr (kIsOut<X>)
      return &TypeName<typename IsOut<Bare<X>>::type>;
    else
      return &TypeName<Bare<X>>;
  }
  static constexpr int kOutCount = (0 + ... + ((kByRef<P> || kIsOut<P>) ? 1 : 0));
  // The script reference's view of the parameters and extra results, as constant tables.
  static constexpr std::array<TypeNameFn, kCount> ParamTypes() {
    std::array<TypeNameFn, kCount> a{};
    [[maybe_unused]] size_t i = 0;
    ((kIsState<P> || kIsOut<P> ? void() : void(a[i++] = &TypeName<Bare<P>>)), ...);
    return a;
  }
  static constexpr std::array<TypeNameFn, kOutCount> OutTypes() {
    std::array<TypeNameFn, kOutCount> a{};
    [[maybe_unused]] size_t i = 0;
    ((kByRef<P> || kIsOut<P> ? void(a[i++] = OutType<P>()) : void()), ...);
    return a;
  }
};

// --- Default arguments ---
template <class Tuple, size_t Offset, class Seq>
struct Slice;
template <class Tuple, size_t Offset, size_t... I>
struct Slice<Tuple, Offset, std::index_sequence<I...>> {
  using type = std::tuple<std::tuple_element_t<Offset + I, Tuple>...>;
};
template <class Tuple, size_t Offset, size_t Count>
using SliceOf = typename Slice<Tuple, Offset, std::make_index_sequence<Count>>::type;

template <class First, class Tuple>
struct Prepend;
template <class First, class... A>
struct Prepend<First, std::tuple<A...>> {
  using type = std::tuple<First, A...>;
};

// f called with its trailing parameters optional: one the script leaves out (or passes nil)
// takes its default. The parameters stay f's own, so the reference shows them with their types.
template <class F, class Head, class Tail>
struct Defaulted;
template <class F, class... H, class... P>
struct Defaulted<F, std::tuple<H...>, std::tuple<P...>> {
  F f;
  std::tuple<Bare<P>...> defaults;
  decltype(auto) operator()(H... head, std::optional<Bare<P>>... tail) const {
    return Call(std::index_sequence_for<P...>(), std::forward_as_tuple(tail...), std::forward<H>(head)...);
  }

 private:
  template <size_t... I>
  decltype(auto) Call(std::index_sequence<I...>, std::tuple<std::optional<Bare<P>>&...> tail, H... head) const {
    return std::invoke(f, std::forward<H>(head)..., ValueOr<I>(std::get<I>(tail))...);
  }
  template <size_t I, class V>
  V ValueOr(std::optional<V>& given) const {
    return given ? std::move(*given) : V(std::get<I>(defaults));
  }
};

SignatureMeta MakeSignature(TypeNameFn result, const TypeNameFn* params, size_t paramCount, const TypeNameFn* outs,
                            size_t outCount, bool variadic);

// Strips self from the parameter list of a callable bound as a method. The primary template serves
// the empty list.
template <class Tuple>
struct DropFirst {
  using type = std::tuple<>;
};
template <class A, class... P>
struct DropFirst<std::tuple<A, P...>> {
  using type = std::tuple<P...>;
};

// The converted arguments of one call, read in order (a braced list evaluates left to right).
// A plain aggregate rather than a std::tuple: every bound signature instantiates one, and the
// tuple's constructor constraints cost far more to compile than the call itself.
template <size_t I, class P>
struct ArgSlot {
  Arg<P> arg;
};
template <class Seq, class... P>
struct ArgPack;
template <size_t... I, class... P>
struct ArgPack<std::index_sequence<I...>, P...> : ArgSlot<I, P>... {};

// Calls f with the converted arguments (and self first when given), pushes the result and then
// every by-reference parameter's new value. Returns the number of results.
template <class Ret, class Params, bool IsMember, class Self, class F>
struct Invoke;
template <class Ret, class... P, bool IsMember, class Self, class F>
struct Invoke<Ret, std::tuple<P...>, IsMember, Self, F> {
  static int Run(lua_State* L, const F& f, Self* self, int first) {
    constexpr auto off = ArgList<std::tuple<P...>>::Offsets();
    return Call(L, f, self, first, off, std::index_sequence_for<P...>());
  }
  template <size_t... I>
  static int Call(lua_State* L, const F& f, Self* self, [[maybe_unused]] int first,
                  [[maybe_unused]] const std::array<int, sizeof...(P) + 1>& off, std::index_sequence<I...>) {
    ArgPack<std::index_sequence<I...>, P...> args{ArgSlot<I, P>{Arg<P>(L, first + off[I])}...};
    int n = 0;
    if constexpr (std::is_void_v<Ret>) {
      Do(f, self, static_cast<ArgSlot<I, P>&>(args).arg.get()...);
    } else {
      PushResult<Ret>(L, Do(f, self, static_cast<ArgSlot<I, P>&>(args).arg.get()...));
      n = ResultCount<Bare<Ret>>();
    }
    (PushOut<P>(L, static_cast<ArgSlot<I, P>&>(args).arg, n), ...);
    return n;
  }
  template <class... A>
  static decltype(auto) Do(const F& f, Self* self, A&&... a) {
    if constexpr (IsMember)
      return (self->*f)(std::forward<A>(a)...);
    else if constexpr (!std::is_void_v<Self>)
      return f(*self, std::forward<A>(a)...);
    else
      return f(std::forward<A>(a)...);
  }
};

// The one exception boundary between Lua and host code: body runs inside it; a failure's message
// is pushed inside the catch block and raised after it, so the longjmp never crosses a live C++
// frame. An ArgError becomes Lua's "bad argument #n to 'f' (...)" (or its bare message, for
// metamethods that have no argument list to point into); with a property given, it becomes
// "bad value for Class.name (...)".
using Body = int (*)(lua_State*, const void* data);
int Boundary(lua_State* L, Body body, const void* data, const Property* property = nullptr, bool argumentErrors = true);

template <int (*Run)(lua_State*)>
int Entry(lua_State* L) {
  return Boundary(
      L, [](lua_State* S, const void*) { return Run(S); }, nullptr);
}

// The same around a callable that takes no arguments (a lambda capturing what it needs).
template <class Fn>
int Guard(lua_State* L, const Fn& fn, const Property* property = nullptr, bool argumentErrors = true) {
  return Boundary(
      L, [](lua_State*, const void* f) { return (*static_cast<const Fn*>(f))(); }, &fn, property, argumentErrors);
}

// The object a method or property is called on (index 1) as the class's pointer; raises when it
// is not one (or has been destroyed). The common case, the class itself, stays inline; casts to
// a base and the failures are out of line, so no bound member carries a copy of them.
void* SelfSlow(lua_State* L, const ClassInfo* cls);
template <class T>
T* Self(lua_State* L, const ClassInfo* cls) {
  Box* b = ToBox(L, 1);
  if (b && b->cls == cls && (!cls->alive || cls->alive(b->ptr))) return static_cast<T*>(b->ptr);
  return static_cast<T*>(SelfSlow(L, cls));
}

struct Overload {
  int minArgs = 0;
  int maxArgs = 0;
  int (*match)(lua_State*, const Overload*) = nullptr;
  int (*run)(lua_State*, const Overload*) = nullptr;
  const ClassInfo* cls = nullptr;
  virtual ~Overload() = default;
};

// The closure of a name with a single form: the overload is upvalue 1.
int SingleForm(lua_State* L);

// Dispatcher closures carry this record's address as light userdata, so it must not move once
// installed. The overloads are read on each call, so a form added later also reaches a dispatcher
// that a script has already stored. The pointers don't own their targets.
struct FunctionDesc {
  std::string name;
  bool constructor = false;
  bool method = false;
  std::vector<Overload*> overloads;
};

template <class T, class F, bool Method>
struct OverloadImpl : Overload {
  using S = CallableSig<F>;
  static constexpr bool kMemberPtr = std::is_member_function_pointer_v<F>;
  using Params =
      std::conditional_t<Method && !kMemberPtr, typename DropFirst<typename S::Args>::type, typename S::Args>;
  using Self = std::conditional_t<Method, T, void>;
  using List = ArgList<Params>;
  F fn;
  explicit OverloadImpl(F f) : fn(std::move(f)) {
    const int self = Method ? 1 : 0;
    minArgs = List::MinCount() + self;
    maxArgs = List::kVariadic ? INT_MAX : List::kCount + self;
    match = &MatchThis;
    run = &RunThis;
  }
  static int MatchThis(lua_State* L, const Overload*) { return List::Match(L, Method ? 2 : 1); }
  static int RunThis(lua_State* L, const Overload* o) {
    auto* self = static_cast<const OverloadImpl*>(o);
    Self* obj = nullptr;
    if constexpr (Method) obj = detail::Self<T>(L, o->cls);
    return Invoke<typename S::Ret, Params, kMemberPtr, Self, F>::Run(L, self->fn, obj, Method ? 2 : 1);
  }
  static SignatureMeta Meta() {
    static constexpr auto params = List::ParamTypes();
    static constexpr auto outs = List::OutTypes();
    TypeNameFn result = nullptr;
    if constexpr (!std::is_void_v<typename S::Ret>) result = &TypeName<Bare<typename S::Ret>>;
    SignatureMeta m = MakeSignature(result, params.data(), params.size(), outs.data(), outs.size(), List::kVariadic);
    m.required = static_cast<size_t>(List::MinCount());
    return m;
  }
};

int Dispatch(lua_State* L);

// Declared for use inside decltype, where it yields the type of the member that a pointer refers
// to.
template <class M, class C>
M MemberType(M C::*);

template <class T, class G, class S>
struct PropertyImpl : Property {
  G getter;
  S setter;
  std::string storedName;
  static constexpr bool kStatic = std::is_void_v<T>;
  PropertyImpl(std::string n, G g, S s) : getter(std::move(g)), setter(std::move(s)), storedName(std::move(n)) {
    name = storedName.c_str();
    if constexpr (!std::is_same_v<G, std::nullptr_t>) get = &Get;
    if constexpr (!std::is_same_v<S, std::nullptr_t>) set = &Set;
  }
  static int Get(lua_State* L, const void* base) {
    auto* p = static_cast<const PropertyImpl*>(static_cast<const Property*>(base));
    if constexpr (!std::is_same_v<G, std::nullptr_t>) {
      if constexpr (kStatic) {
        PushResult<decltype(p->getter())>(L, p->getter());
      } else {
        T* self = detail::Self<T>(L, p->owner);
        PushResult<decltype(std::invoke(p->getter, *self))>(L, std::invoke(p->getter, *self));
      }
    }
    return 1;
  }
  template <class V>
  static void Assign(const PropertyImpl* p, T* self, V&& v) {
    if constexpr (std::is_member_object_pointer_v<S>)
      (*self).*(p->setter) = std::forward<V>(v);
    else
      std::invoke(p->setter, *self, std::forward<V>(v));
  }
  static int Set(lua_State* L, const void* base) {
    auto* p = static_cast<const PropertyImpl*>(static_cast<const Property*>(base));
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      using V = typename SetterValue<S>::type;
      if constexpr (kStatic) {
        Arg<V> v(L, 3);
        p->setter(v.get());
      } else {
        T* self = detail::Self<T>(L, p->owner);
        Arg<V> v(L, 3);
        Assign(p, self, v.get());
      }
    }
    return 0;
  }
  template <class X, class = void>
  struct SetterValue {
    using type = std::tuple_element_t<kStatic ? 0 : 1, typename CallableSig<X>::Args>;
  };
  template <class X>
  struct SetterValue<X, std::enable_if_t<std::is_member_object_pointer_v<X>>> {
    using type = const decltype(MemberType(std::declval<X>()))&;
  };
  template <class X>
  struct SetterValue<X, std::enable_if_t<std::is_member_function_pointer_v<X>>> {
    using type = std::tuple_element_t<0, typename CallableSig<X>::Args>;
  };
};

template <class T, class G, class S>
struct IndexerImpl : Property {
  G getter;
  S setter;
  IndexerImpl(G g, S s) : getter(std::move(g)), setter(std::move(s)) {
    name = "[]";
    get = &Get;
    if constexpr (!std::is_same_v<S, std::nullptr_t>) set = &Set;
  }
  using K = std::tuple_element_t<1, typename CallableSig<G>::Args>;
  static int Get(lua_State* L, const void* base) {
    auto* p = static_cast<const IndexerImpl*>(static_cast<const Property*>(base));
    T* self = detail::Self<T>(L, p->owner);
    Arg<K> key(L, 2);
    PushResult<decltype(p->getter(*self, key.get()))>(L, p->getter(*self, key.get()));
    return 1;
  }
  static int Set(lua_State* L, const void* base) {
    auto* p = static_cast<const IndexerImpl*>(static_cast<const Property*>(base));
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      using V = std::tuple_element_t<2, typename CallableSig<S>::Args>;
      T* self = detail::Self<T>(L, p->owner);
      Arg<K> key(L, 2);
      Arg<V> value(L, 3);
      p->setter(*self, key.get(), value.get());
    }
    return 0;
  }
};

// Type recorded for the annotations: the member's own type for a data member, the return type for
// everything else.
template <class G>
TypeNameFn GetterType() {
  if constexpr (std::is_member_object_pointer_v<G>) {
    return &TypeName<Bare<decltype(MemberType(std::declval<G>()))>>;
  } else {
    return &TypeName<Bare<typename CallableSig<G>::Ret>>;
  }
}

}  // namespace detail

class Binder;

// The values of a bound function's last parameters when a script leaves them out, in order:
//   .Function("Kill", &Kill, {"target", "complete"}, Defaults(false))
// lets scripts call Kill(target) for Kill(target, false); the reference marks them optional.
template <class... D>
struct DefaultArgs {
  std::tuple<D...> values;
};
template <class... D>
DefaultArgs<std::decay_t<D>...> Defaults(D&&... values) {
  return {std::tuple<std::decay_t<D>...>(std::forward<D>(values)...)};
}

namespace detail {
// f wrapped so that its last sizeof...(D) parameters take the given defaults. A member function
// bound as a method gets its object as the wrapper's first parameter.
template <class T, bool Method, class F, class... D>
auto WithDefaults(F f, DefaultArgs<D...> given) {
  using Args = typename CallableSig<F>::Args;
  using Full =
      std::conditional_t<Method && std::is_member_function_pointer_v<F>, typename Prepend<T&, Args>::type, Args>;
  constexpr size_t all = std::tuple_size_v<Full>;
  constexpr size_t count = sizeof...(D);
  static_assert(count <= all - (Method ? 1 : 0), "more defaults than parameters");
  using Tail = SliceOf<Full, all - count, count>;
  using W = Defaulted<F, SliceOf<Full, 0, all - count>, Tail>;
  return W{std::move(f), std::move(given.values)};
}
}  // namespace detail

namespace detail {
// The non-template halves of registration, so each bound member compiles to little more than
// its own call path.
void AddOverloadTo(Binder& b, ClassInfo& cls, std::string_view name, std::unique_ptr<Overload> o, SignatureMeta meta,
                   bool method, bool constructor);
void AddPropertyTo(Binder& b, ClassInfo& cls, std::string_view name, std::unique_ptr<script::Property> p,
                   TypeNameFn type, bool readable, bool writable, bool isStatic, bool event);
void AddOperatorTo(Binder& b, ClassInfo& cls, std::string_view metamethod, std::unique_ptr<Overload> o);
void AddConstantTo(Binder& b, ClassInfo& cls, std::string_view name, TypeNameFn type);  // value on top
void AddEnumValueTo(Binder& b, ClassInfo& cls, std::string_view name, lua_Integer value);
}  // namespace detail

// Builds one class's script surface. T is the C++ class; use StaticClass for a script table
// of static members only.
template <class T>
class ClassBuilder {
 public:
  ClassBuilder(Binder& binder, ClassInfo& cls) : m_Binder(binder), m_Cls(cls) {}

  // The registered base class whose members objects of this class also have.
  template <class B>
  ClassBuilder& Base();

  // Instance method: a member function pointer, or a callable whose first parameter is T& / T*.
  template <class F>
  ClassBuilder& Method(std::string_view name, F f);
  // Function on the class table (static member): Orvex.Scheduler.Timeout(...).
  template <class F>
  ClassBuilder& Function(std::string_view name, F f);
  // The same with the parameters' names, for the script reference:
  // .Function("Timeout", &Timeout, {"callback", "delay", "useRealTime"}).
  template <class F>
  ClassBuilder& Method(std::string_view name, F f, std::initializer_list<const char*> params);
  template <class F>
  ClassBuilder& Function(std::string_view name, F f, std::initializer_list<const char*> params);
  // The same with default values of the last parameters (see Defaults).
  template <class F, class... D>
  ClassBuilder& Method(std::string_view name, F f, std::initializer_list<const char*> params,
                       DefaultArgs<D...> defaults);
  template <class F, class... D>
  ClassBuilder& Function(std::string_view name, F f, std::initializer_list<const char*> params,
                         DefaultArgs<D...> defaults);
  // A plain lua_CFunction on the class table (several results, varying kinds of arguments).
  ClassBuilder& Raw(std::string_view name, lua_CFunction f);

  // new T(A...) as ClassName(...) and ClassName.New(...).
  template <class... A>
  ClassBuilder& Constructor();
  // A factory returning std::shared_ptr<T> (or T), as another constructor form.
  template <class F>
  ClassBuilder& Constructor(F factory);
  // The same with the parameters' names, for the script reference.
  template <class F>
  ClassBuilder& Constructor(F factory, std::initializer_list<const char*> params);

  // Read-only property (getter: member function, data member or callable taking const T&).
  template <class G>
  ClassBuilder& Property(std::string_view name, G getter);
  // Read-write property (setter: member function, data member or callable taking T& and a value).
  template <class G, class S>
  ClassBuilder& Property(std::string_view name, G getter, S setter);
  template <class G>
  ClassBuilder& StaticProperty(std::string_view name, G getter);
  template <class G, class S>
  ClassBuilder& StaticProperty(std::string_view name, G getter, S setter);
  // obj[key] for keys that are not member names: getter(const T&, K) and setter(T&, K, V).
  template <class G>
  ClassBuilder& Indexer(G getter);
  template <class G, class S>
  ClassBuilder& Indexer(G getter, S setter);
  // A metamethod of the objects (__add, __eq, __tostring...); f takes the operands as they come.
  template <class F>
  ClassBuilder& Operator(std::string_view metamethod, F f);
  // A constant on the class table.
  template <class V>
  ClassBuilder& Constant(std::string_view name, const V& value);

  // Event fields are written by scripts, never read: `obj.onClick = fn` calls
  // setter(T&, script::Function) (or setter(script::Function) for StaticEvent); nil clears.
  template <class S>
  ClassBuilder& Event(std::string_view name, S setter);
  template <class S>
  ClassBuilder& StaticEvent(std::string_view name, S setter);

  // Runs when a script drops the last reference to an object (before the userdata lets go).
  ClassBuilder& OnCollect(void (*hook)(T&));
  // Objects are copied on push and have no identity (vectors, colours, rects).
  ClassBuilder& ValueType();

  ClassInfo& info() { return m_Cls; }

 private:
  template <bool Method, class F>
  void AddOverload(std::string_view name, F f, bool constructor, std::initializer_list<const char*> params = {});

  Binder& m_Binder;
  ClassInfo& m_Cls;
};

template <class E>
class EnumBuilder {
 public:
  EnumBuilder(Binder& binder, ClassInfo& cls) : m_Binder(binder), m_Cls(cls) {}
  EnumBuilder& Value(std::string_view name, E value);

 private:
  Binder& m_Binder;
  ClassInfo& m_Cls;
};

// Fills the T of ClassBuilder for tables without a C++ class, so the static registration calls can
// be shared.
struct StaticClassTag {};

// What a registration step receives: the state and its registry.
class Binder {
 public:
  explicit Binder(lua_State* L) : m_L(L), m_Registry(Registry::Of(L)) {}
  lua_State* L() const { return m_L; }
  Registry& registry() const { return m_Registry; }

  template <class T>
  ClassBuilder<T> Class(const std::string& fullName) {
    ClassInfo& c = m_Registry.Declare(fullName, typeid(T), TypeId<T>());
    // alive and hostType are set just for types that provide them. Self tests alive for null
    // before asking, so other types skip the liveness check.
    if constexpr (detail::kHasLiveness<T>) c.alive = &detail::Alive<T>;
    if constexpr (requires { T::StaticType(); }) c.hostType = &T::StaticType();
    return ClassBuilder<T>(*this, c);
  }
  // A script table of static members only (OrvexHelper, Orvex.Assets).
  ClassBuilder<StaticClassTag> StaticClass(const std::string& fullName) {
    // No C++ type is behind the table, so it is declared with typeid(void) and -1 where other
    // classes give their type id.
    ClassInfo& c = m_Registry.Declare(fullName, typeid(void), -1);
    c.isStatic = true;
    return ClassBuilder<StaticClassTag>(*this, c);
  }
  template <class E>
  EnumBuilder<E> Enum(const std::string& fullName) {
    ClassInfo& c = m_Registry.Declare(fullName, typeid(E), TypeId<E>());
    c.isEnum = true;
    return EnumBuilder<E>(*this, c);
  }

  // Sets name = fn on the class table of a registered class (found by its full script name).
  // Throws when there is no such class.
  void AddFunction(const std::string& classFullName, const std::string& name, lua_CFunction fn);
  // The same with one integer upvalue (which property a shared body serves).
  void AddClosure(const std::string& classFullName, const std::string& name, lua_CFunction fn, lua_Integer upvalue);

  // Installs the closure for a name that has one or several forms.
  void Install(ClassInfo& cls, detail::FunctionDesc& d, bool onClassTable);
  detail::FunctionDesc& Desc(ClassInfo& cls, const std::string& name, bool onClassTable);

 private:
  lua_State* m_L;
  Registry& m_Registry;
};

// --- ClassBuilder members ----------------------------------------------------------------

template <class T>
template <class B>
ClassBuilder<T>& ClassBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T>);
  m_Cls.baseType = typeid(B);
  // The pointer has to become a T* first. With several bases, B may lie at an offset inside T, and
  // casting void* straight to B* would miss that adjustment.
  m_Cls.castToBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
  m_Binder.registry().LinkBases();
  return *this;
}

template <class T>
template <bool IsMethod, class F>
void ClassBuilder<T>::AddOverload(std::string_view name, F f, bool constructor,
                                  std::initializer_list<const char*> params) {
  using Impl = detail::OverloadImpl<T, detail::Decayed<F>, IsMethod>;
  SignatureMeta meta = Impl::Meta();
  meta.names.assign(params.begin(), params.end());
  detail::AddOverloadTo(m_Binder, m_Cls, name, std::unique_ptr<detail::Overload>(new Impl(detail::Decay(std::move(f)))),
                        std::move(meta), IsMethod, constructor);
}

template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Method(std::string_view name, F f, std::initializer_list<const char*> params) {
  AddOverload<true>(name, std::move(f), false, params);
  return *this;
}

template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Function(std::string_view name, F f, std::initializer_list<const char*> params) {
  AddOverload<false>(name, std::move(f), false, params);
  return *this;
}

template <class T>
template <class F, class... D>
ClassBuilder<T>& ClassBuilder<T>::Method(std::string_view name, F f, std::initializer_list<const char*> params,
                                         DefaultArgs<D...> defaults) {
  AddOverload<true>(name, detail::WithDefaults<T, true>(detail::Decay(std::move(f)), std::move(defaults)), false,
                    params);
  return *this;
}

template <class T>
template <class F, class... D>
ClassBuilder<T>& ClassBuilder<T>::Function(std::string_view name, F f, std::initializer_list<const char*> params,
                                           DefaultArgs<D...> defaults) {
  AddOverload<false>(name, detail::WithDefaults<T, false>(detail::Decay(std::move(f)), std::move(defaults)), false,
                     params);
  return *this;
}

template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Method(std::string_view name, F f) {
  AddOverload<true>(name, std::move(f), false);
  return *this;
}

template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Function(std::string_view name, F f) {
  AddOverload<false>(name, std::move(f), false);
  return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::Raw(std::string_view name, lua_CFunction f) {
  m_Binder.AddFunction(m_Cls.name, std::string(name), f);
  return *this;
}

template <class T>
template <class... A>
ClassBuilder<T>& ClassBuilder<T>::Constructor() {
  // Uses the factory form, so the new object arrives in a shared_ptr. The A types the caller names
  // decide how the script's arguments are read.
  return Constructor([](A... a) { return std::make_shared<T>(std::forward<A>(a)...); });
}

template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Constructor(F factory) {
  AddOverload<false>("New", std::move(factory), true);
  return *this;
}

template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Constructor(F factory, std::initializer_list<const char*> params) {
  AddOverload<false>("New", std::move(factory), true, params);
  return *this;
}

template <class T>
template <class G>
ClassBuilder<T>& ClassBuilder<T>::Property(std::string_view name, G getter) {
  detail::AddPropertyTo(
      m_Binder, m_Cls, name,
      std::unique_ptr<script::Property>(new detail::PropertyImpl<T, detail::Decayed<G>, std::nullptr_t>(
          std::string(name), detail::Decay(std::move(getter)), nullptr)),
      detail::GetterType<G>(), true, false, false, false);
  return *this;
}

template <class T>
template <class G, class S>
ClassBuilder<T>& ClassBuilder<T>::Property(std::string_view name, G getter, S setter) {
  detail::AddPropertyTo(
      m_Binder, m_Cls, name,
      std::unique_ptr<script::Property>(new detail::PropertyImpl<T, detail::Decayed<G>, detail::Decayed<S>>(
          std::string(name), detail::Decay(std::move(getter)), detail::Decay(std::move(setter)))),
      detail::GetterType<G>(), true, true, false, false);
  return *this;
}

template <class T>
template <class G>
ClassBuilder<T>& ClassBuilder<T>::StaticProperty(std::string_view name, G getter) {
  detail::AddPropertyTo(
      m_Binder, m_Cls, name,
      std::unique_ptr<script::Property>(new detail::PropertyImpl<void, detail::Decayed<G>, std::nullptr_t>(
          std::string(name), detail::Decay(std::move(getter)), nullptr)),
      detail::GetterType<G>(), true, false, true, false);
  return *this;
}

template <class T>
template <class G, class S>
ClassBuilder<T>& ClassBuilder<T>::StaticProperty(std::string_view name, G getter, S setter) {
  detail::AddPropertyTo(
      m_Binder, m_Cls, name,
      std::unique_ptr<script::Property>(new detail::PropertyImpl<void, detail::Decayed<G>, detail::Decayed<S>>(
          std::string(name), detail::Decay(std::move(getter)), detail::Decay(std::move(setter)))),
      detail::GetterType<G>(), true, true, true, false);
  return *this;
}

template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Operator(std::string_view metamethod, F f) {
  detail::AddOperatorTo(m_Binder, m_Cls, metamethod,
                        std::unique_ptr<detail::Overload>(new detail::OverloadImpl<T, F, false>(std::move(f))));
  return *this;
}

template <class T>
template <class G>
ClassBuilder<T>& ClassBuilder<T>::Indexer(G getter) {
  // The nullptr makes S std::nullptr_t, so IndexerImpl assigns no set function and the metadata
  // says read-only.
  return Indexer(std::move(getter), nullptr);
}

template <class T>
template <class G, class S>
ClassBuilder<T>& ClassBuilder<T>::Indexer(G getter, S setter) {
  auto* p = m_Binder.registry().Keep(
      std::unique_ptr<script::Property>(new detail::IndexerImpl<T, G, S>(std::move(getter), std::move(setter))));
  p->owner = &m_Cls;
  m_Cls.indexer = p;
  MemberMeta& m = m_Cls.Meta(MemberMeta::Kind::Property, "[]");
  m.writable = !std::is_same_v<S, std::nullptr_t>;
  m.type = &TypeName<Bare<typename detail::CallableSig<G>::Ret>>;
  m_Binder.registry().UsePropertyIndex(m_Cls);
  return *this;
}

template <class T>
template <class V>
ClassBuilder<T>& ClassBuilder<T>::Constant(std::string_view name, const V& value) {
  script::Push(m_Binder.L(), value);
  detail::AddConstantTo(m_Binder, m_Cls, name, &TypeName<Bare<V>>);
  return *this;
}

template <class T>
template <class S>
ClassBuilder<T>& ClassBuilder<T>::Event(std::string_view name, S setter) {
  detail::AddPropertyTo(m_Binder, m_Cls, name,
                        std::unique_ptr<script::Property>(new detail::PropertyImpl<T, std::nullptr_t, S>(
                            std::string(name), nullptr, std::move(setter))),
                        &TypeName<script::Function>, false, true, false, true);
  return *this;
}

template <class T>
template <class S>
ClassBuilder<T>& ClassBuilder<T>::StaticEvent(std::string_view name, S setter) {
  detail::AddPropertyTo(m_Binder, m_Cls, name,
                        std::unique_ptr<script::Property>(new detail::PropertyImpl<void, std::nullptr_t, S>(
                            std::string(name), nullptr, std::move(setter))),
                        &TypeName<script::Function>, false, true, true, true);
  return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::OnCollect(void (*hook)(T&)) {
  // The hook is stored per class; a captureless adapter would need the pointer, so keep it static.
  static void (*s_Hook)(T&) = nullptr;
  // There is one s_Hook for each T in the whole process, shared by all Lua states. A later call
  // changes the hook for collect functions installed earlier, and a null hook turns it off.
  s_Hook = hook;
  m_Cls.collect = [](void* p) {
    if (s_Hook) s_Hook(*static_cast<T*>(p));
  };
  return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::ValueType() {
  m_Cls.valueType = true;
  return *this;
}

template <class E>
EnumBuilder<E>& EnumBuilder<E>::Value(std::string_view name, E value) {
  detail::AddEnumValueTo(m_Binder, m_Cls, name, static_cast<lua_Integer>(value));
  return *this;
}

}  // namespace script
