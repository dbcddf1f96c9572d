/*
 * Computes how much room rows, columns and grids need and places their children in the room they
 * get. Each rebuild first gathers the children and totals their sizes per axis, then reads those
 * totals back to hand out positions and sizes. The horizontal input step has to come first, since
 * it fills the child list that the other three steps share. Vertical steps follow once widths are
 * set, so heights may depend on them. Child sizes come from the active layout elements on each
 * child, through LayoutUtility.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/FastCast.h"

namespace engine {

namespace {

enum class SizeKind { Min, Preferred, Flexible };

float ElementSize(const ILayoutElement& e, SizeKind kind, int axis) {
  switch (kind) {
    case SizeKind::Min:
      return axis == 0 ? e.minWidth() : e.minHeight();
    case SizeKind::Preferred:
      return axis == 0 ? e.preferredWidth() : e.preferredHeight();
    case SizeKind::Flexible:
      return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
  }
  return 0;
}

// Picks one value among the node's active layout elements: the highest priority wins, and equal
// priorities give the larger value. Negative values are dropped before priorities are compared, so
// an element at priority 1 reporting -1 does not hide one at priority 0 reporting 40. The result
// is 0 when nothing reports a size.
float LayoutProperty(const RectTransform& rect, SizeKind kind, int axis) {
  const Node* n = rect.node();
  if (!n) return 0;
  float value = 0;
  int priority = INT_MIN;
  for (const auto& c : n->components()) {
    auto* e = FastCast<ILayoutElement>(c.get());
    if (!e) continue;
    if (auto* b = FastCast<Behaviour>(c.get()); b && !b->isActiveAndEnabled()) continue;
    const float v = ElementSize(*e, kind, axis);
    if (v < 0) continue;  // this element leaves the size to the others
    const int p = e->layoutPriority();
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority && v > value) {
      value = v;
    }
  }
  return value;
}

// One active ignorer that says yes is enough to leave the node out; a disabled one has no say.
bool IgnoresLayout(const Node& n) {
  for (const auto& c : n.components())
    if (auto* i = FastCast<ILayoutIgnorer>(c.get()))
      if (auto* b = FastCast<Behaviour>(c.get()); (!b || b->isActiveAndEnabled()) && i->ignoreLayout()) return true;
  return false;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return LayoutProperty(rect, SizeKind::Min, axis);
}

// Never below the minimum: min 50 with preferred 30 gives 50. The interpolation in
// SetChildrenAlongAxis counts on this order.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  return std::max(LayoutProperty(rect, SizeKind::Min, axis), LayoutProperty(rect, SizeKind::Preferred, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return LayoutProperty(rect, SizeKind::Flexible, axis);
}

// ---- LayoutElement

void LayoutElement::Describe(Descriptor<LayoutElement>& d) {
  d.Field("ignoreLayout", &LayoutElement::m_IgnoreLayout)
      .Field("minWidth", &LayoutElement::m_MinWidth)
      .Field("minHeight", &LayoutElement::m_MinHeight)
      .Field("preferredWidth", &LayoutElement::m_PreferredWidth)
      .Field("preferredHeight", &LayoutElement::m_PreferredHeight)
      .Field("flexibleWidth", &LayoutElement::m_FlexibleWidth)
      .Field("flexibleHeight", &LayoutElement::m_FlexibleHeight)
      .Field("layoutPriority", &LayoutElement::m_LayoutPriority);
}

void LayoutElement::SetDirty() {
  if (!isActiveAndEnabled()) {
    // A disabled element still changes what its parent group sees.
    if (Node* n = node(); n && n->parent())
      if (auto* prt = FastCast<RectTransform>(n->parent()->transform())) LayoutRebuilder::MarkLayoutForRebuild(prt);
    return;
  }
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// ---- LayoutGroup

void LayoutGroup::Describe(Descriptor<LayoutGroup>& d) {
  d.Require<RectTransform>()
      .Field("padding", &LayoutGroup::m_Padding)
      .Field("childAlignment", &LayoutGroup::m_ChildAlignment);
}

LayoutGroup::LayoutGroup() : m_Padding(std::make_shared<RectOffset>()) {}

void LayoutGroup::set_padding(std::shared_ptr<RectOffset> p) {
  // Null is replaced by a new RectOffset, because the layout methods read m_Padding without
  // checking it.
  m_Padding = p ? std::move(p) : std::make_shared<RectOffset>();
  SetDirty();
}

void LayoutGroup::SetDirty() {
  if (!isActiveAndEnabled()) return;
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnDisable() {
  // The parent's layout loses this group's sizes.
  if (Node* n = node(); n && n->parent())
    if (auto* prt = FastCast<RectTransform>(n->parent()->transform())) LayoutRebuilder::MarkLayoutForRebuild(prt);
}

// The list holds plain pointers that do not keep the children alive, so it is not carried past
// destruction.
void LayoutGroup::OnDestroy() { m_RectChildren.clear(); }

void LayoutGroup::OnRectTransformDimensionsChange() {
  // While the layout pass runs, sizes it sets itself come back here; they need no second pass.
  if (CanvasUpdateRegistry::IsRebuildingLayout()) return;
  SetDirty();
}

// Rebuilds the list in sibling order, leaving out inactive children, those without a RectTransform
// and those that ignore layout. It runs in the horizontal input step, so a child that changes
// later is noticed at the next one.
void LayoutGroup::CollectRectChildren() {
  m_RectChildren.clear();
  const Node* n = node();
  if (!n) return;
  for (const auto& child : n->children()) {
    if (!child->activeInHierarchy()) continue;
    auto* rt = FastCast<RectTransform>(child->transform());
    if (!rt || IgnoresLayout(*child)) continue;
    m_RectChildren.push_back(rt);
  }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectRectChildren(); }

Vector2 LayoutGroup::rectSize() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  const Rect r = rt->rect();
  return {r.width, r.height};
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  m_TotalMin[axis] = totalMin;
  m_TotalPreferred[axis] = totalPreferred;
  m_TotalFlexible[axis] = totalFlexible;
}

// The alignment value counts through a 3x3 grid row by row, and the result is a fraction from the
// left or top edge. Value 5 is column 2, row 1: 1.0 horizontally (right) and 0.5 vertically
// (middle).
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(m_ChildAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Expects the content size without padding and adds the padding itself. With width 200, padding 10
// left and 20 right, content 100 and centre alignment, the surplus is 70 and the start is 10 + 35
// = 45. Content too large makes the surplus negative, so centred content spills over both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float padding = static_cast<float>(axis == 0 ? m_Padding->horizontal() : m_Padding->vertical());
  const float requiredSpace = requiredSpaceWithoutPadding + padding;
  const float surplus = rectSize()[axis] - requiredSpace;
  return static_cast<float>(axis == 0 ? m_Padding->left : m_Padding->top) + surplus * GetAlignmentOnAxis(axis);
}

// Moves the child on one axis and keeps its size, for groups that do not control that size.
void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos) {
  // Top-left anchoring: x grows rightwards from the left edge, y downwards from the top edge.
  Vector2 anchorMin = rect.anchorMin(), anchorMax = rect.anchorMax();
  anchorMin[axis] = axis == 0 ? 0.0f : 1.0f;
  anchorMax[axis] = anchorMin[axis];
  rect.set_anchorMin(anchorMin);
  rect.set_anchorMax(anchorMax);
  const Vector2 size = rect.sizeDelta();
  Vector2 anchored = rect.anchoredPosition();
  // The anchored position refers to the pivot, so the pivot's share of the size is added. For pos
  // 20, size 100 and pivot 0.5, x becomes 70 and y becomes -70, as y counts upwards.
  anchored[axis] = axis == 0 ? pos + size[axis] * rect.pivot()[axis] : -pos - size[axis] * (1.0f - rect.pivot()[axis]);
  rect.set_anchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size) {
  rect.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// ---- HorizontalOrVerticalLayoutGroup

void HorizontalOrVerticalLayoutGroup::Describe(Descriptor<HorizontalOrVerticalLayoutGroup>& d) {
  d.Field("spacing", &HorizontalOrVerticalLayoutGroup::m_Spacing)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandHeight)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::m_ChildControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::m_ChildControlHeight)
      .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::m_ReverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // An uncontrolled child has equal min and preferred sizes, so interpolating between them gives
  // its current size back.
  if (!controlSize) {
    min = preferred = child.sizeDelta()[axis];
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Raises the weight to at least 1 so the child takes part in sharing spare room; a larger weight
  // such as 3 stays. For an uncontrolled child only its cell grows, not its rect.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Totals the children for one axis, padding included, and stores the result for the parent's
// layout and for SetChildrenAlongAxis. Axis 0 of a vertical group and axis 1 of a horizontal one
// are the cross axes.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = static_cast<float>(axis == 0 ? m_Padding->horizontal() : m_Padding->vertical());
  const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
  const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // Across the main axis the group is as large as its largest child; along it, their sum.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  for (const RectTransform* child : m_RectChildren) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + m_Spacing;
      totalPreferred += preferred + m_Spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a spacing after each child, so the last one comes off. Minimums 30 and 50 with
  // spacing 10 and padding 20 add up to 120, then 110. An empty group has added none and keeps
  // just its padding.
  if (!alongOtherAxis && !m_RectChildren.empty()) {
    totalMin -= m_Spacing;
    totalPreferred -= m_Spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Places the children on one axis from the stored totals, so CalcAlongAxis must have run for that
// axis first.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = rectSize()[axis];
  const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
  const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
  const float alignmentOnAxis = GetAlignmentOnAxis(axis);
  // True when this axis is not the one the children are lined up on: for a vertical group on axis
  // 0, or a horizontal group on axis 1.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const std::size_t count = m_RectChildren.size();
  // Reversal only changes the order in which children are visited; padding and alignment stay as
  // they are. With three children, index 0 gives the last one.
  auto childAt = [&](std::size_t i) -> RectTransform& {
    return *m_RectChildren[m_ReverseArrangement ? count - 1 - i : i];
  };
  if (alongOtherAxis) {
    const float innerSize = size - static_cast<float>(axis == 0 ? m_Padding->horizontal() : m_Padding->vertical());
    for (std::size_t i = 0; i < count; ++i) {
      RectTransform& child = childAt(i);
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      // A flexible child fills the inner size, another stops at its preferred size, and neither
      // goes below its minimum. With inner size 100, min 20 and preferred 60, the result is 100 if
      // flexible and 60 if not. The upper bound includes min because std::clamp requires the low
      // bound not to exceed the high one.
      const float required = std::clamp(innerSize, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
      const float startOffset = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(child, axis, startOffset, required);
      } else {
        // The child keeps its own size and is aligned inside its cell: a child of 60 in a cell of
        // 100, centred, moves by 20.
        const float offsetInCell = (required - child.sizeDelta()[axis]) * alignmentOnAxis;
        SetChildAlongAxis(child, axis, startOffset + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? m_Padding->left : m_Padding->top);
  float itemFlexibleMultiplier = 0;
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    // Without flexible children the whole block is aligned in the spare room; padding is
    // subtracted because GetStartOffset adds it again. Otherwise the surplus is divided by weight:
    // 60 spare over a total weight of 3 gives 20 per unit, so a child of weight 2 gains 40.
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                     static_cast<float>(axis == 0 ? m_Padding->horizontal() : m_Padding->vertical()));
    else
      itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  // Between the min and preferred totals every child gets the same share of its own range.
  float minMaxLerp = 0;
  // Equal totals would divide by zero; the factor then stays 0 and children take their minimum,
  // which equals their preferred size. With totals 100 and 200 and a size of 150 the factor is
  // 0.5, so a child ranging from 20 to 60 gets 40. Below the minimum total the factor is held at 0
  // and the children overflow the group.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp =
        std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.0f, 1.0f);
  for (std::size_t i = 0; i < count; ++i) {
    RectTransform& child = childAt(i);
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    const float childSize = Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - child.sizeDelta()[axis]) * alignmentOnAxis;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    // Advances by the cell, not by the child's rect, so an uncontrolled child smaller than its
    // cell does not pull the next one closer.
    pos += childSize + m_Spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // The base call collects the children that CalcAlongAxis then reads, so it has to come first.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// ---- GridLayoutGroup

void GridLayoutGroup::Describe(Descriptor<GridLayoutGroup>& d) {
  d.Field("startCorner", &GridLayoutGroup::m_StartCorner)
      .Field("startAxis", &GridLayoutGroup::m_StartAxis)
      .Field("cellSize", &GridLayoutGroup::m_CellSize)
      .Field("spacing", &GridLayoutGroup::m_Spacing)
      .Field("constraint", &GridLayoutGroup::m_Constraint)
      .Property("constraintCount", &GridLayoutGroup::constraintCount, &GridLayoutGroup::set_constraintCount);
}

namespace {
// Divides rounding up, so 7 cells in lines of 3 need 3 lines. A divisor of zero or less returns n,
// as if each line held one cell.
int CeilDiv(int n, int d) { return d <= 0 ? n : (n + d - 1) / d; }
}  // namespace

// Counts the cells that fit on one axis of the current rect. N cells have N - 1 gaps, so one
// spacing is added to the room before dividing by cell plus spacing: a width of 320 with cells of
// 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from being rounded down to
// one cell fewer.
int GridLayoutGroup::FittingCells(int axis) const {
  const float step = m_CellSize[axis] + m_Spacing[axis];
  if (step <= 0) return INT_MAX;
  const float padding = static_cast<float>(axis == 0 ? m_Padding->horizontal() : m_Padding->vertical());
  const float fit = std::floor((rectSize()[axis] - padding + m_Spacing[axis] + 0.001f) / step);
  // Written as a negation so that NaN also ends up here. At least one cell is reported even when
  // the rect is too small, because callers divide by the result.
  if (!(fit >= 1)) return 1;
  // Compared as a float first, since converting a value outside the range of int is undefined.
  return fit >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(fit);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(m_RectChildren.size());
  int minColumns, preferredColumns;
  if (m_Constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = m_ConstraintCount;
  } else if (m_Constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(n, m_ConstraintCount);
  } else {
    // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
    // have a root of about 3.16, so 4 columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  const float pad = static_cast<float>(m_Padding->horizontal());
  const float step = m_CellSize.x + m_Spacing.x;
  // Each column brings a spacing and the last one is taken off: 3 columns of 100 with spacing 10
  // need 320 plus padding. The flexible total is -1, a negative value of the kind LayoutProperty
  // passes over.
  SetLayoutInputForAxis(pad + step * static_cast<float>(minColumns) - m_Spacing.x,
                        pad + step * static_cast<float>(preferredColumns) - m_Spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(m_RectChildren.size());
  int minRows;
  // Without a constraint the row count follows from how many columns fit the rect's width, which
  // the horizontal pass has set by now. Seven children in 3 columns need 3 rows.
  if (m_Constraint == Constraint::FixedColumnCount)
    minRows = CeilDiv(n, m_ConstraintCount);
  else if (m_Constraint == Constraint::FixedRowCount)
    minRows = m_ConstraintCount;
  else
    minRows = CeilDiv(n, FittingCells(0));
  const float space = static_cast<float>(m_Padding->vertical()) +
                      (m_CellSize.y + m_Spacing.y) * static_cast<float>(minRows) - m_Spacing.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

// Positions wait for the vertical pass because the row count and the vertical start offset both
// read the group's height, which may still change after the horizontal pass.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const int n = static_cast<int>(m_RectChildren.size());
  if (axis == 0) {
    // Sizes first, from the top-left; the vertical pass places every cell on both axes.
    for (RectTransform* child : m_RectChildren) {
      child->set_anchorMin({0, 1});
      child->set_anchorMax({0, 1});
      child->set_sizeDelta(m_CellSize);
    }
    return;
  }
  // With no children the clamps below would get an upper bound of 0 under a lower bound of 1,
  // which std::clamp does not allow.
  if (n == 0) return;
  int cellsX = 1, cellsY = 1;
  if (m_Constraint == Constraint::FixedColumnCount) {
    cellsX = m_ConstraintCount;
    if (n > cellsX) cellsY = CeilDiv(n, cellsX);
  } else if (m_Constraint == Constraint::FixedRowCount) {
    cellsY = m_ConstraintCount;
    if (n > cellsY) cellsX = CeilDiv(n, cellsY);
  } else {
    cellsX = FittingCells(0);
    cellsY = FittingCells(1);
  }
  // The corner value holds two choices: an odd value starts at the right, and 2 or 3 starts at the
  // bottom. Value 3 is therefore the bottom right.
  const int cornerX = static_cast<int>(m_StartCorner) % 2;
  const int cornerY = static_cast<int>(m_StartCorner) / 2;
  // perMainAxis is how many cells are filled before moving to the next line. The actual counts
  // cover just the cells in use, so alignment works on the occupied block: 5 children in a 3 by 4
  // grid filled by rows occupy 3 by 2.
  int perMainAxis, actualX, actualY;
  if (m_StartAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
  }
  const Vector2 required{static_cast<float>(actualX) * m_CellSize.x + static_cast<float>(actualX - 1) * m_Spacing.x,
                         static_cast<float>(actualY) * m_CellSize.y + static_cast<float>(actualY - 1) * m_Spacing.y};
  const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int x, y;
    // With 3 cells per line, child 5 lands at x 2, y 1 when rows are filled first, and at x 1, y 2
    // when columns are.
    if (m_StartAxis == Axis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors the index inside the occupied block, so with 3 columns index 0 becomes 2 and an
    // incomplete row leaves its gap on the left.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform& child = *m_RectChildren[static_cast<std::size_t>(i)];
    SetChildAlongAxis(child, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(x), m_CellSize.x);
    SetChildAlongAxis(child, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(y), m_CellSize.y);
  }
}

}  // namespace engine
