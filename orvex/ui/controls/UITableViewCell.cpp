/*
 * Passes pointer events from a cell and the controls inside it to the table, and shows the one
 * node that matches the cell's state. Awake gathers the four state nodes that ShowState looks up,
 * and Start then binds the triggers and shows the stored state. A state set before Awake is still
 * kept in m_State and shown by Start.
 */
#include "orvex/ui/controls/UITableViewCell.h"

#include "engine/core/Node.h"
#include "engine/ui/Selectable.h"
#include "orvex/ui/controls/UITableView.h"

namespace Orvex {

void UITableViewCellTrigger::set_tableView(UITableView* table) { m_TableView.set(table); }
void UITableViewCellTrigger::set_tableViewCell(UITableViewCell* cell) { m_TableViewCell.set(cell); }

// A trigger placed by hand, or one whose table or cell is gone, has no one to tell.
void UITableViewCellTrigger::OnPointerClick(engine::PointerEventData&) {
  UITableView* table = m_TableView.get();
  UITableViewCell* cell = m_TableViewCell.get();
  if (!table || !cell) return;
  table->HandleClick(cell, node());
}

void UITableViewCellTrigger::OnPointerDown(engine::PointerEventData&) {
  UITableView* table = m_TableView.get();
  UITableViewCell* cell = m_TableViewCell.get();
  if (!table || !cell) return;
  table->HandlePress(true, cell, node());
}

void UITableViewCellTrigger::OnPointerUp(engine::PointerEventData&) {
  UITableView* table = m_TableView.get();
  UITableViewCell* cell = m_TableViewCell.get();
  if (!table || !cell) return;
  table->HandlePress(false, cell, node());
}

// The order must follow the values of State, because ShowState uses the enum value as the index:
// Selected is 2 and picks the third entry.
void UITableViewCell::Awake() { m_StateObjects = {m_NormalState, m_DimmedState, m_SelectedState, m_DisabledState}; }

void UITableViewCell::Start() {
  // The cell is its own trigger, so it needs itself as the target. Its table must be set before
  // Start, which hands that pointer to the triggers below.
  set_tableViewCell(this);
  UITableView* table = tableView();
  for (engine::Selectable* selectable : GetComponentsInChildren<engine::Selectable>(true)) {
    engine::Node* n = selectable->node();
    auto* trigger = n->GetComponent<UITableViewCellTrigger>();
    if (!trigger) trigger = n->AddComponent<UITableViewCellTrigger>();
    trigger->set_tableView(table);
    trigger->set_tableViewCell(this);
  }
  // Any of the four nodes may be active in the template, so all are hidden before the current one
  // is shown.
  for (int s = 0; s < 4; ++s) ShowState(static_cast<State>(s), false);
  ShowState(m_State, true);
}

void UITableViewCell::ShowState(State s, bool shown) {
  engine::Node* n = m_StateObjects[static_cast<int>(s)].get();
  if (n) n->SetActive(shown);
}

void UITableViewCell::set_state(State value) {
  if (value == m_State) return;
  ShowState(m_State, false);
  m_State = value;
  ShowState(m_State, true);
}

}  // namespace Orvex
