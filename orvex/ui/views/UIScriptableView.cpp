/*
 * Drives a Lua class through the life cycle of a view. OnCreated makes the instance from
 * ScriptClass, which must be set by then; OnOpened gives it the context and scheduler, OnClosed
 * takes them away and OnDestroyed drops the instance. Control events go to the script method of
 * the same name with the instance first, and are skipped when there is none. Closing and
 * destroying finish their own cleanup before a script failure is raised again.
 */
#include "orvex/ui/views/UIScriptableView.h"

#include <algorithm>
#include <cctype>
#include <lua.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "orvex/shell/OrvexLua.h"
#include "orvex/ui/controls/TableItemTraits.h"
#include "orvex/ui/controls/UITableView.h"
#include "orvex/ui/controls/UITableViewCell.h"
#include "orvex/ui/views/FirstError.h"
#include "orvex/ui/views/UIViewRoot.h"
#include "orvex/ui/views/UIViewStack.h"

namespace Orvex {

script::Table UIScriptableView::ScriptClass;

namespace {

// tostring() of the value on top of the stack, popped.
std::string PopText(lua_State* L) {
  // luaL_tolstring pushes the text above the original value, hence the two slots popped. The text
  // is copied first, because Lua may free it once it leaves the stack; the length keeps any
  // embedded zeros.
  size_t len = 0;
  const char* s = luaL_tolstring(L, -1, &len);
  std::string text(s, len);
  lua_pop(L, 2);
  return text;
}

}  // namespace

std::optional<std::string> UIScriptableView::IdentOf(const script::Table& classTable) {
  lua_State* L = classTable.state();
  if (!L) return std::nullopt;
  classTable.PushRawField("name");
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return std::nullopt;
  }
  // Strings and numbers convert directly, so name = 7 gives "7". The conversion changes only the
  // copy on the stack, not the class's field. Other types go through tostring, which may run a
  // __tostring metamethod.
  if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    std::string text(s, len);
    lua_pop(L, 1);
    return text;
  }
  return PopText(L);
}

// Reads the script's field afresh on each call, as the script may change it at any time. Booleans
// count as they are, numbers when not zero, strings when they spell "true" in any letter case; nil
// and other types give false.
bool UIScriptableView::blockBackButton() const {
  lua_State* L = this_.state();
  if (!L) return false;
  // The saved height lets the final lua_settop restore the stack on every path, including a read
  // that throws halfway.
  const int top = lua_gettop(L);
  bool result = false;
  try {
    this_.PushField("blockBackButton");
    switch (lua_type(L, -1)) {
      case LUA_TBOOLEAN:
        result = lua_toboolean(L, -1) != 0;
        break;
      case LUA_TNUMBER:
        result = lua_tonumber(L, -1) != 0;
        break;
      case LUA_TSTRING: {
        std::string s = lua_tostring(L, -1);
        // The unsigned char parameter matters: tolower is undefined for negative char values.
        // "TRUE" becomes "true" and matches, while "1" does not.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        result = s == "true";
        break;
      }
      default:
        break;
    }
  } catch (const std::exception&) {
    result = false;  // a failing read counts as false
  }
  lua_settop(L, top);
  return result;
}

void UIScriptableView::set_blockBackButton(bool value) {
  if (this_) this_.Set("blockBackButton", value);
}

void UIScriptableView::OnBackButtonPressed() { OrvexLua::CallMethod(this_, "OnBackButtonPressed", this_); }

// The instance's text is taken once, before the call, so both log lines carry the same text. If
// the script call throws, the second line is not written.
void UIScriptableView::OnLocalized() {
  lua_State* L = this_.state();
  std::string instance = "null";
  if (L) {
    this_.Push(L);
    instance = PopText(L);
  }
  engine::Log::Warning("OnLocalized Before:" + instance + "," + ident);
  OrvexLua::CallMethod(this_, "OnLocalized", this_);
  engine::Log::Warning("OnLocalized After:" + instance + "," + ident);
}

void UIScriptableView::OnCreated() {
  // The class is copied into the view because ScriptClass is set only around the creation. A class
  // without a name leaves ident empty.
  class_ = ScriptClass;
  ident = IdentOf(class_).value_or("");
  this_ = OrvexLua::CreateInstance(class_);
  // root and __VIEW__ are set before the script's OnCreated so that it can already use them.
  this_.Set("root", root);
  this_.Set("__VIEW__", this);
  OrvexLua::CallMethod(this_, "OnCreated", this_);
}

void UIScriptableView::OnOpened() {
  if (!this_) return;
  // The scheduler goes in as the object itself (the pool keeps it alive).
  this_.Set("context", context);
  // Called for its effect alone, ahead of reading the shared pointer on the next line.
  scheduler();
  this_.Set("scheduler", schedulerShared());
  // Reset at every opening so that a value left from an earlier one does not carry over. It
  // precedes OnAppear, so a script can set it to true there and keep it.
  this_.Set("blockBackButton", false);
  OrvexLua::CallMethod(this_, "OnAppear", this_);
  // Checked again because OnAppear runs script code, which may lead to the instance being
  // released.
  if (this_) OrvexLua::CallMethod(this_, "OnOpened", this_);
}

void UIScriptableView::OnFocusChanged(bool focus) { OrvexLua::CallMethod(this_, "OnFocusChanged", this_, focus); }

void UIScriptableView::OnClosed() {
  FirstError error;
  error.Run([&] { OrvexLua::CallMethod(this_, "OnClosed", this_); });
  // OnDisappear follows only if OnClosed succeeded and the instance still exists.
  if (!error && this_) error.Run([&] { OrvexLua::CallMethod(this_, "OnDisappear", this_); });
  // Runs even after a script failure, so a closed instance does not hold on to a context that goes
  // back to the pool. lua_setfield pops each nil, leaving just the instance to pop at the end.
  if (this_) {
    lua_State* L = this_.state();
    this_.Push(L);
    lua_pushnil(L);
    lua_setfield(L, -2, "context");
    lua_pushnil(L);
    lua_setfield(L, -2, "scheduler");
    lua_pop(L, 1);
  }
  error.Rethrow();
}

void UIScriptableView::OnDestroyed() {
  FirstError error;
  error.Run([&] { OrvexLua::CallMethod(this_, "OnDestroyed", this_); });
  // Comes before the rethrow; otherwise a failing OnDestroyed would leave the view holding its
  // instance and class.
  ReleaseInstance();
  error.Rethrow();
}

// With this_ empty, the guarded control events below do nothing. ident is kept.
void UIScriptableView::ReleaseInstance() {
  this_ = {};
  class_ = {};
}

void UIScriptableView::OnButtonClick(engine::Component* com) {
  if (this_) OrvexLua::CallMethod(this_, "OnButtonClick", this_, com);
}
// The four overloads reach the same script method, so a script tells a toggle's boolean from a
// number or text by the type of the value.
void UIScriptableView::OnValueChanged(engine::Component* com, int32_t value) {
  if (this_) OrvexLua::CallMethod(this_, "OnValueChanged", this_, com, value);
}
void UIScriptableView::OnValueChanged(engine::Component* com, float value) {
  if (this_) OrvexLua::CallMethod(this_, "OnValueChanged", this_, com, value);
}
void UIScriptableView::OnValueChanged(engine::Component* com, bool value) {
  if (this_) OrvexLua::CallMethod(this_, "OnValueChanged", this_, com, value);
}
void UIScriptableView::OnValueChanged(engine::Component* com, const std::string& value) {
  if (this_) OrvexLua::CallMethod(this_, "OnValueChanged", this_, com, value);
}
void UIScriptableView::OnBeforeViewStackValueChanged(UIViewStack* viewStack) {
  if (this_) OrvexLua::CallMethod(this_, "OnBeforeViewStackValueChanged", this_, viewStack);
}

// The table's items reach the script as the script handed them over (the same table, function or
// value), as in the table's own events.
void UIScriptableView::OnTableViewCellInit(engine::Component* tableView, engine::Component* cell, const Value& data) {
  // The casts give the script the table and cell types with their own members, not plain
  // components. They are unchecked, so callers must pass a real UITableView and UITableViewCell.
  if (this_)
    OrvexLua::CallMethod(this_, "OnTableViewCellInit", this_, static_cast<UITableView*>(tableView),
                         static_cast<UITableViewCell*>(cell), TableItem{data});
}

void UIScriptableView::OnTableViewSelected(engine::Component* tableView, const Value& data) {
  if (this_)
    OrvexLua::CallMethod(this_, "OnTableViewSelected", this_, static_cast<UITableView*>(tableView), TableItem{data});
}

void UIScriptableView::OnTableViewCellClick(engine::Component* tableView, engine::Component* cell, engine::Node* target,
                                            const Value& data) {
  if (this_)
    OrvexLua::CallMethod(this_, "OnTableViewCellClick", this_, static_cast<UITableView*>(tableView),
                         static_cast<UITableViewCell*>(cell), target, TableItem{data});
}

// A count of zero or less returns before the collection is looked at, and a null collection counts
// as having no entries. With two entries, a count of 2 gives At(0) and At(1), while 3 raises
// before anything is collected.
std::vector<engine::Component*> UIScriptableView::Entries(const UIComponentCollection* collection, int count) {
  std::vector<engine::Component*> out;
  if (count <= 0) return out;
  const int have = collection ? collection->count() : 0;
  if (count > have)
    throw engine::ArgumentOutOfRangeException(
        "count", "asked for " + std::to_string(count) + " components, the list has " + std::to_string(have));
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(collection->At(i));
  return out;
}

std::vector<engine::Component*> UIScriptableView::InitializeFromScript(const std::string& prefabPath, int count) {
  // Must come first, since the node and transform handed to the script below are built by it. The
  // instance gets both before Entries runs, so they are set even when the count is too large.
  Initialize(prefabPath);
  if (this_) {
    this_.Set("gameObject", gameObject.get());
    this_.Set("transform", transform());
  }
  return Entries(componentCollection, count);
}

}  // namespace Orvex
