// The script surface of the table view, apart from the other controls: its data forms, event
// setters and item conversions are as much binding code as all the others together.
#include <lua.hpp>

#include "orvex/data/bind_value.h"
#include "orvex/ui/controls/TableItemTraits.h"
#include "orvex/ui/controls/UITableView.h"
#include "orvex/ui/controls/UITableViewCell.h"
#include "orvex/ui/controls/bind_controls.h"
#include "script/ListInt.h"
#include "script/Script.h"
#include "script/engine/EngineEvents.h"

namespace Orvex {

namespace {

using ScriptRef = script::detail::RefCell;

// Returns the address stored in the cell, not the cell's own, so two separate cells that refer to
// one script object have the same identity. The cast is unchecked: object must point to a RefCell,
// which the type given at registration ensures.
const void* RefIdentity(const void* object) { return static_cast<const ScriptRef*>(object)->address; }

// Script handlers of the table's events: assigning replaces the handler scripts gave before,
// nil removes it, the framework's own subscribers stay. A failing handler has been logged.
template <class... A, class F>
void AssignHandler(engine::Event<A...>& e, const script::Function& fn, F call) {
  // The key joins the event's address with a tag shared by script handlers, so each event has one
  // script slot. Assigning f and then g leaves only g, while subscribers under other keys are
  // untouched.
  const auto key = engine::CallbackKey::Of(&e, script::detail::kScriptHandlerTag);
  e.Remove(key);
  if (fn)
    e.Add(key, [fn, call](A... args) {
      // Ending a ScriptError here keeps one failing script handler from unwinding through the code
      // that raised the event. Exceptions of other types still pass.
      try {
        call(fn, args...);
      } catch (const script::ScriptError&) {}
    });
}

// Makes the setter for events about a cell; scripts receive (table, cell, item). The event type is
// deduced from the accessor, which is called only when a script assigns, on the table being
// assigned to.
template <class E>
auto CellEventSetter(E& (UITableView::*event)()) {
  return [event](UITableView& t, script::Function fn) {
    AssignHandler((t.*event)(), fn,
                  [](const script::Function& f, UITableView* table, UITableViewCell* cell, const Value& data) {
                    // Wrapping the value in TableItem selects the item conversion, so the script
                    // gets its data back in the form it supplied.
                    f.Call(table, cell, TableItem{data});
                  });
  };
}

// Like CellEventSetter, but the touched node comes between the cell and the item: (table, cell,
// target, item). A handler written for a cell event therefore finds its item one place later here.
template <class E>
auto TouchEventSetter(E& (UITableView::*event)()) {
  return [event](UITableView& t, script::Function fn) {
    AssignHandler((t.*event)(), fn,
                  [](const script::Function& f, UITableView* table, UITableViewCell* cell, engine::Node* target,
                     const Value& data) { f.Call(table, cell, target, TableItem{data}); });
  };
}

// Selection events concern the data, not a cell, so scripts receive just (table, item).
template <class E>
auto DataEventSetter(E& (UITableView::*event)()) {
  return [event](UITableView& t, script::Function fn) {
    AssignHandler((t.*event)(), fn, [](const script::Function& f, UITableView* table, const Value& data) {
      f.Call(table, TableItem{data});
    });
  };
}

}  // namespace

// Many names are registered twice with different parameters. The shorter form calls the shorter
// C++ overload, so defaults stay in UITableView: SetSelect(d, true) forwards two arguments,
// SetSelect(d, true, false) also forwards the fire flag. GetDataIndex is told apart by argument
// type, a cell or an item. Indices pass through unchanged: JumpTo(3) arrives as 3.
void BindUITableView(script::Binder& b) {
  using T = UITableView;
  using I = const TableItem&;
  using Cell = UITableViewCell*;
  // Teaches the table view how to identify data held as script references. It comes before the
  // class is registered, so the rule is in place before a script can add or look up items through
  // these methods.
  UITableView::RegisterDataIdentity(typeid(ScriptRef), &RefIdentity);
  // Items come in as TableItem and are unwrapped with .value; results are wrapped again on the way
  // out. A new method that handles data needs the same pair of steps, or scripts would meet a bare
  // Value instead.
  b.Class<T>("Orvex.UITableView")
      .Base<UIScroller>()
      .Method("AddData", [](T& t, I d) { t.AddData(d.value); })
      .Method("AddData", [](T& t, I d, const std::string& id) { t.AddData(d.value, id); })
      .Method("AddDataAt", [](T& t, int32_t i, I d) { t.AddDataAt(i, d.value); })
      .Method("AddDataAt", [](T& t, int32_t i, I d, const std::string& id) { t.AddDataAt(i, d.value, id); })
      .Method("SetData", [](T& t, I o, I n) { t.SetData(o.value, n.value); })
      .Method("SetData", [](T& t, I o, I n, const std::string& id) { t.SetData(o.value, n.value, id); })
      .Method("SetDataAt", [](T& t, int32_t i, I n) { t.SetDataAt(i, n.value); })
      .Method("SetDataAt", [](T& t, int32_t i, I n, const std::string& id) { t.SetDataAt(i, n.value, id); })
      .Method("RemoveData", [](T& t, I d) { t.RemoveData(d.value); })
      .Method("RemoveDataAt", [](T& t, int32_t i) { t.RemoveDataAt(i); })
      .Method("GetData", [](T& t, Cell c) { return TableItem{t.GetData(c)}; })
      .Method("GetDataAt", [](T& t, int32_t i) { return TableItem{t.GetDataAt(i)}; })
      .Method("SetDisable", [](T& t, I d, bool v) { t.SetDisable(d.value, v); })
      .Method("SetDisable", [](T& t, I d, bool v, bool fire) { t.SetDisable(d.value, v, fire); })
      .Method("SetDisableAt", [](T& t, int32_t i, bool v) { t.SetDisableAt(i, v); })
      .Method("SetDisableAt", [](T& t, int32_t i, bool v, bool fire) { t.SetDisableAt(i, v, fire); })
      .Method("SetSelect", [](T& t, I d, bool v) { t.SetSelect(d.value, v); })
      .Method("SetSelect", [](T& t, I d, bool v, bool fire) { t.SetSelect(d.value, v, fire); })
      .Method("SetSelectAt", [](T& t, int32_t i, bool v) { t.SetSelectAt(i, v); })
      .Method("SetSelectAt", [](T& t, int32_t i, bool v, bool fire) { t.SetSelectAt(i, v, fire); })
      .Method("GetDataIndex", [](T& t, Cell c) { return t.GetDataIndex(c); })
      .Method("GetDataIndex", [](T& t, I d) { return t.GetDataIndex(d.value); })
      .Method("GetCell", [](T& t, I d) { return t.GetCell(d.value); })
      .Method("GetCellAt", [](T& t, int32_t i) { return t.GetCellAt(i); })
      .Method("Clear", [](T& t, bool keepPosition) { t.Clear(keepPosition); })
      .Method("Refresh", [](T& t) { t.Refresh(); })
      .Method("JumpTo", [](T& t, int32_t i) { t.JumpTo(i); })
      .Method("JumpTo", [](T& t, int32_t i, float interval) { t.JumpTo(i, interval); })
      .Method("IsSelected", [](T& t, int32_t i) { return t.IsSelected(i); })
      .Method("IsDisabled", [](T& t, int32_t i) { return t.IsDisabled(i); })
      .Method("IsDimmed", [](T& t, int32_t i) { return t.IsDimmed(i); })
      .Method("OnInitializePotentialDrag", [](T& t, engine::PointerEventData& e) { t.OnInitializePotentialDrag(e); })
      .Method("OnEndDrag", [](T& t, engine::PointerEventData& e) { t.OnEndDrag(e); })
      .Method("OnPointerClick", [](T& t, engine::PointerEventData& e) { t.OnPointerClick(e); })
      .Event("onCellInit", CellEventSetter(&T::onCellInit))
      .Event("onCellShown", CellEventSetter(&T::onCellShown))
      .Event("onCellStateChanged", CellEventSetter(&T::onCellStateChanged))
      .Event("onCellClick", TouchEventSetter(&T::onCellClick))
      .Event("onCellPress", TouchEventSetter(&T::onCellPress))
      .Event("onCellDelayPress", TouchEventSetter(&T::onCellDelayPress))
      .Event("onCellLongPress", TouchEventSetter(&T::onCellLongPress))
      .Event("onSelected", DataEventSetter(&T::onSelected))
      .Event("onDeselected", DataEventSetter(&T::onDeselected))
      .Event("onSelectionChanged",
             [](T& t, script::Function fn) {
               // This event carries no data; a handler that needs the new selection can read
               // selectedItems or selectedIndices from the table it is given.
               AssignHandler(t.onSelectionChanged(), fn,
                             [](const script::Function& f, UITableView* table) { f.Call(table); });
             })
      .Event("onSnapCompleted",
             [](T& t, script::Function fn) {
               // The line number follows the table and is passed on as it comes, without an
               // offset.
               AssignHandler(t.onSnapCompleted(), fn,
                             [](const script::Function& f, UITableView* table, int32_t line) { f.Call(table, line); });
             })
      .Property("cancelable", &T::cancelable, &T::set_cancelable)
      .Property("maxSelection", &T::maxSelection, &T::set_maxSelection)
      .Property("dataCount", &T::dataCount)
      .Property("selectedCount", &T::selectedCount)
      .Property("selectedItem", [](T& t) { return TableItem{t.selectedItem()}; })
      .Property("selectedItems",
                [](T& t) {
                  // A new list is built on every read, so changing it does not change the
                  // selection. With nothing selected it is empty.
                  std::vector<TableItem> out;
                  // Each value is wrapped on its own, so the elements convert just as the single
                  // selectedItem does.
                  for (auto& v : t.selectedItems()) out.push_back({std::move(v)});
                  return out;
                })
      .Property("selectedIndex", &T::selectedIndex)
      .Property("selectedIndices", [](T& t) { return script::ListInt(t.selectedIndices()); });
}

}  // namespace Orvex
