#pragma once
// Orvex::UITableView: the virtualised list and grid. Scripts hand it data items; it shows cells
// only for the lines inside the view, reuses cell nodes by identifier as the content scrolls,
// keeps a state per item (normal, selected, disabled; dimmed is derived when a selection limit is
// reached) with single, limited or unlimited selection, and reports cell initialisation, clicks,
// presses, long presses and selection changes.
//
// Every data operation edits the item list and marks the data dirty; the next frame's update
// (Update, before the scroller's integration in LateUpdate) recycles the shown cells, measures,
// sizes the container and shows the cells of the visible lines again. Between the call and that
// frame GetCell/GetCellAt already see shifted indices. Snap and jump tweens run on the tweening
// library's shared manager with the table as their target; long presses run on the scheduler's
// game clock.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectOffset.h"
#include "orvex/data/Value.h"
#include "orvex/ui/controls/IControl.h"
#include "orvex/ui/controls/UIScroller.h"
#include "orvex/ui/controls/UITableViewCell.h"

namespace Orvex {

class UITableView : public UIScroller, public engine::IPointerClickHandler, public IControl {
  ENGINE_OBJECT(UITableView, UIScroller, "Orvex.UITableView")

 public:
  using State = UITableViewCell::State;
  using Mode = UITableViewCell::Mode;

  // One item: its data, the template identifier that shows it, its measured extent and state.
  struct Data {
    bool dirty = true;
    engine::Rect rect;  // x = left edge, y = top edge relative to the cell's pivot
    std::string ident;
    Value userData;
    State state = State::Normal;
  };

  using OnCellEvent = engine::Event<UITableView*, UITableViewCell*, const Value&>;
  using OnCellTouchEvent = engine::Event<UITableView*, UITableViewCell*, engine::Node*, const Value&>;
  using OnDataEvent = engine::Event<UITableView*, const Value&>;
  using OnSelectionChanged = engine::Event<UITableView*>;
  using OnSnapCompleted = engine::Event<UITableView*, int32_t>;

  UITableView();
  ~UITableView() override;

  // ---- events ----
  OnCellEvent& onCellInit() { return m_OnCellInit; }
  OnCellEvent& onCellShown() { return m_OnCellShown; }
  OnCellEvent& onCellStateChanged() { return m_OnCellStateChanged; }
  OnCellTouchEvent& onCellClick() { return m_OnCellClick; }
  OnCellTouchEvent& onCellPress() { return m_OnCellPress; }
  OnCellTouchEvent& onCellDelayPress() { return m_OnCellDelayPress; }
  OnCellTouchEvent& onCellLongPress() { return m_OnCellLongPress; }
  OnDataEvent& onSelected() { return m_OnSelected; }
  OnDataEvent& onDeselected() { return m_OnDeselected; }
  OnSelectionChanged& onSelectionChanged() { return m_OnSelectionChanged; }
  OnSnapCompleted& onSnapCompleted() { return m_OnSnapCompleted; }

  // ---- template fields ----
  std::vector<engine::WeakRef<UITableViewCell>> m_CellList;
  int32_t m_Alignment = 0;       // nine-way anchor of the content in the view, 0 = upper left
  int32_t m_ChildAlignment = 0;  // nine-way anchor of a cell in its slot
  std::shared_ptr<engine::RectOffset> m_Padding;
  engine::Vector2 m_Spacing;
  int32_t m_MaxPerLine = 1;
  bool m_Cancelable = false;
  int32_t m_MaxSelection = 1;
  bool m_Snapping = false;
  bool m_SnapCellCenter = false;
  float m_SnapVelocityThreshold = 5.0f;
  bool m_Loop = false;
  int32_t m_DelayFrames = 1;
  float m_LongPressDelay = 0.5f;
  float m_LongPressInterval = 0.2f;

  // ---- data ----
  void AddData(const Value& data);
  void AddData(const Value& data, const std::string& identifier);
  void AddDataAt(int32_t index, const Value& data);
  void AddDataAt(int32_t index, const Value& data, const std::string& identifier);
  void SetData(const Value& oldData, const Value& newData);
  void SetData(const Value& oldData, const Value& newData, const std::string& identifier);
  void SetDataAt(int32_t index, const Value& newData);
  void SetDataAt(int32_t index, const Value& newData, const std::string& identifier);
  void RemoveData(const Value& data);
  void RemoveDataAt(int32_t dataIndex);
  Value GetData(const UITableViewCell* cell) const;
  Value GetDataAt(int32_t dataIndex) const;
  int32_t GetDataIndex(const Value& data) const;
  int32_t GetDataIndex(const UITableViewCell* cell) const;
  UITableViewCell* GetCell(const Value& data) const;
  UITableViewCell* GetCellAt(int32_t dataIndex) const;
  void Clear(bool keepPosition);
  void Refresh();
  void JumpTo(int32_t dataIndex, float interval = 0);

  // ---- state and selection ----
  void SetDisable(const Value& data, bool disabled, bool fireEvent = true);
  void SetDisableAt(int32_t dataIndex, bool disabled, bool fireEvent = true);
  void SetSelect(const Value& data, bool selected, bool fireEvent = true);
  void SetSelectAt(int32_t dataIndex, bool selected, bool fireEvent = true);
  bool IsSelected(int32_t dataIndex) const;
  bool IsDisabled(int32_t dataIndex) const;
  bool IsDimmed(int32_t dataIndex) const;

  bool cancelable() const { return m_Cancelable; }
  void set_cancelable(bool v) { m_Cancelable = v; }
  int32_t maxSelection() const { return m_MaxSelection; }
  void set_maxSelection(int32_t v);
  int32_t dataCount() const { return static_cast<int32_t>(m_Datas.size()); }
  int32_t selectedCount() const { return static_cast<int32_t>(m_SelectedIndices.size()); }
  Value selectedItem() const;
  std::vector<Value> selectedItems() const;
  int32_t selectedIndex() const { return m_SelectedIndices.empty() ? -1 : m_SelectedIndices.front(); }
  std::vector<int32_t> selectedIndices() const { return m_SelectedIndices; }

  // ---- layout (see UITableViewLayout.cpp) ----
  float scrollPosition() const { return m_ScrollPosition; }
  void set_scrollPosition(float value);
  float scrollRectSize() const;
  float CalculateScrollPosition(int32_t lineIndex) const;
  int32_t GetLineIndexAtPosition(const std::vector<engine::Vector2>& array, float position, int32_t lo,
                                 int32_t hi) const;
  int32_t GetLineIndexAtPosition(float position) const;
  void TryStartSnap();

  // ---- pointer handlers and life cycle ----
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // ---- called by the cell triggers ----
  void HandleClick(UITableViewCell* cell, engine::Node* target);
  void HandlePress(bool pressed, UITableViewCell* cell, engine::Node* target);

  // ---- read-only views for tests and tools ----
  const std::vector<Data>& datas() const { return m_Datas; }
  const std::vector<engine::WeakRef<UITableViewCell>>& activeCells() const { return m_ActiveCells; }
  const std::vector<engine::WeakRef<UITableViewCell>>& recycledCells() const { return m_RecycledCells; }
  engine::RectTransform* container() const { return m_Container.get(); }
  engine::RectTransform* recycledContainer() const { return m_RecycledContainer.get(); }
  int32_t cellCount() const { return m_CellCount; }
  int32_t lineCount() const { return m_LineCount; }
  // The offset and size of one line along the scroll axis.
  engine::Vector2 lineRect(int32_t line) const { return axisRects()[line]; }
  // One column (offset from the left, width) and one row (offset from the top, height).
  engine::Vector2 colRect(int32_t i) const { return m_ColRects[i]; }
  engine::Vector2 rowRect(int32_t i) const { return m_RowRects[i]; }
  float maxScrollPosition() const { return m_StoredMaxScrollPosition; }
  engine::Vector2 snapOffset() const { return m_SnapOffset; }
  engine::Vector2 layoutOffset() const { return m_LayoutOffset; }
  float loopPosition() const { return m_LoopPosition; }
  float loopFirstJumpTrigger() const { return m_LoopFirstJumpTrigger; }
  float loopLastJumpTrigger() const { return m_LoopLastJumpTrigger; }
  int32_t activeCellsStartIndex() const { return m_ActiveCellsStartIndex; }
  int32_t activeCellsEndIndex() const { return m_ActiveCellsEndIndex; }
  bool dataDirty() const { return m_DataDirty; }
  int32_t longPressHandle() const { return m_LongPressHandle; }

  // Lua raw equality on data: the same table, function or userdata, equal strings, booleans and
  // numbers (5 equals 5.0), host objects by identity.
  static bool DataEquals(const Value& a, const Value& b);
  // How object references compare: a host that wraps one outside value in several handles
  // (a script table) registers the handle type with a function giving the value's identity.
  using IdentityFn = const void* (*)(const void* object);
  static void RegisterDataIdentity(const std::type_info& type, IdentityFn identity);

  static void Describe(engine::Descriptor<UITableView>& d);

 protected:
  void OnPositionChanged(float val) override;

 private:
  int32_t perLine() const { return m_MaxPerLine < 1 ? 1 : m_MaxPerLine; }
  const std::vector<engine::Vector2>& axisRects() const {
    return m_Direction == Direction::Vertical ? m_RowRects : m_ColRects;
  }
  std::vector<engine::Vector2>& axisRects() { return m_Direction == Direction::Vertical ? m_RowRects : m_ColRects; }
  int32_t axisCount() const { return m_Direction == Direction::Vertical ? m_RowCount : m_ColCount; }
  float startPadding() const;
  float lineSize(int32_t line) const;
  const std::string& DefaultIdentifier() const;
  int32_t IndexOfData(const Value& data) const;
  bool InRange(int32_t i) const { return i >= 0 && i < dataCount(); }
  void MarkDirty();
  void StopTweens(bool complete);

  void SetState(int32_t dataIndex, State state, bool fireEvent);
  void ApplyVisualState(UITableViewCell* cell, int32_t dataIndex, bool fireEvent);
  void UpdateActiveCellStates();
  void UpdateSelection(int32_t dataIndex, bool fireEvent, bool force);
  void CancelLongPress();
  void OnLongPressDelay();
  void OnLongPressTick();

  UITableViewCell* DequeueOrCreateCell(int32_t dataIndex);
  void RecycleCell(UITableViewCell* cell);
  UITableViewCell* FindPrefab(const std::string& ident) const;

  void Relayout();
  void CalculateCellSizes();
  engine::Bounds MeasureCell(const UITableViewCell& cell) const;
  void ResizeArray(int32_t newSize, bool reset);
  void ExpandLineSize(int32_t i, const engine::Rect& rect);
  void CalculateContainerSize();
  engine::Vector2 CalculateCellOffsets();
  void CalculateActiveCells();
  void AddCell(int32_t slot, int32_t dataIndex);

  OnCellEvent m_OnCellInit, m_OnCellShown, m_OnCellStateChanged;
  OnCellTouchEvent m_OnCellClick, m_OnCellPress, m_OnCellDelayPress, m_OnCellLongPress;
  OnDataEvent m_OnSelected, m_OnDeselected;
  OnSelectionChanged m_OnSelectionChanged;
  OnSnapCompleted m_OnSnapCompleted;

  std::unordered_map<std::string, engine::WeakRef<UITableViewCell>> m_CellPrefabs;
  std::unordered_map<std::string, engine::Bounds> m_CellPrefabBounds;
  std::unordered_set<std::string> m_MissingTemplates;  // warned once each
  engine::Vector2 m_SnapOffset;
  engine::Vector2 m_LayoutOffset;
  engine::WeakRef<engine::RectTransform> m_Container;
  engine::WeakRef<engine::RectTransform> m_RecycledContainer;
  std::vector<Data> m_Datas;
  std::vector<engine::WeakRef<UITableViewCell>> m_ActiveCells;
  std::vector<engine::WeakRef<UITableViewCell>> m_RecycledCells;
  int32_t m_ActiveCellsStartIndex = -1;
  int32_t m_ActiveCellsEndIndex = -1;
  float m_ScrollPosition = 0;
  std::vector<int32_t> m_SelectedIndices;
  bool m_DataDirty = false;
  bool m_ShouldKeepPosition = false;
  int32_t m_JumpToIndex = -1;
  float m_JumpToInterval = 0;
  int32_t m_LongPressHandle = 0;
  float m_StoredScrollRectSize = 0;
  float m_StoredMaxScrollPosition = 0;
  int32_t m_CellCount = 0;
  int32_t m_LineCount = 0;
  int32_t m_RowCount = 0;
  int32_t m_ColCount = 0;
  std::vector<engine::Vector2> m_RowRects;
  std::vector<engine::Vector2> m_ColRects;
  float m_LoopPosition = 0;
  float m_LoopFirstJumpTrigger = 0;
  float m_LoopLastJumpTrigger = 0;
  bool m_LoopReady = false;  // a loop list with extent along the axis: copies made, jumps on
  bool m_ScrollRectSizeChanged = false;

  // What a long press passes on every tick: the cell, target and data taken at the press.
  engine::WeakRef<UITableViewCell> m_PressCell;
  engine::WeakRef<engine::Node> m_PressTarget;
  Value m_PressData;
};

}  // namespace Orvex
