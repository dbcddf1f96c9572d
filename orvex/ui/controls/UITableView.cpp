/*
 * Keeps the table's item list, its selection and its pool of reusable cells in step with one
 * another. Data calls edit m_Datas, mark it dirty and at once shift the indices held by
 * m_SelectedIndices and by the shown cells, so both stay valid until the next layout. State
 * changes go through SetState into the item and then to the cell showing it, if there is one.
 * Clicks and presses come in through HandleClick and HandlePress, which raise events and lead to
 * UpdateSelection or to the long press timers. Awake must build the containers before Start puts
 * the template cells into the pool.
 */
#include "orvex/ui/controls/UITableView.h"

#include <algorithm>
#include <typeindex>

#include "engine/base/Exception.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "orvex/scheduler/Scheduler.h"
#include "tween/lib/TweenManager.h"

namespace Orvex {

using engine::Vector2;

namespace {

// The map is allocated once and never deleted, so it can still be used while other static objects
// are being destroyed at exit.
std::unordered_map<std::type_index, UITableView::IdentityFn>& Identities() {
  static auto* map = new std::unordered_map<std::type_index, UITableView::IdentityFn>();
  return *map;
}

// A type with a registered function is compared by what that function returns, so two handles
// around one script table count as the same item. Other types compare by object address.
const void* ObjectIdentity(const Value& v) {
  const std::shared_ptr<void> p = v.ObjectPointer();
  auto& ids = Identities();
  if (!ids.empty()) {
    auto it = ids.find(std::type_index(*v.ObjectType()));
    if (it != ids.end()) return it->second(p.get());
  }
  return p.get();
}

// Kinds not listed here count as unsigned, so the answer means something only for a value already
// known to be an integer.
bool IsSigned(ValueKind k) {
  return k == ValueKind::SByte || k == ValueKind::Int16 || k == ValueKind::Int32 || k == ValueKind::Int64;
}

}  // namespace

// Registering a type a second time replaces its earlier function.
void UITableView::RegisterDataIdentity(const std::type_info& type, IdentityFn identity) {
  Identities()[std::type_index(type)] = identity;
}

bool UITableView::DataEquals(const Value& a, const Value& b) {
  const ValueKind ka = a.kind(), kb = b.kind();
  const bool numA = a.IsInteger() || a.IsFloatingPoint();
  const bool numB = b.IsInteger() || b.IsFloatingPoint();
  if (numA && numB) {
    if (a.IsInteger() && b.IsInteger()) {
      const bool sa = IsSigned(ka), sb = IsSigned(kb);
      if (sa && sb) return a.AsInt64() == b.AsInt64();
      if (!sa && !sb) return a.AsUInt64() == b.AsUInt64();
      // With mixed signs the signed side must be checked before the cast: -1 cast to uint64_t is
      // 18446744073709551615 and would equal that unsigned value.
      const int64_t s = sa ? a.AsInt64() : b.AsInt64();
      const uint64_t u = sa ? b.AsUInt64() : a.AsUInt64();
      return s >= 0 && static_cast<uint64_t>(s) == u;
    }
    // Reached when at least one side is floating point, so integer 5 equals 5.0. Large 64-bit
    // integers can lose their low digits in the conversion.
    return a.ToDouble() == b.ToDouble();
  }
  // Null and Undefined are different kinds, so each equals only itself.
  if (ka != kb) return false;
  switch (ka) {
    case ValueKind::Null:
    case ValueKind::Undefined:
      return true;
    case ValueKind::Dictionary:
      return a.DictionaryRef().get() == b.DictionaryRef().get();
    case ValueKind::List:
      // Containers compare by reference: two separate lists with the same contents are different
      // items.
      return a.ListRef().get() == b.ListRef().get();
    case ValueKind::Object:
      return ObjectIdentity(a) == ObjectIdentity(b);
    default:
      return a == b;
  }
}

UITableView::UITableView() : m_Padding(std::make_shared<engine::RectOffset>()) {}

UITableView::~UITableView() = default;

void UITableView::Describe(engine::Descriptor<UITableView>& d) {
  d.Field("m_CellList", &UITableView::m_CellList)
      .Field("m_Alignment", &UITableView::m_Alignment)
      .Field("m_ChildAlignment", &UITableView::m_ChildAlignment)
      .Field("m_Padding", &UITableView::m_Padding)
      .Field("m_Spacing", &UITableView::m_Spacing)
      .Field("m_MaxPerLine", &UITableView::m_MaxPerLine)
      .Field("m_Cancelable", &UITableView::m_Cancelable)
      .Field("m_MaxSelection", &UITableView::m_MaxSelection)
      .Field("m_Snapping", &UITableView::m_Snapping)
      .Field("m_SnapCellCenter", &UITableView::m_SnapCellCenter)
      .Field("m_SnapVelocityThreshold", &UITableView::m_SnapVelocityThreshold)
      .Field("m_Loop", &UITableView::m_Loop)
      .Field("m_DelayFrames", &UITableView::m_DelayFrames)
      .Field("m_LongPressDelay", &UITableView::m_LongPressDelay)
      .Field("m_LongPressInterval", &UITableView::m_LongPressInterval);
}

// ---- life cycle ----

void UITableView::Awake() {
  UIScroller::Awake();
  auto makeContainer = [this](const char* name, Vector2 anchorMin, Vector2 anchorMax) {
    auto n = engine::Node::Create(name);
    auto* rt = n->AddComponent<engine::RectTransform>();
    n->SetParent(node(), false);
    n->set_layer(node()->layer());
    rt->set_anchorMin(anchorMin);
    rt->set_anchorMax(anchorMax);
    rt->set_pivot({0, 1});
    rt->set_sizeDelta({0, 0});
    rt->set_anchoredPosition({0, 0});
    rt->set_localScale({1, 1, 1});
    return rt;
  };
  // A vertical table's container stretches along the top edge of the view and a horizontal one's
  // along the left edge. With the pivot at the top left, content grows down or to the right from
  // the start of the list.
  if (m_Direction == Direction::Vertical)
    m_Container.set(makeContainer("Container", {0, 1}, {1, 1}));
  else
    m_Container.set(makeContainer("Container", {0, 0}, {0, 1}));
  engine::RectTransform* recycled = makeContainer("RecycledContainer", {0, 0}, {1, 1});
  // The pool's parent is inactive, so cells moved under it disappear without their own active flag
  // being touched.
  recycled->node()->SetActive(false);
  m_RecycledContainer.set(recycled);
  set_content(m_Container.get());
  m_StoredScrollRectSize = scrollRectSize();
}

// The template cells themselves become the first pooled cells, so the first item of each
// identifier shows the template and copies are made only when the pool has no match. If two
// templates share an identifier, the later one is kept in m_CellPrefabs.
void UITableView::Start() {
  for (const auto& ref : m_CellList) {
    UITableViewCell* cell = ref.get();
    if (!cell) continue;
    m_CellPrefabs[cell->identifier] = ref;
    // The cell's own flag must be on, since reuse only changes the parent and would otherwise
    // leave the cell hidden.
    cell->node()->SetActive(true);
    cell->set_tableView(this);
    RecycleCell(cell);
  }
}

void UITableView::OnEnable() {
  UIScroller::OnEnable();
  TryStartSnap();
}

// A hidden table must not go on tweening or repeating a long press, so both are ended here.
void UITableView::OnDisable() {
  UIScroller::OnDisable();
  StopTweens(true);
  CancelLongPress();
}

// The key is this object's address as a UITableView. With several base classes, a pointer
// converted to one of them may hold a different address and would not match.
void UITableView::StopTweens(bool complete) {
  auto& tweens = tween::TweenManager::Instance();
  if (tweens.IsTweening(tween::Key(static_cast<const void*>(this))))
    tweens.Kill(tween::Key(static_cast<const void*>(this)), complete);
}

// ---- data ----

const std::string& UITableView::DefaultIdentifier() const {
  // Throws when the list is empty or its first cell is gone. The overloads without an identifier
  // call this before anything else, so they throw with the data unchanged, even for an index that
  // would have been ignored.
  const UITableViewCell* first = m_CellList.empty() ? nullptr : m_CellList.front().get();
  if (!first)
    throw engine::InvalidOperationException("UITableView " + (node() ? node()->name() : std::string()) +
                                            " has no cell template: m_CellList is empty");
  return first->identifier;
}

void UITableView::MarkDirty() {
  m_DataDirty = true;
  m_ShouldKeepPosition = true;
}

// Linear search; with equal items the first one wins, and -1 means not found.
int32_t UITableView::IndexOfData(const Value& data) const {
  for (size_t i = 0; i < m_Datas.size(); ++i)
    if (DataEquals(m_Datas[i].userData, data)) return static_cast<int32_t>(i);
  return -1;
}

void UITableView::AddData(const Value& data) { AddData(data, DefaultIdentifier()); }

void UITableView::AddData(const Value& data, const std::string& identifier) {
  Data d;
  d.ident = identifier;
  d.userData = data;
  m_Datas.push_back(std::move(d));
  MarkDirty();
}

void UITableView::AddDataAt(int32_t index, const Value& data) { AddDataAt(index, data, DefaultIdentifier()); }

void UITableView::AddDataAt(int32_t index, const Value& data, const std::string& identifier) {
  // An index equal to the item count is allowed and appends.
  if (index < 0 || index > dataCount()) return;
  Data d;
  d.ident = identifier;
  d.userData = data;
  m_Datas.insert(m_Datas.begin() + index, std::move(d));
  MarkDirty();
  // Inserting at 2 turns selected indices {1, 3} into {1, 4}, and shown cells shift the same way.
  // An append has nothing behind it to shift.
  if (index < dataCount() - 1) {
    for (int32_t& s : m_SelectedIndices)
      if (s >= index) ++s;
    for (const auto& ref : m_ActiveCells)
      if (UITableViewCell* c = ref.get(); c && c->dataIndex >= index) ++c->dataIndex;
  }
}

void UITableView::SetData(const Value& oldData, const Value& newData) {
  SetData(oldData, newData, DefaultIdentifier());
}

void UITableView::SetData(const Value& oldData, const Value& newData, const std::string& identifier) {
  const int32_t i = IndexOfData(oldData);
  if (i >= 0) SetDataAt(i, newData, identifier);
}

void UITableView::SetDataAt(int32_t index, const Value& newData) { SetDataAt(index, newData, DefaultIdentifier()); }

// The item's state is kept, so a selected or disabled item stays so with its new data.
void UITableView::SetDataAt(int32_t index, const Value& newData, const std::string& identifier) {
  if (!InRange(index)) return;
  Data& d = m_Datas[index];
  d.userData = newData;
  d.ident = identifier;
  d.dirty = true;
  MarkDirty();
}

void UITableView::RemoveData(const Value& data) {
  const int32_t i = IndexOfData(data);
  if (i >= 0) RemoveDataAt(i);
}

void UITableView::RemoveDataAt(int32_t dataIndex) {
  if (!InRange(dataIndex)) return;
  m_Datas.erase(m_Datas.begin() + dataIndex);
  MarkDirty();
  // Removing item 1 turns selected indices {1, 3} into {2}. Walking backwards keeps the erase from
  // skipping an entry. The removed item leaves the selection without a deselect event.
  for (size_t k = m_SelectedIndices.size(); k-- > 0;) {
    if (m_SelectedIndices[k] == dataIndex)
      m_SelectedIndices.erase(m_SelectedIndices.begin() + static_cast<std::ptrdiff_t>(k));
    else if (m_SelectedIndices[k] > dataIndex)
      --m_SelectedIndices[k];
  }
  // Backwards again, because RecycleCell erases the entry from m_ActiveCells.
  for (size_t k = m_ActiveCells.size(); k-- > 0;) {
    UITableViewCell* c = m_ActiveCells[k].get();
    if (!c) continue;
    if (c->dataIndex == dataIndex)
      RecycleCell(c);
    else if (c->dataIndex > dataIndex)
      --c->dataIndex;
  }
}

Value UITableView::GetData(const UITableViewCell* cell) const { return cell ? GetDataAt(cell->dataIndex) : Value(); }

Value UITableView::GetDataAt(int32_t dataIndex) const {
  return InRange(dataIndex) ? m_Datas[dataIndex].userData : Value();
}

// Shown cells are searched first, which matters for equal items: with equals at 0 and 40 and only
// 40 shown, this gives 40, while SetData and RemoveData act on 0.
int32_t UITableView::GetDataIndex(const Value& data) const {
  for (const auto& ref : m_ActiveCells) {
    const UITableViewCell* c = ref.get();
    if (c && InRange(c->dataIndex) && DataEquals(m_Datas[c->dataIndex].userData, data)) return c->dataIndex;
  }
  return IndexOfData(data);
}

int32_t UITableView::GetDataIndex(const UITableViewCell* cell) const { return cell ? cell->dataIndex : -1; }

// Finds only items that have a cell at the moment; null means not shown, not that the data is
// absent.
UITableViewCell* UITableView::GetCell(const Value& data) const {
  for (const auto& ref : m_ActiveCells) {
    UITableViewCell* c = ref.get();
    if (c && InRange(c->dataIndex) && DataEquals(m_Datas[c->dataIndex].userData, data)) return c;
  }
  return nullptr;
}

UITableViewCell* UITableView::GetCellAt(int32_t dataIndex) const {
  for (const auto& ref : m_ActiveCells) {
    UITableViewCell* c = ref.get();
    if (c && c->dataIndex == dataIndex) return c;
  }
  return nullptr;
}

// Drops the selection without raising events and returns the shown cells to the pool.
void UITableView::Clear(bool keepPosition) {
  StopTweens(false);
  m_Datas.clear();
  m_SelectedIndices.clear();
  // Each pass must remove the front entry or the loop would not end: RecycleCell does so for a
  // live cell, and a dead reference is erased directly.
  while (!m_ActiveCells.empty()) {
    UITableViewCell* c = m_ActiveCells.front().get();
    if (c)
      RecycleCell(c);
    else
      m_ActiveCells.erase(m_ActiveCells.begin());
  }
  m_DataDirty = true;
  m_ShouldKeepPosition = keepPosition;
  // A following AddData sets m_ShouldKeepPosition again through MarkDirty, but the position stays
  // at 0.
  if (!keepPosition) m_ScrollPosition = 0;
}

void UITableView::Refresh() {
  // With the data dirty, the shown cells are about to be recycled by the next update, so
  // initialising them now would be wasted.
  if (m_DataDirty || m_OnCellInit.Empty()) return;
  for (size_t k = 0; k < m_ActiveCells.size(); ++k) {
    UITableViewCell* c = m_ActiveCells[k].get();
    if (c) m_OnCellInit(this, c, GetDataAt(c->dataIndex));
  }
}

// Only records the request; a second call before it is carried out replaces the first.
void UITableView::JumpTo(int32_t dataIndex, float interval) {
  m_JumpToIndex = dataIndex;
  m_JumpToInterval = interval;
}

// ---- state and selection ----

void UITableView::SetDisable(const Value& data, bool disabled, bool fireEvent) {
  SetDisableAt(GetDataIndex(data), disabled, fireEvent);
}

void UITableView::SetDisableAt(int32_t dataIndex, bool disabled, bool fireEvent) {
  if (!InRange(dataIndex)) return;
  const State target = disabled ? State::Disabled : State::Normal;
  const State current = m_Datas[dataIndex].state;
  // A selected item cannot be disabled or reset from here; it has to be deselected first.
  if (current == State::Selected || current == target) return;
  SetState(dataIndex, target, fireEvent);
}

void UITableView::SetSelect(const Value& data, bool selected, bool fireEvent) {
  SetSelectAt(GetDataIndex(data), selected, fireEvent);
}

void UITableView::SetSelectAt(int32_t dataIndex, bool selected, bool fireEvent) {
  if (!InRange(dataIndex)) return;
  // Forced, so a selected item can be deselected from code even when m_Cancelable is off.
  // Selecting still respects the limit and the disabled state.
  if (selected != IsSelected(dataIndex)) UpdateSelection(dataIndex, fireEvent, true);
}

bool UITableView::IsSelected(int32_t dataIndex) const {
  return InRange(dataIndex) && m_Datas[dataIndex].state == State::Selected;
}

bool UITableView::IsDisabled(int32_t dataIndex) const {
  return InRange(dataIndex) && m_Datas[dataIndex].state == State::Disabled;
}

// Dimming applies only to limits above 1: with a limit of 1 a new pick replaces the old one, so no
// item becomes unavailable.
bool UITableView::IsDimmed(int32_t dataIndex) const {
  return InRange(dataIndex) && m_Datas[dataIndex].state == State::Normal && m_MaxSelection > 1 &&
         selectedCount() >= m_MaxSelection;
}

void UITableView::set_maxSelection(int32_t v) {
  if (v >= 0 && v != m_MaxSelection) m_MaxSelection = v;
}

Value UITableView::selectedItem() const {
  return m_SelectedIndices.empty() ? Value() : GetDataAt(m_SelectedIndices.front());
}

std::vector<Value> UITableView::selectedItems() const {
  std::vector<Value> out;
  out.reserve(m_SelectedIndices.size());
  for (int32_t i : m_SelectedIndices) out.push_back(GetDataAt(i));
  return out;
}

// The caller must have checked the index. An item without a shown cell changes its stored state
// only, and no state event is raised.
void UITableView::SetState(int32_t dataIndex, State state, bool fireEvent) {
  m_Datas[dataIndex].state = state;
  if (UITableViewCell* cell = GetCellAt(dataIndex)) ApplyVisualState(cell, dataIndex, fireEvent);
}

void UITableView::ApplyVisualState(UITableViewCell* cell, int32_t dataIndex, bool fireEvent) {
  if (!InRange(dataIndex)) return;
  State visual = m_Datas[dataIndex].state;
  // Dimmed goes to the cell only and is never stored in the item, so the item is Normal again as
  // soon as the selection drops below the limit.
  if (visual == State::Normal && m_MaxSelection > 1 && selectedCount() >= m_MaxSelection) visual = State::Dimmed;
  // An unchanged look ends here, which keeps repeated calls from raising the state event again.
  if (visual == cell->state()) return;
  cell->set_state(visual);
  if (fireEvent) m_OnCellStateChanged(this, cell, m_Datas[dataIndex].userData);
}

void UITableView::UpdateActiveCellStates() {
  for (size_t k = 0; k < m_ActiveCells.size(); ++k)
    if (UITableViewCell* c = m_ActiveCells[k].get()) ApplyVisualState(c, c->dataIndex, true);
}

// Toggles one item. The index list is edited before SetState runs, because ApplyVisualState reads
// the new count to decide on dimming. fireEvent silences the selection events only; the cell state
// event is raised either way.
void UITableView::UpdateSelection(int32_t dataIndex, bool fireEvent, bool force) {
  if (!InRange(dataIndex)) return;
  const int32_t count = selectedCount();
  int32_t deselect = -1, select = -1;
  auto it = std::find(m_SelectedIndices.begin(), m_SelectedIndices.end(), dataIndex);
  if (it != m_SelectedIndices.end()) {
    // A plain click on the selected item of a single-selection table does nothing unless
    // m_Cancelable is set; with other limits it deselects.
    if (force || m_Cancelable || m_MaxSelection != 1) {
      m_SelectedIndices.erase(it);
      deselect = dataIndex;
    }
  } else if (m_Datas[dataIndex].state == State::Disabled) {
    // a disabled item cannot be selected
  } else if (m_MaxSelection == 0) {
    m_SelectedIndices.push_back(dataIndex);
    select = dataIndex;
  } else if (m_MaxSelection == 1) {
    // Single selection swaps: the old item is deselected first, so listeners hear the deselect
    // before the select.
    if (!m_SelectedIndices.empty()) {
      deselect = m_SelectedIndices.front();
      m_SelectedIndices.clear();
    }
    m_SelectedIndices.push_back(dataIndex);
    select = dataIndex;
  } else if (count < m_MaxSelection) {
    m_SelectedIndices.push_back(dataIndex);
    select = dataIndex;
  }
  // Nothing changed, for example a fourth pick with a limit of 3, so no event is raised.
  if (deselect < 0 && select < 0) return;

  if (deselect >= 0) {
    SetState(deselect, State::Normal, true);
    if (fireEvent) m_OnDeselected(this, m_Datas[deselect].userData);
  }
  if (select >= 0) {
    SetState(select, State::Selected, true);
    if (fireEvent) m_OnSelected(this, m_Datas[select].userData);
  }
  const int32_t newCount = selectedCount();
  // The other cells change their look only when the limit is crossed. With a limit of 3, going
  // from 2 to 3 selected dims the normal ones and going from 3 to 2 restores them; from 1 to 2
  // nothing is needed.
  if (m_MaxSelection > 1 && (count < m_MaxSelection) != (newCount < m_MaxSelection)) UpdateActiveCellStates();
  if (fireEvent) m_OnSelectionChanged(this);
}

// ---- touches ----

void UITableView::OnPointerClick(engine::PointerEventData& eventData) {
  if (eventData.button == engine::PointerEventData::InputButton::Left) TryStartSnap();
}

void UITableView::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
  UIScroller::OnInitializePotentialDrag(eventData);
  // Touching the table ends a running snap or jump, so the tween does not compete with the finger
  // for the position.
  StopTweens(false);
}

void UITableView::OnEndDrag(engine::PointerEventData& eventData) {
  UIScroller::OnEndDrag(eventData);
  TryStartSnap();
}

void UITableView::HandleClick(UITableViewCell* cell, engine::Node* target) {
  TryStartSnap();
  m_OnCellClick(this, cell, target, GetData(cell));
  // Checked after the click event, since a handler may have removed or disabled the item;
  // RemoveDataAt recycles the cell and so clears active.
  if (cell && cell->active && InRange(cell->dataIndex) && m_Datas[cell->dataIndex].state != State::Disabled)
    UpdateSelection(cell->dataIndex, true, false);
}

void UITableView::CancelLongPress() {
  // Handle 0 stands for no timer.
  if (m_LongPressHandle != 0) Scheduler::Remove(m_LongPressHandle);
  m_LongPressHandle = 0;
}

void UITableView::HandlePress(bool pressed, UITableViewCell* cell, engine::Node* target) {
  // Both a new press and a release end the earlier timer, so at most one runs per table.
  CancelLongPress();
  if (!pressed) return;
  Value data = GetData(cell);
  m_OnCellPress(this, cell, target, data);
  if (m_OnCellDelayPress.Empty() && m_OnCellLongPress.Empty()) return;
  m_PressCell.set(cell);
  m_PressTarget.set(target);
  m_PressData = std::move(data);
  // The timer holds a weak reference, so a table destroyed before it fires is skipped.
  engine::WeakRef<UITableView> self(this);
  m_LongPressHandle = Scheduler::Timeout(
      [self] {
        if (UITableView* t = self.get()) t->OnLongPressDelay();
      },
      m_LongPressDelay);
}

void UITableView::OnLongPressDelay() {
  // The one-shot timer has fired, so its handle is cleared before the handlers run; a handle found
  // afterwards then belongs to a new press.
  m_LongPressHandle = 0;
  UITableViewCell* cell = m_PressCell.get();
  engine::Node* target = m_PressTarget.get();
  if (!m_OnCellDelayPress.Empty()) m_OnCellDelayPress(this, cell, target, m_PressData);
  if (m_OnCellLongPress.Empty()) return;
  m_OnCellLongPress(this, cell, target, m_PressData);
  // A handler may have pressed again or stopped the timer; only a quiet table repeats.
  if (m_LongPressHandle != 0) return;
  engine::WeakRef<UITableView> self(this);
  // With the default delay of 0.5 and interval of 0.2, the long press is raised at 0.5 and then at
  // about 0.7, 0.9 and so on until CancelLongPress.
  m_LongPressHandle = Scheduler::Interval(
      [self] {
        if (UITableView* t = self.get()) t->OnLongPressTick();
      },
      m_LongPressInterval);
}

void UITableView::OnLongPressTick() {
  // Once the last listener has gone, the repeat stops itself.
  if (m_OnCellLongPress.Empty()) {
    CancelLongPress();
    return;
  }
  m_OnCellLongPress(this, m_PressCell.get(), m_PressTarget.get(), m_PressData);
}

// ---- cells ----

UITableViewCell* UITableView::FindPrefab(const std::string& ident) const {
  auto it = m_CellPrefabs.find(ident);
  return it == m_CellPrefabs.end() ? nullptr : it->second.get();
}

// Takes a pooled cell with the same identifier, or else copies the template. Returns null when
// there is no template, so the caller must be ready to leave the slot empty.
UITableViewCell* UITableView::DequeueOrCreateCell(int32_t dataIndex) {
  const std::string& ident = m_Datas[dataIndex].ident;
  engine::Node* container = m_Container.get() ? m_Container->node() : nullptr;
  for (size_t k = 0; k < m_RecycledCells.size(); ++k) {
    UITableViewCell* c = m_RecycledCells[k].get();
    if (c && c->identifier == ident) {
      m_RecycledCells.erase(m_RecycledCells.begin() + static_cast<std::ptrdiff_t>(k));
      c->node()->SetParent(container, false);
      return c;
    }
  }
  UITableViewCell* prefab = FindPrefab(ident);
  if (!prefab) {
    // The insert succeeds only the first time, so a missing identifier is logged once instead of
    // on every layout.
    if (m_MissingTemplates.insert(ident).second)
      engine::Log::Warning("UITableView " + node()->name() + ": no cell template with identifier \"" + ident + "\"");
    return nullptr;
  }
  auto copy = engine::Instantiate(*prefab->node(), container, false);
  copy->SetActive(true);
  auto* cell = copy->GetComponent<UITableViewCell>();
  cell->set_tableView(this);
  return cell;
}

void UITableView::RecycleCell(UITableViewCell* cell) {
  auto it = std::find_if(m_ActiveCells.begin(), m_ActiveCells.end(),
                         [cell](const engine::WeakRef<UITableViewCell>& r) { return r == cell; });
  // A template cell arriving from Start was never active, so there may be no entry to erase.
  if (it != m_ActiveCells.end()) m_ActiveCells.erase(it);
  m_RecycledCells.emplace_back(cell);
  cell->node()->SetParent(m_RecycledContainer.get() ? m_RecycledContainer->node() : nullptr, false);
  // The cell keeps its old dataIndex, so it is this flag that tells a pooled cell from a shown
  // one.
  cell->active = false;
}

}  // namespace Orvex
