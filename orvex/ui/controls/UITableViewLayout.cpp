// The geometry of the table view: the per-frame update, measuring, the line tables, the
// container size and alignment, the visible range and placement, the scroll position, snapping,
// jumps and loop lists.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/math/Mathf.h"
#include "orvex/ui/controls/UITableView.h"
#include "tween/lib/TweenManager.h"

namespace Orvex {

using engine::Bounds;
using engine::Vector2;
using engine::Vector3;

namespace {
float HorizontalFactor(int32_t anchor) { return static_cast<float>(anchor % 3) * 0.5f; }
float VerticalFactor(int32_t anchor) { return static_cast<float>(anchor / 3) * 0.5f; }
}  // namespace

float UITableView::scrollRectSize() const {
  engine::RectTransform* rt = viewRect();
  if (!rt) return 0;
  return rt->rect().size()[axis()];
}

float UITableView::startPadding() const {
  if (!m_Padding) return 0;
  return static_cast<float>(m_Direction == Direction::Vertical ? m_Padding->top : m_Padding->left);
}

// In the line tables x is a line's offset and y its size. A line out of range has size 0, so
// asking for line -1 of an empty table is allowed.
float UITableView::lineSize(int32_t line) const { return line >= 0 && line < axisCount() ? axisRects()[line].y : 0.0f; }

// ---- per frame ----

void UITableView::Update() {
  const float size = scrollRectSize();
  // Cells can stretch with the view, so a new size drops the cached template bounds, and the flag
  // makes CalculateCellSizes measure even the items that are not dirty.
  if (size != m_StoredScrollRectSize) {
    m_StoredScrollRectSize = size;
    MarkDirty();
    m_ScrollRectSizeChanged = true;
    m_CellPrefabBounds.clear();
  }
  // A running delay holds back both the relayout and the jump; their requests stay pending until
  // it reaches 0.
  if (m_DelayFrames > 0) {
    --m_DelayFrames;
    return;
  }
  if (m_DataDirty) Relayout();
  if (m_JumpToIndex >= 0) {
    const int32_t count = dataCount();
    if (count > 0 && m_LineCount > 0) {
      // past the last item means the last item's line
      const int32_t index = m_JumpToIndex < count ? m_JumpToIndex : count - 1;
      const int32_t line = std::min(index / perLine(), m_LineCount - 1);
      const float target = CalculateScrollPosition(line);
      if (m_JumpToInterval > 0) {
        StopTweens(true);
        auto* t = tween::TweenManager::Instance().To<float>(
            [this] { return m_ScrollPosition; }, [this](float v) { set_scrollPosition(v); }, target, m_JumpToInterval);
        // The table is the tween's target, the same key TryStartSnap looks for, so no snap starts
        // while the jump is running.
        t->SetTarget(static_cast<const void*>(this));
      } else {
        set_scrollPosition(target);
      }
    }
    m_JumpToIndex = -1;
  }
}

void UITableView::Relayout() {
  // Cleared first, so a request made by a callback during this pass is kept for the next update.
  m_DataDirty = false;
  StopTweens(false);
  CancelLongPress();
  // Saved now because CalculateContainerSize can move the position when it places a loop list.
  const float p = m_ScrollPosition;
  const bool wasEmpty = m_CellCount == 0;
  // The loop ends only because RecycleCell takes the cell out of m_ActiveCells; references to
  // destroyed cells are erased here.
  while (!m_ActiveCells.empty()) {
    if (UITableViewCell* c = m_ActiveCells.front().get())
      RecycleCell(c);
    else
      m_ActiveCells.erase(m_ActiveCells.begin());
  }
  // With both ends at -1, CalculateActiveCells finds no slot already shown and adds the whole
  // visible range.
  m_ActiveCellsStartIndex = -1;
  m_ActiveCellsEndIndex = -1;
  CalculateCellSizes();
  CalculateContainerSize();
  if (m_ShouldKeepPosition) {
    m_ShouldKeepPosition = false;
    // A loop list filled for the first time starts in its middle copy, not at the kept 0.
    if (!(m_Loop && m_LoopReady && wasEmpty)) set_scrollPosition(p);
    // set_scrollPosition returns early when the value is unchanged, so this direct call makes sure
    // the visible range and listeners see the new layout.
    OnPositionChanged(normalizedPosition());
  }
}

// ---- measuring ----

Bounds UITableView::MeasureCell(const UITableViewCell& cell) const {
  // Corners go from world space into the root's local space, so the result does not depend on
  // where the cell is parented. A node without a RectTransform adds no corners, but its children
  // are still visited.
  engine::Node* root = cell.node();
  const engine::Matrix4x4 toLocal = root->transform()->worldToLocalMatrix();
  bool any = false;
  Vector3 vMin, vMax;
  std::array<Vector3, 4> corners;
  // Descendants count by their own active flag, so a template measures the same under the
  // inactive recycled container as it does when shown.
  auto visit = [&](auto& self, engine::Node* n) -> void {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(n->transform())) {
      rt->GetWorldCorners(corners);
      for (const Vector3& c : corners) {
        const Vector3 v = toLocal.MultiplyPoint3x4(c);
        if (!any) {
          vMin = vMax = v;
          any = true;
        } else {
          vMin = Vector3::Min(vMin, v);
          vMax = Vector3::Max(vMax, v);
        }
      }
    }
    for (const auto& child : n->children())
      if (child->activeSelf()) self(self, child.get());
  };
  visit(visit, root);
  if (!any) return Bounds();
  Bounds b;
  b.SetMinMax(vMin, vMax);
  return b;
}

void UITableView::CalculateCellSizes() {
  const int32_t n = dataCount();
  // ExpandLineSize can only enlarge a line, so the tables restart from zero; otherwise a line
  // could not shrink after its tallest cell is gone.
  ResizeArray(n, true);
  for (int32_t i = 0; i < n; ++i) {
    Data& d = m_Datas[i];
    if (d.dirty || m_ScrollRectSizeChanged) {
      Bounds bounds;
      auto cached = m_CellPrefabBounds.find(d.ident);
      if (cached != m_CellPrefabBounds.end()) {
        bounds = cached->second;
      } else if (UITableViewCell* t = FindPrefab(d.ident)) {
        // A Fixed template is measured directly, once per identifier. The other modes need real
        // content: a borrowed cell is filled by the init callback, measured and recycled. CalcOnce
        // keeps that result for the identifier, while CalcEvery measures each dirty item anew.
        if (t->mode == Mode::Fixed) {
          bounds = MeasureCell(*t);
          m_CellPrefabBounds.emplace(d.ident, bounds);
        } else if (!m_OnCellInit.Empty()) {
          if (UITableViewCell* cell = DequeueOrCreateCell(i)) {
            m_OnCellInit(this, cell, d.userData);
            bounds = MeasureCell(*cell);
            if (cell->mode == Mode::CalcOnce) m_CellPrefabBounds.emplace(d.ident, bounds);
            RecycleCell(cell);
          }
        }
      } else if (m_MissingTemplates.insert(d.ident).second) {
        engine::Log::Warning("UITableView " + node()->name() + ": no cell template with identifier \"" + d.ident +
                             "\"");
      }
      const Vector3 mn = bounds.min(), mx = bounds.max(), size = bounds.size();
      // The rect holds the left edge, the top edge and the size, relative to the pivot. A 100 by
      // 40 cell with a centred pivot gives (-50, 20, 100, 40); AddCell uses the edges to undo the
      // pivot.
      d.rect = engine::Rect(mn.x, mx.y, size.x, size.y);
      d.dirty = false;
    }
    // Runs for clean items too, since the tables were zeroed above and need every stored rect.
    ExpandLineSize(i, d.rect);
  }
  m_ScrollRectSizeChanged = false;

  m_LoopReady = false;
  if (!m_Loop || n == 0) return;
  const int32_t mpl = perLine();
  // Copies only line up if the list ends on a full line, so the items repeat until they do. With 4
  // items and 3 per line, 8 fails and 12 fits, giving 4 full lines. The search cannot fail, as m =
  // mpl always divides.
  if (mpl > 1 && n % mpl > 0) {
    int32_t padded = n;
    for (int32_t m = 2; m <= mpl; ++m)
      if ((m * n) % mpl == 0) {
        padded = m * n;
        break;
      }
    ResizeArray(padded, false);
    for (int32_t j = n; j < padded; ++j) ExpandLineSize(j, m_Datas[j % n].rect);
  }
  const int32_t length = m_LineCount;
  const float extent = CalculateCellOffsets()[axis()];
  // Items without extent along the axis give no basis for copies: the list stays as it is.
  if (!(extent > 0) || length == 0) return;
  const float view = scrollRectSize();
  // The lines form three equal thirds, and the middle one is home. If one run is shorter than the
  // view, each third holds several: extent 100 and view 250 give ceil(2.5) = 3 runs per third, 9
  // in all.
  int32_t copies = 3;
  if (extent < view) copies = 3 * static_cast<int32_t>(std::ceil(view / extent));
  ResizeArray(copies * m_CellCount, false);
  std::vector<Vector2>& lines = axisRects();
  // Only the table along the axis is repeated; the one across it is shared by all copies. The
  // copied offsets are provisional until CalculateContainerSize adds them up again.
  for (int32_t c = 1; c < copies; ++c)
    for (int32_t l = 0; l < length; ++l) lines[c * length + l] = lines[l];
  m_LoopReady = true;
}

void UITableView::ResizeArray(int32_t newSize, bool reset) {
  const int32_t mpl = perLine();
  m_CellCount = newSize;
  // Rounds up so a partly filled line counts: 7 items at 3 per line give (7 + 2) / 3 = 3 lines.
  // perLine() must be at least 1.
  m_LineCount = (newSize + mpl - 1) / mpl;
  const int32_t rows = m_Direction == Direction::Vertical ? m_LineCount : mpl;
  const int32_t cols = m_Direction == Direction::Vertical ? mpl : m_LineCount;
  // The tables only grow. Entries past the previous count are zeroed even without reset: they
  // may hold lines of an earlier, longer layout.
  auto resize = [reset](std::vector<Vector2>& table, int32_t& count, int32_t wanted) {
    if (static_cast<int32_t>(table.size()) < wanted) table.resize(static_cast<size_t>(wanted));
    const int32_t from = reset ? 0 : std::min(count, wanted);
    for (int32_t k = from; k < wanted; ++k) table[k] = Vector2::zero();
    count = wanted;
  };
  resize(m_RowRects, m_RowCount, rows);
  resize(m_ColRects, m_ColCount, cols);
}

void UITableView::ExpandLineSize(int32_t i, const engine::Rect& rect) {
  const int32_t mpl = perLine();
  // A row is as high as its highest cell and a column as wide as its widest. In a vertical table
  // with 3 per line, slot 7 enlarges row 2 and column 1.
  const int32_t line = i / mpl, k = i % mpl;
  Vector2& col = m_ColRects[m_Direction == Direction::Vertical ? k : line];
  Vector2& row = m_RowRects[m_Direction == Direction::Vertical ? line : k];
  col.y = std::max(col.y, rect.width);
  row.y = std::max(row.y, rect.height);
}

// Turns sizes into running offsets and returns the total without the trailing gap. Sizes 40 and 60
// with spacing 10 give offsets 0 and 50 and a total of 110. An empty table gives 0, not a negative
// gap.
Vector2 UITableView::CalculateCellOffsets() {
  float colSum = 0, rowSum = 0;
  for (int32_t c = 0; c < m_ColCount; ++c) {
    m_ColRects[c].x = colSum;
    colSum += m_ColRects[c].y + m_Spacing.x;
  }
  for (int32_t r = 0; r < m_RowCount; ++r) {
    m_RowRects[r].x = rowSum;
    rowSum += m_RowRects[r].y + m_Spacing.y;
  }
  return {colSum != 0 ? colSum - m_Spacing.x : 0.0f, rowSum != 0 ? rowSum - m_Spacing.y : 0.0f};
}

void UITableView::CalculateContainerSize() {
  struct {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
  } pad;
  if (m_Padding) pad = {m_Padding->left, m_Padding->right, m_Padding->top, m_Padding->bottom};
  Vector2 size = CalculateCellOffsets() +
                 Vector2(static_cast<float>(pad.left + pad.right), static_cast<float>(pad.top + pad.bottom));
  const float view = scrollRectSize();
  m_SnapOffset = Vector2::zero();
  if (m_SnapCellCenter && !m_Loop) {
    const bool vertical = m_Direction == Direction::Vertical;
    const float first = lineSize(0);
    const float last = lineSize(m_LineCount - 1);
    const float s = (view - first) * 0.5f - static_cast<float>(vertical ? pad.top : pad.left);
    m_SnapOffset[axis()] = s;
    if (m_LineCount > 0)
      size[axis()] += s + (view - last) * 0.5f - static_cast<float>(vertical ? pad.bottom : pad.right);
  }
  engine::RectTransform* container = m_Container.get();
  if (container) {
    Vector2 delta = container->sizeDelta();
    delta[axis()] = size[axis()];
    container->set_sizeDelta(delta);
  }
  m_StoredMaxScrollPosition = size[axis()] - view;

  // Alignment moves the content inside the view. Along the axis this applies only to a list that
  // is shorter than the view and does not loop; content 200 in a view of 300, centred, moves by
  // 50.
  m_LayoutOffset = Vector2::zero();
  const Vector2 own = viewRect() ? viewRect()->rect().size() : Vector2::zero();
  const float hf = HorizontalFactor(m_Alignment), vf = VerticalFactor(m_Alignment);
  if (m_Direction == Direction::Vertical) {
    if (!m_Loop && size.y < own.y) m_LayoutOffset.y = (own.y - size.y) * vf;
    m_LayoutOffset.x = (own.x - size.x) * hf;
  } else {
    if (!m_Loop && size.x < own.x) m_LayoutOffset.x = (own.x - size.x) * hf;
    m_LayoutOffset.y = (own.y - size.y) * vf;
  }

  if (m_Loop && m_LoopReady) {
    // The line count is a multiple of 3 once the loop is ready, so f is the first line of the
    // middle third. With thirds of 1000 and a view of 300, home is 1000 and the triggers are 700
    // and 2000.
    const int32_t f = m_LineCount / 3;
    const std::vector<Vector2>& lines = axisRects();
    m_LoopPosition = lines[f].x;
    m_LoopFirstJumpTrigger = m_LoopPosition - view;
    m_LoopLastJumpTrigger = lines[2 * f].x;
    float start = m_LoopPosition;
    if (m_SnapCellCenter) start -= (view - lines[f].y) * 0.5f;
    set_scrollPosition(start);
  }
  // Needed even after a position change above, because set_scrollPosition does nothing when the
  // value stays the same.
  CalculateActiveCells();
}

// ---- visible range ----

int32_t UITableView::GetLineIndexAtPosition(const std::vector<Vector2>& array, float position, int32_t lo,
                                            int32_t hi) const {
  // Finds the first line whose end is at or after the position, which needs ends in ascending
  // order. A position in a gap belongs to the line after it, and one past the end gives hi.
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (position <= array[mid].x + array[mid].y)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

int32_t UITableView::GetLineIndexAtPosition(float position) const {
  return GetLineIndexAtPosition(axisRects(), position, 0, m_LineCount > 0 ? m_LineCount - 1 : 0);
}

void UITableView::CalculateActiveCells() {
  const int32_t items = dataCount();
  if (items == 0 || m_LineCount == 0) return;
  const std::vector<Vector2>& lines = axisRects();
  const float view = scrollRectSize();
  // Line offsets start at 0 without padding or snap room, so both are taken off the scroll
  // position before the search.
  const float p = m_ScrollPosition - startPadding() - m_SnapOffset[axis()];
  const int32_t first = GetLineIndexAtPosition(p);
  int32_t last = m_LineCount - 1;
  for (int32_t line = first; line < m_LineCount - 1; ++line)
    if (lines[line + 1].x >= p + view) {
      last = line;
      break;
    }
  const int32_t mpl = perLine();
  const int32_t start = first * mpl;
  const int32_t end = std::min(mpl * (last + 1) - 1, m_CellCount - 1);
  // A range inside the current one changes nothing, so a few cells just out of view stay until a
  // new slot is needed. With 3 to 8 shown, 4 to 8 returns here.
  if (start >= m_ActiveCellsStartIndex && end <= m_ActiveCellsEndIndex) return;

  // Goes backwards because entries are removed from the list on the way.
  for (size_t k = m_ActiveCells.size(); k-- > 0;) {
    UITableViewCell* c = m_ActiveCells[k].get();
    if (!c) {
      m_ActiveCells.erase(m_ActiveCells.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    if (c->cellIndex < start || c->cellIndex > end) RecycleCell(c);
  }
  // Only slots outside the old range get a cell; the rest keep theirs. The modulo maps loop copies
  // to items: with 5 items, slot 12 shows item 2.
  for (int32_t s = start; s <= end; ++s)
    if (s < m_ActiveCellsStartIndex || s > m_ActiveCellsEndIndex) AddCell(s, s % items);
  m_ActiveCellsStartIndex = start;
  m_ActiveCellsEndIndex = end;
}

void UITableView::AddCell(int32_t slot, int32_t dataIndex) {
  UITableViewCell* cell = DequeueOrCreateCell(dataIndex);
  if (!cell) return;
  m_ActiveCells.emplace_back(cell);
  // Set before ApplyVisualState and the init callback, so both can tell which item and slot the
  // cell stands for.
  cell->dataIndex = dataIndex;
  cell->cellIndex = slot;
  cell->active = true;
  ApplyVisualState(cell, dataIndex, true);
  engine::Node* n = cell->node();
  if (m_Container.get()) n->SetParent(m_Container->node(), false);
  engine::Transform* tr = n->transform();
  tr->set_localScale({1, 1, 1});

  const int32_t mpl = perLine();
  const int32_t line = slot / mpl, k = slot % mpl;
  const bool vertical = m_Direction == Direction::Vertical;
  const Vector2 col = m_ColRects[vertical ? k : line];
  const Vector2 row = m_RowRects[vertical ? line : k];
  const engine::Rect& r = m_Datas[dataIndex].rect;
  const float h = HorizontalFactor(m_ChildAlignment), v = VerticalFactor(m_ChildAlignment);
  const float padLeft = m_Padding ? static_cast<float>(m_Padding->left) : 0.0f;
  const float padTop = m_Padding ? static_cast<float>(m_Padding->top) : 0.0f;
  // Subtracting r.x puts the left edge, not the pivot, at the wanted place. Column offset 0,
  // padding 10, column width 120, cell width 100, centred, with r.x -50: 0 + 10 + 10 + 50 = 70, so
  // the left edge is at 20. The y is negated because rows run downwards while y grows upwards.
  float x = col.x + padLeft + m_SnapOffset.x + m_LayoutOffset.x + (col.y - r.width) * h - r.x;
  float y = -(row.x + padTop + m_SnapOffset.y + m_LayoutOffset.y + r.y + (row.y - r.height) * v);
  // A cell stretched across its line keeps its own placement across it.
  if (auto* rt = dynamic_cast<engine::RectTransform*>(tr)) {
    if (vertical && rt->anchorMin().x != rt->anchorMax().x) x = tr->localPosition().x;
    if (!vertical && rt->anchorMin().y != rt->anchorMax().y) y = tr->localPosition().y;
  }
  tr->set_localPosition({x, y, 0});
  // Comes last, so the callback gets a cell that is already parented and placed.
  m_OnCellInit(this, cell, m_Datas[dataIndex].userData);
}

// ---- scroll position ----

void UITableView::set_scrollPosition(float value) {
  float v = std::max(value, 0.0f);
  v = std::min(v, m_StoredMaxScrollPosition);
  if (v == m_ScrollPosition) return;
  m_ScrollPosition = v;
  const float max = m_StoredMaxScrollPosition;
  // The scroll position grows from the start of the content, but a vertical normalized position is
  // 1 at the top. Position 175 of 700 gives 0.25 and is passed on as 0.75; OnPositionChanged does
  // the reverse. A maximum of 0 must not be divided by.
  const float ratio = max != 0 ? v / max : 0.0f;
  SetNormalizedPosition(m_Direction == Direction::Vertical ? 1 - ratio : ratio, axis());
}

void UITableView::OnPositionChanged(float val) {
  // A view resized after this frame's update (a script or a layout pass) would map the content
  // through the old maximum; the next update relays out and calls this again.
  if (scrollRectSize() != m_StoredScrollRectSize) return;
  const float max = m_StoredMaxScrollPosition;
  m_ScrollPosition = m_Direction == Direction::Vertical ? (1 - val) * max : val * max;
  if (m_Loop && m_LoopReady) {
    // Moves by whole thirds, so the same items stay in view. With home 1000 and triggers 700 and
    // 2000, position 690 becomes 1690 and 2010 becomes 1010. The velocity is saved and restored so
    // that a fling goes on.
    float jumpTo = -1;
    if (m_ScrollPosition < m_LoopFirstJumpTrigger)
      jumpTo = m_LoopPosition + m_ScrollPosition;
    else if (m_ScrollPosition > m_LoopLastJumpTrigger)
      jumpTo = m_LoopPosition + (m_ScrollPosition - m_LoopLastJumpTrigger);
    if (jumpTo >= 0) {
      const float keep = velocity();
      engine::RectTransform* c = content();
      const Vector2 before = c ? c->anchoredPosition() : Vector2::zero();
      set_scrollPosition(jumpTo);
      set_velocity(keep);
      // A drag in progress goes on from the copy it jumped to.
      if (c && m_Dragging) ShiftDragStart(c->anchoredPosition() - before);
    }
  }
  TryStartSnap();
  CalculateActiveCells();
  onValueChanged()(val);
}

float UITableView::CalculateScrollPosition(int32_t lineIndex) const {
  if (lineIndex < 0 || lineIndex >= axisCount()) return 0;
  const Vector2 line = axisRects()[lineIndex];
  if (!(m_Snapping && m_SnapCellCenter)) return line.x;
  // Gives the position that puts the line's centre in the middle of the view. Line offset 110,
  // size 100, snap offset 90, padding 10 and view 300 give 210 - 100 = 110.
  return line.x + m_SnapOffset[axis()] + startPadding() - (scrollRectSize() - line.y) * 0.5f;
}

void UITableView::TryStartSnap() {
  auto& tweens = tween::TweenManager::Instance();
  const tween::Key key(static_cast<const void*>(this));
  // A running tween of this table, a jump or an earlier snap, must finish first, as its own steps
  // also come through here. Positions at either end do not snap, nor does content still moving
  // faster than the threshold.
  if (tweens.IsTweening(key) || !m_Snapping || m_Dragging) return;
  if (!(0 < m_ScrollPosition && m_ScrollPosition < m_StoredMaxScrollPosition)) return;
  if (std::fabs(velocity()) > m_SnapVelocityThreshold) return;
  if (m_LineCount == 0) return;
  set_velocity(0);
  float p = m_ScrollPosition - startPadding();
  if (m_SnapCellCenter) p += scrollRectSize() * 0.5f - m_SnapOffset[axis()];
  int32_t line = GetLineIndexAtPosition(p);
  const Vector2 r = axisRects()[line];
  // Without centring, a line more than half scrolled past gives way to the next: for offset 100
  // and size 80 the limit is 140. With centring the search has already chosen the line under the
  // view's middle, so this only applies past the last line's end.
  if (p > r.x + r.y * (m_SnapCellCenter ? 1.0f : 0.5f)) ++line;
  // Past the last line the end of the content is the target.
  const float target = line < m_LineCount ? CalculateScrollPosition(line) : m_StoredMaxScrollPosition;
  // Already there (the last step of a finished snap lands here): no tween that would not move.
  if (std::fabs(target - m_ScrollPosition) < 1e-3f) return;
  auto* t =
      tweens.To<float>([this] { return m_ScrollPosition; }, [this](float v) { set_scrollPosition(v); }, target, 0.2f);
  // This key is what the check at the top finds, so the steps of this tween do not start another
  // snap.
  t->SetTarget(key);
}

}  // namespace Orvex
