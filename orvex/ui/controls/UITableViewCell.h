#pragma once
// The cell components of the table view.
//  UITableViewCellTrigger  forwards clicks, presses and releases of its node to its table (any
//                          pointer button). A trigger without a live table or cell ignores them.
//  UITableViewCell         a trigger on the cell's own node: the template identifier, how the
//                          table measures it, the bound item and slot, and the four state nodes
//                          of which the one of the current state is shown.
// When a cell first starts it puts a trigger on every selectable control below it, inactive ones
// included, so clicks on a cell's buttons reach the table too.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Descriptor.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace Orvex {

class UITableView;
class UITableViewCell;

class UITableViewCellTrigger : public engine::UIBehaviour,
                               public engine::IPointerClickHandler,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler {
  ENGINE_OBJECT(UITableViewCellTrigger, engine::UIBehaviour, "Orvex.UITableViewCellTrigger")

 public:
  UITableViewCellTrigger() = default;

  UITableView* tableView() const { return m_TableView.get(); }
  void set_tableView(UITableView* table);
  UITableViewCell* tableViewCell() const { return m_TableViewCell.get(); }
  void set_tableViewCell(UITableViewCell* cell);

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 private:
  engine::WeakRef<UITableView> m_TableView;
  engine::WeakRef<UITableViewCell> m_TableViewCell;
};

class UITableViewCell : public UITableViewCellTrigger {
  ENGINE_OBJECT(UITableViewCell, UITableViewCellTrigger, "Orvex.UITableViewCell")

 public:
  enum class State : int32_t { Normal = 0, Dimmed = 1, Selected = 2, Disabled = 3 };
  enum class Mode : int32_t { Fixed = 0, CalcOnce = 1, CalcEvery = 2 };

  UITableViewCell() = default;

  std::string identifier;
  Mode mode = Mode::Fixed;
  int32_t dataIndex = 0;
  int32_t cellIndex = 0;
  bool active = false;
  engine::WeakRef<engine::Node> m_NormalState;
  engine::WeakRef<engine::Node> m_DimmedState;
  engine::WeakRef<engine::Node> m_SelectedState;
  engine::WeakRef<engine::Node> m_DisabledState;

  State state() const { return m_State; }
  // A different state hides the old state's node and shows the new one's (absent nodes skipped).
  void set_state(State value);

  void Awake() override;
  void Start() override;

  static void Describe(engine::Descriptor<UITableViewCell>& d);

 private:
  void ShowState(State s, bool shown);

  State m_State = State::Normal;
  std::array<engine::WeakRef<engine::Node>, 4> m_StateObjects;
};

}  // namespace Orvex
