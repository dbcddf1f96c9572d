#include "orvex/ui/views/bind_views.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "orvex/data/bind_value.h"
#include "orvex/ui/views/UIContext.h"
#include "orvex/ui/views/UIScriptableView.h"
#include "orvex/ui/views/UIStyle.h"
#include "orvex/ui/views/UIViewRoot.h"
#include "orvex/ui/views/UIViewStack.h"
#include "script/engine/EngineEvents.h"
#include "script/Script.h"

namespace Orvex {

// A context value as scripts see it: a script table stays the same table (held as a table
// handle); every other value goes through the one value conversion.
struct ContextValue {
  Value value;
};

}  // namespace Orvex

namespace script {

template <>
struct Traits<Orvex::ContextValue> {
  static bool IsPlainTable(lua_State* L, int idx) {
    return lua_istable(L, idx) && !Traits<TypeArg>::ClassTable(L, idx) && !ToBox(L, idx);
  }
  static int Match(lua_State* L, int idx) {
    return IsPlainTable(L, idx) ? 2 : std::max(Traits<Orvex::Value>::Match(L, idx), ToBox(L, idx) ? 1 : 0);
  }
  static Orvex::ContextValue Check(lua_State* L, int idx) {
    if (IsPlainTable(L, idx)) return {Orvex::Value::Object(std::make_shared<Table>(Table::FromStack(L, idx)))};
    return {Traits<Orvex::Value>::Check(L, idx)};
  }
  static void Push(lua_State* L, const Orvex::ContextValue& v) {
    if (auto t = v.value.AsObject<Table>()) return t->Push(L);
    Traits<Orvex::Value>::Push(L, v.value);
  }
  static std::string Name(const Registry&) { return "any"; }
};

}  // namespace script

namespace Orvex {

namespace {

using script::Table;
using Ctx = std::shared_ptr<UIContext>;
using Type = UIViewRoot::ViewType;

// --- UIContext ---------------------------------------------------------------------------------

Ctx ContextFromTable(const Table& table) {
  Ctx c = UIContext::Get();
  if (!table) return c;
  table.ForEach([&c](const std::string& key, lua_State* L) {
    c->Set(key, script::Traits<ContextValue>::Check(L, lua_gettop(L)).value);
  });
  return c;
}

// --- UIScriptableView's script functions -----------------------------------------------------------

UIScriptableView* HostViewOf(lua_State* L, const Table& instance, const char* function) {
  if (!instance) throw script::ArgError(1, std::string(function) + ": a view instance is needed");
  instance.PushField("__VIEW__");
  UIScriptableView* view = script::detail::CheckObject<UIScriptableView>(L, -1, true);
  lua_pop(L, 1);
  if (!view)
    throw engine::InvalidOperationException(std::string(function) +
                                            ": the table has no __VIEW__ (views are made by a UIViewRoot)");
  return view;
}

int PushEntries(lua_State* L, const std::vector<engine::Component*>& entries, int count) {
  lua_pushboolean(L, 1);
  if (count <= 0) return 1;
  lua_createtable(L, static_cast<int>(entries.size()), 0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    script::Push(L, entries[i]);
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
  return 2;
}

int InitializeImpl(lua_State* L) {
  Table instance = script::Traits<Table>::Check(L, 1);
  const std::string path = script::Traits<std::string>::Check(L, 2);
  const int count = lua_isnoneornil(L, 3) ? 0 : script::Traits<int>::Check(L, 3);
  UIScriptableView* view = HostViewOf(L, instance, "Initialize");
  auto entries = view->InitializeFromScript(path, count);
  return PushEntries(L, entries, count);
}

int GetComponentsImpl(lua_State* L) {
  engine::Component* component = script::detail::CheckObject<engine::Component>(L, 1, false);
  const int count = lua_isnoneornil(L, 2) ? 0 : script::Traits<int>::Check(L, 2);
  const UIComponentCollection* collection = nullptr;
  if (!lua_isnoneornil(L, 3)) {
    Table instance = script::Traits<Table>::Check(L, 3);
    collection = HostViewOf(L, instance, "GetComponents")->GetComponents(component);
  } else if (component->node()) {
    collection = component->node()->GetComponent<UIComponentCollection>();
  }
  auto entries = UIScriptableView::Entries(collection, count);
  return PushEntries(L, entries, count);
}

// --- UIViewRoot's table forms ----------------------------------------------------------------------

// The view a script names: a class table or instance. A host class table is no view class here.
Type TypeOf(const Table& t) {
  if (lua_State* L = t.state()) {
    t.Push(L);
    const script::ClassInfo* cls = script::Traits<script::TypeArg>::ClassTable(L, -1);
    lua_pop(L, 1);
    if (cls) {
      engine::Log::Error("错误的界面类型：" + cls->name);
      Type none;
      none.host = std::type_index(typeid(void));
      return none;
    }
  }
  return Type::FromScript(t);
}

Table InstanceOf(UIView* view) {
  if (auto* sv = dynamic_cast<UIScriptableView*>(view)) return sv->this_;
  return {};
}

Type Ident(const std::string& ident) {
  Type t;
  t.ident = ident;
  return t;
}

using Style = std::optional<UIStyle>;

}  // namespace

void BindUIContext(script::Binder& b) {
  b.Class<UIContext>("Orvex.UIContext")
      .Function("Get", [] { return UIContext::Get(); })
      .Function("Get", [](const Table& t) { return ContextFromTable(t); })
      .Method("Get", [](UIContext& c, const std::string& name) { return ContextValue{c.Get(name)}; })
      .Method("TryGet", [](UIContext& c, const std::string& name,
                           script::Out<ContextValue>& value) { return c.TryGet(name, value.value.value); })
      .Method("Set",
              [](UIContext& c, const std::string& name, const ContextValue& value) -> UIContext& {
                return c.Set(name, value.value);
              })
      .Method("Remove", [](UIContext& c, const std::string& name) -> UIContext& { return c.Remove(name); })
      .Method("Contains", [](UIContext& c, const std::string& name) { return c.Contains(name); });
}

void BindUIScriptableView(script::Binder& b) {
  b.Class<UIScriptableView>("Orvex.UIScriptableView")
      .Constructor([] { return std::make_shared<UIScriptableView>(); })
      .Raw("Initialize", &script::detail::Entry<&InitializeImpl>)
      .Raw("GetComponents", &script::detail::Entry<&GetComponentsImpl>);
}

void BindUIStyle(script::Binder& b) {
  b.Class<UIStyle>("Orvex.UIStyle")
      .ValueType()
      .Constructor<>()
      .Function("Get", [](engine::Color maskColor) { return UIStyle::Get(maskColor); })
      .Function("Get",
                [](bool popup, bool topmost, bool overlapped) { return UIStyle::Get(popup, topmost, overlapped); })
      .Function("Get", [](bool popup, bool topmost, bool overlapped,
                          engine::Color maskColor) { return UIStyle::Get(popup, topmost, overlapped, maskColor); })
      .Property("popup", &UIStyle::popup, &UIStyle::popup)
      .Property("topmost", &UIStyle::topmost, &UIStyle::topmost)
      .Property("overlapped", &UIStyle::overlapped, &UIStyle::overlapped)
      .Property("overrideColor", &UIStyle::overrideColor, &UIStyle::overrideColor)
      .Property("maskColor", &UIStyle::maskColor, &UIStyle::maskColor);
}

void BindUIViewRoot(script::Binder& b) {
  using R = UIViewRoot;
  using T = const Table&;
  using S = const UIStyle&;
  using C = const Ctx&;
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

void BindUIViewStack(script::Binder& b) {
  using V = UIViewStack;
  b.Class<V>("Orvex.UIViewStack")
      .Base<engine::Behaviour>()
      .Method("Push", [](V& s, const std::string& path) { s.Push(path); })
      .Method("Push", [](V& s, const std::string& name, const std::string& path) { s.Push(name, path); })
      .Method("Push", [](V& s, const std::string& name, const std::string& path,
                         engine::Transform* transform) { s.Push(name, path, transform); })
      .Method("Clear", [](V& s) { s.Clear(); })
      .Event("onValueChanged", script::EventSetter(&V::onValueChanged))
      .Property("selectedIndex", &V::selectedIndex, &V::set_selectedIndex)
      .Property("selectedName", &V::selectedName, &V::set_selectedName)
      .Property("selectedValue", &V::selectedValue);
}

}  // namespace Orvex
