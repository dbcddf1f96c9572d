// The script surface of the view root, apart from the other view classes: its many overloads
// (every combination of style, context and destroy) are most of the views' binding code.
#include "engine/core/Log.h"
#include "orvex/ui/views/UIContext.h"
#include "orvex/ui/views/UIScriptableView.h"
#include "orvex/ui/views/UIStyle.h"
#include "orvex/ui/views/UIViewRoot.h"
#include "orvex/ui/views/bind_views.h"
#include "script/Script.h"

namespace Orvex {

namespace {

using script::Table;
using Ctx = std::shared_ptr<UIContext>;
using Type = UIViewRoot::ViewType;

// --- UIViewRoot's table forms ----------------------------------------------------------------------

// The view a script names: a class table or instance. A host class table is no view class here.
Type TypeOf(const Table& t) {
  // A Table without a Lua state cannot be pushed, so the host class test is skipped and the table
  // goes straight to FromScript.
  if (lua_State* L = t.state()) {
    // ClassTable looks at a stack slot, so the table is pushed for the test and popped before the
    // result is examined. That way both the error return and the normal path leave the Lua stack
    // as they found it.
    t.Push(L);
    const script::ClassInfo* cls = script::Traits<script::TypeArg>::ClassTable(L, -1);
    lua_pop(L, 1);
    if (cls) {
      // A host class is logged, not thrown, so the script call carries on with a type that names
      // no view. In DestroyAll this means one bad entry does not stop the conversion of the rest
      // of the list.
      engine::Log::Error("错误的界面类型：" + cls->name);
      Type none;
      // No object has the type void, so this host type cannot equal the dynamic type of a view.
      none.host = std::type_index(typeid(void));
      return none;
    }
  }
  return Type::FromScript(t);
}

// Turns the root's answer into what the script receives: the view's own script table, so fields
// the script stored on it are there again. A null pointer fails the cast just as a view written
// purely in C++ does, and both give an empty Table. An empty result from Get or Open therefore
// does not prove that no view exists; Exists answers that question separately.
Table InstanceOf(UIView* view) {
  if (auto* sv = dynamic_cast<UIScriptableView*>(view)) return sv->this_;
  return {};
}

// Builds a lookup key from a name alone, for the string forms of Exists and Get. The other fields
// keep their defaults, and the host class test in TypeOf is not needed because no script table is
// involved.
Type Ident(const std::string& ident) {
  Type t;
  t.ident = ident;
  return t;
}

using Style = std::optional<UIStyle>;

}  // namespace

// Forms that share a name become overloads of one script method, chosen by argument count and then
// by match score. For example, root:OpenAndClose(a, b, true) puts four values on the stack, the
// root included; the style, context and bool forms all take that many, so the type of the last
// value decides. On equal scores the form registered first wins, so the order of registration can
// matter.
void BindUIViewRoot(script::Binder& b) {
  using R = UIViewRoot;
  using T = const Table&;
  using S = const UIStyle&;
  using C = const Ctx&;
  // Each form without the bool calls the C++ method without it too, which leaves the default to
  // UIViewRoot's declaration instead of repeating it here. Forms lacking a style or context pass
  // an empty one in that position, so later arguments keep their places.
  b.Class<R>("Orvex.UIViewRoot")
      .Base<engine::Behaviour>()
      .Method("Preload", [](R& r, T v) { r.Preload(TypeOf(v)); })
      .Method("Open", [](R& r, T v) { return InstanceOf(r.Open(TypeOf(v))); })
      .Method("Open", [](R& r, T v, C c) { return InstanceOf(r.Open(TypeOf(v), std::nullopt, c)); })
      .Method("Open", [](R& r, T v, S s) { return InstanceOf(r.Open(TypeOf(v), s)); })
      .Method("Open", [](R& r, T v, S s, C c) { return InstanceOf(r.Open(TypeOf(v), s, c)); })
      .Method("Close", [](R& r, T v) { r.Close(TypeOf(v)); })
      .Method("Close", [](R& r, T v, bool d) { r.Close(TypeOf(v), d); })
      .Method("CloseAll", [](R& r, bool d) { r.CloseAll(d); })
      .Method("DestroyAll",
              [](R& r, const std::vector<Table>& exclude) {
                // The list is converted completely before anything is destroyed. An empty script
                // list gives an empty vector, so nothing is excluded.
                std::vector<Type> types;
                for (const auto& t : exclude) types.push_back(TypeOf(t));
                r.DestroyAll(types);
              })
      // close, then open: the forms add style, context and destroy in that order
      .Method("OpenAndClose", [](R& r, T o, T x) { return InstanceOf(r.OpenAndClose(TypeOf(o), TypeOf(x), {}, {})); })
      .Method("OpenAndClose",
              [](R& r, T o, T x, S s) { return InstanceOf(r.OpenAndClose(TypeOf(o), TypeOf(x), s, {})); })
      .Method("OpenAndClose",
              [](R& r, T o, T x, C c) { return InstanceOf(r.OpenAndClose(TypeOf(o), TypeOf(x), {}, c)); })
      .Method("OpenAndClose",
              [](R& r, T o, T x, bool d) { return InstanceOf(r.OpenAndClose(TypeOf(o), TypeOf(x), {}, {}, d)); })
      .Method("OpenAndClose",
              [](R& r, T o, T x, S s, C c) { return InstanceOf(r.OpenAndClose(TypeOf(o), TypeOf(x), s, c)); })
      .Method("OpenAndClose",
              [](R& r, T o, T x, S s, bool d) { return InstanceOf(r.OpenAndClose(TypeOf(o), TypeOf(x), s, {}, d)); })
      .Method("OpenAndClose",
              [](R& r, T o, T x, C c, bool d) { return InstanceOf(r.OpenAndClose(TypeOf(o), TypeOf(x), {}, c, d)); })
      .Method("OpenAndClose", [](R& r, T o, T x, S s, C c,
                                 bool d) { return InstanceOf(r.OpenAndClose(TypeOf(o), TypeOf(x), s, c, d)); })
      .Method("OpenOrClose", [](R& r, T v) { r.OpenOrClose(TypeOf(v), {}, {}); })
      .Method("OpenOrClose", [](R& r, T v, S s) { r.OpenOrClose(TypeOf(v), s, {}); })
      .Method("OpenOrClose", [](R& r, T v, C c) { r.OpenOrClose(TypeOf(v), {}, c); })
      .Method("OpenOrClose", [](R& r, T v, bool d) { r.OpenOrClose(TypeOf(v), {}, {}, d); })
      .Method("OpenOrClose", [](R& r, T v, S s, C c) { r.OpenOrClose(TypeOf(v), s, c); })
      .Method("OpenOrClose", [](R& r, T v, S s, bool d) { r.OpenOrClose(TypeOf(v), s, {}, d); })
      .Method("OpenOrClose", [](R& r, T v, C c, bool d) { r.OpenOrClose(TypeOf(v), {}, c, d); })
      .Method("OpenOrClose", [](R& r, T v, S s, C c, bool d) { r.OpenOrClose(TypeOf(v), s, c, d); })
      .Method("OpenAndPush", [](R& r, T o, T p) { return InstanceOf(r.OpenAndPush(TypeOf(o), TypeOf(p), {}, {})); })
      .Method("OpenAndPush", [](R& r, T o, T p, S s) { return InstanceOf(r.OpenAndPush(TypeOf(o), TypeOf(p), s, {})); })
      .Method("OpenAndPush", [](R& r, T o, T p, C c) { return InstanceOf(r.OpenAndPush(TypeOf(o), TypeOf(p), {}, c)); })
      .Method("OpenAndPush",
              [](R& r, T o, T p, bool d) { return InstanceOf(r.OpenAndPush(TypeOf(o), TypeOf(p), {}, {}, d)); })
      .Method("OpenAndPush",
              [](R& r, T o, T p, S s, C c) { return InstanceOf(r.OpenAndPush(TypeOf(o), TypeOf(p), s, c)); })
      .Method("OpenAndPush",
              [](R& r, T o, T p, S s, bool d) { return InstanceOf(r.OpenAndPush(TypeOf(o), TypeOf(p), s, {}, d)); })
      .Method("OpenAndPush",
              [](R& r, T o, T p, C c, bool d) { return InstanceOf(r.OpenAndPush(TypeOf(o), TypeOf(p), {}, c, d)); })
      .Method("OpenAndPush",
              [](R& r, T o, T p, S s, C c, bool d) { return InstanceOf(r.OpenAndPush(TypeOf(o), TypeOf(p), s, c, d)); })
      .Method("CloseAndBack", [](R& r, T v) { return InstanceOf(r.CloseAndBack(TypeOf(v))); })
      .Method("CloseAndBack", [](R& r, T v, bool d) { return InstanceOf(r.CloseAndBack(TypeOf(v), d)); })
      .Method("CloseAndBack", [](R& r, T v, T back) { return InstanceOf(r.CloseAndBack(TypeOf(v), TypeOf(back))); })
      .Method("CloseAndBack",
              [](R& r, T v, T back, bool d) { return InstanceOf(r.CloseAndBack(TypeOf(v), TypeOf(back), d)); })
      .Method("Exists", [](R& r, const std::string& ident) { return r.Exists(Ident(ident)); })
      .Method("Exists", [](R& r, const std::string& ident, bool ci) { return r.Exists(Ident(ident), ci); })
      .Method("Exists", [](R& r, T v) { return r.Exists(TypeOf(v)); })
      .Method("Exists", [](R& r, T v, bool ci) { return r.Exists(TypeOf(v), ci); })
      .Method("Get", [](R& r, const std::string& ident) { return InstanceOf(r.Get(Ident(ident))); })
      .Method("Get", [](R& r, const std::string& ident, bool ci) { return InstanceOf(r.Get(Ident(ident), ci)); })
      .Method("Get", [](R& r, T v) { return InstanceOf(r.Get(TypeOf(v))); })
      .Method("Get", [](R& r, T v, bool ci) { return InstanceOf(r.Get(TypeOf(v), ci)); })
      .Method("IsFocused", [](R& r, T v) { return r.IsFocused(TypeOf(v)); })
      .Method("IsOnTop", [](R& r, T v) { return r.IsOnTop(TypeOf(v)); });
}

}  // namespace Orvex
