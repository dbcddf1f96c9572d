/*
 * Registers contexts, scriptable views, styles and view stacks with the script binder, one Bind
 * function per class. Context values pass through ContextValue in both directions, so a table that
 * a script stores comes back as the same table. Initialize and GetComponents work on the Lua stack
 * directly, as their number of results depends on the count argument. Both share PushEntries for
 * those results and HostViewOf for getting from a script instance to its host view.
 */
#include "orvex/ui/views/bind_views.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "orvex/data/bind_value.h"
#include "orvex/ui/views/UIContext.h"
#include "orvex/ui/views/UIScriptableView.h"
#include "orvex/ui/views/UIStyle.h"
#include "orvex/ui/views/UIViewStack.h"
#include "script/Script.h"
#include "script/engine/EngineEvents.h"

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
  // Class tables and values that ToBox resolves to an object are left to the Value conversion;
  // only ordinary data tables are kept by handle.
  static bool IsPlainTable(lua_State* L, int idx) {
    return lua_istable(L, idx) && !Traits<TypeArg>::ClassTable(L, idx) && !ToBox(L, idx);
  }
  // A plain table scores 2. A boxed object scores at least 1, even where the Value conversion
  // alone would give it 0.
  static int Match(lua_State* L, int idx) {
    return IsPlainTable(L, idx) ? 2 : std::max(Traits<Orvex::Value>::Match(L, idx), ToBox(L, idx) ? 1 : 0);
  }
  static Orvex::ContextValue Check(lua_State* L, int idx) {
    if (IsPlainTable(L, idx)) return {Orvex::Value::Object(std::make_shared<Table>(Table::FromStack(L, idx)))};
    return {Traits<Orvex::Value>::Check(L, idx)};
  }
  static void Push(lua_State* L, const Orvex::ContextValue& v) {
    // The handle is tried before the general conversion because it pushes the very table that was
    // stored, so a change made through either reference is seen through both.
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

// --- UIContext ---------------------------------------------------------------------------------

Ctx ContextFromTable(const Table& table) {
  Ctx c = UIContext::Get();
  if (!table) return c;
  // The current value is on top of the stack, hence lua_gettop. For {id = 5, items = {1, 2}}, id
  // goes through the Value conversion while items is stored as a handle to the inner table, not as
  // a copy.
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
  // Popped before the null test, so the stack is balanced on the throw as well as on the return.
  lua_pop(L, 1);
  if (!view)
    throw engine::InvalidOperationException(std::string(function) +
                                            ": the table has no __VIEW__ (views are made by a UIViewRoot)");
  return view;
}

// Returns the number of Lua results: true alone for a count of 0 or less, otherwise true and an
// array. Lua arrays start at 1, so entries[0] lands in slot 1.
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
  // A missing or nil count becomes 0: the view is still initialized, but the script gets only true
  // back.
  const int count = lua_isnoneornil(L, 3) ? 0 : script::Traits<int>::Check(L, 3);
  UIScriptableView* view = HostViewOf(L, instance, "Initialize");
  auto entries = view->InitializeFromScript(path, count);
  return PushEntries(L, entries, count);
}

int GetComponentsImpl(lua_State* L) {
  engine::Component* component = script::detail::CheckObject<engine::Component>(L, 1, false);
  const int count = lua_isnoneornil(L, 2) ? 0 : script::Traits<int>::Check(L, 2);
  // With an instance as third argument its host view looks up the collection; without one it is
  // read from the component's own node. A component without a node leaves this null, and Entries
  // receives it that way.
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

}  // namespace

void BindUIContext(script::Binder& b) {
  // Get is both a class function, which yields a context and can fill it from a table, and a
  // method, which reads one value by name. Set and Remove return the context, so a script can
  // chain them.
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
  // The Get overloads are told apart by their arguments: a colour alone, three flags, or three
  // flags and a colour.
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

void BindUIViewStack(script::Binder& b) {
  using V = UIViewStack;
  // A single string given to Push is the path and leaves the name empty; with more arguments the
  // name comes first. Assigning selectedIndex or selectedName goes through the C++ setters, so
  // clamping, loading and the event work the same from scripts. selectedValue is bound without a
  // setter.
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
