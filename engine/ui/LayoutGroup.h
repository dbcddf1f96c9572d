#pragma once
// The layout elements and groups: LayoutUtility (what a rect asks for, from the layout elements on
// its node), LayoutElement (sizes set by hand), and the groups that place their children in a
// row (HorizontalLayoutGroup), a column (VerticalLayoutGroup) or a grid (GridLayoutGroup).
// Sizes along an axis: min (never less), preferred (what it would like), flexible (the share of
// what is left over it takes). A group is itself a layout element: its sizes are what its
// children need plus padding and spacing, so groups nest.
// Groups lay out in the canvas update's layout phase: sizes are gathered children first and
// children are placed parents first, horizontally and then vertically. A group asks for a rebuild
// only when something it depends on changed, so a frame where nothing changed lays out nothing.
#include <climits>
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class LayoutUtility {
 public:
  // The highest-priority value among the node's enabled layout elements (negative values do not
  // count); equal priorities take the largest value. A rect with no element asks for zero.
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);  // at least the min size
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  static float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
  static float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
  static float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
  static float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
  static float GetFlexibleWidth(const RectTransform& r) { return GetFlexibleSize(r, 0); }
  static float GetFlexibleHeight(const RectTransform& r) { return GetFlexibleSize(r, 1); }
};

// Overrides the sizes a rect reports (-1 leaves a size to the other elements), or takes the rect
// out of its parent group's layout altogether.
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
  ENGINE_OBJECT(LayoutElement, UIBehaviour, "engine.LayoutElement")

 public:
  LayoutElement() = default;

  bool ignoreLayout() const override { return m_IgnoreLayout; }
  void set_ignoreLayout(bool v) { Change(m_IgnoreLayout, v); }
  float minWidth() const override { return m_MinWidth; }
  void set_minWidth(float v) { Change(m_MinWidth, v); }
  float minHeight() const override { return m_MinHeight; }
  void set_minHeight(float v) { Change(m_MinHeight, v); }
  float preferredWidth() const override { return m_PreferredWidth; }
  void set_preferredWidth(float v) { Change(m_PreferredWidth, v); }
  float preferredHeight() const override { return m_PreferredHeight; }
  void set_preferredHeight(float v) { Change(m_PreferredHeight, v); }
  float flexibleWidth() const override { return m_FlexibleWidth; }
  void set_flexibleWidth(float v) { Change(m_FlexibleWidth, v); }
  float flexibleHeight() const override { return m_FlexibleHeight; }
  void set_flexibleHeight(float v) { Change(m_FlexibleHeight, v); }
  int layoutPriority() const override { return m_LayoutPriority; }
  void set_layoutPriority(int v) { Change(m_LayoutPriority, v); }

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}

  static void Describe(Descriptor<LayoutElement>& d);

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnTransformParentChanged() override { SetDirty(); }

 private:
  template <class V>
  void Change(V& field, V value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }
  void SetDirty();

  bool m_IgnoreLayout = false;
  float m_MinWidth = -1, m_MinHeight = -1;
  float m_PreferredWidth = -1, m_PreferredHeight = -1;
  float m_FlexibleWidth = -1, m_FlexibleHeight = -1;
  int m_LayoutPriority = 1;
};

// What the three groups share: padding, child alignment, the children it lays out, and its own
// sizes as a layout element.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
  ENGINE_OBJECT(LayoutGroup, UIBehaviour, "engine.LayoutGroup")

 public:
  LayoutGroup();

  const std::shared_ptr<RectOffset>& padding() const { return m_Padding; }
  void set_padding(std::shared_ptr<RectOffset> p);
  TextAnchor childAlignment() const { return m_ChildAlignment; }
  void set_childAlignment(TextAnchor a) { Change(m_ChildAlignment, a); }

  // ILayoutElement: the sizes the last input pass found.
  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return m_TotalMin.x; }
  float preferredWidth() const override { return m_TotalPreferred.x; }
  float flexibleWidth() const override { return m_TotalFlexible.x; }
  float minHeight() const override { return m_TotalMin.y; }
  float preferredHeight() const override { return m_TotalPreferred.y; }
  float flexibleHeight() const override { return m_TotalFlexible.y; }
  int layoutPriority() const override { return 0; }

  // The children this group places: active, with a rect, not ignoring layout; in sibling order.
  const std::vector<RectTransform*>& rectChildren() const { return m_RectChildren; }

  // Queues this group's layout for the next canvas update.
  void SetDirty();

  static void Describe(Descriptor<LayoutGroup>& d);

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;
  void OnTransformChildrenChanged() override { SetDirty(); }
  void OnDestroy() override;

  template <class V>
  void Change(V& field, V value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }

  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float GetTotalMinSize(int axis) const { return m_TotalMin[axis]; }
  float GetTotalPreferredSize(int axis) const { return m_TotalPreferred[axis]; }
  float GetTotalFlexibleSize(int axis) const { return m_TotalFlexible[axis]; }
  // Where a block of this size (without padding) starts along an axis, after padding and alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // 0 at the left (top), 0.5 centred, 1 at the right (bottom).
  float GetAlignmentOnAxis(int axis) const;
  // Anchors the child to the parent's top-left and places it (and sizes it, when a size is given)
  // at pos from that edge.
  static void SetChildAlongAxis(RectTransform& rect, int axis, float pos);
  static void SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size);
  Vector2 rectSize() const;
  void CollectRectChildren();

  std::shared_ptr<RectOffset> m_Padding;
  TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
  std::vector<RectTransform*> m_RectChildren;

 private:
  Vector2 m_TotalMin, m_TotalPreferred, m_TotalFlexible;
};

// A row or a column: children one after another along the main axis with spacing between, and
// across it each child sized or aligned in the group's inner size.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  ENGINE_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup, "engine.HorizontalOrVerticalLayoutGroup")

 public:
  HorizontalOrVerticalLayoutGroup() = default;

  float spacing() const { return m_Spacing; }
  void set_spacing(float v) { Change(m_Spacing, v); }
  bool childForceExpandWidth() const { return m_ChildForceExpandWidth; }
  void set_childForceExpandWidth(bool v) { Change(m_ChildForceExpandWidth, v); }
  bool childForceExpandHeight() const { return m_ChildForceExpandHeight; }
  void set_childForceExpandHeight(bool v) { Change(m_ChildForceExpandHeight, v); }
  bool childControlWidth() const { return m_ChildControlWidth; }
  void set_childControlWidth(bool v) { Change(m_ChildControlWidth, v); }
  bool childControlHeight() const { return m_ChildControlHeight; }
  void set_childControlHeight(bool v) { Change(m_ChildControlHeight, v); }
  bool reverseArrangement() const { return m_ReverseArrangement; }
  void set_reverseArrangement(bool v) { Change(m_ReverseArrangement, v); }

  static void Describe(Descriptor<HorizontalOrVerticalLayoutGroup>& d);

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

  float m_Spacing = 0;
  bool m_ChildForceExpandWidth = true;
  bool m_ChildForceExpandHeight = true;
  bool m_ChildControlWidth = true;
  bool m_ChildControlHeight = true;
  bool m_ReverseArrangement = false;

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_OBJECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup, "engine.HorizontalLayoutGroup")

 public:
  HorizontalLayoutGroup() = default;
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  static void Describe(Descriptor<HorizontalLayoutGroup>&);
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_OBJECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup, "engine.VerticalLayoutGroup")

 public:
  VerticalLayoutGroup() = default;
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  static void Describe(Descriptor<VerticalLayoutGroup>&);
};

// Cells of one size in rows and columns, filled from a start corner along a start axis; the
// column (or row) count follows the group's size unless a constraint fixes it.
class GridLayoutGroup : public LayoutGroup {
  ENGINE_OBJECT(GridLayoutGroup, LayoutGroup, "engine.GridLayoutGroup")

 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  GridLayoutGroup() = default;

  Corner startCorner() const { return m_StartCorner; }
  void set_startCorner(Corner v) { Change(m_StartCorner, v); }
  Axis startAxis() const { return m_StartAxis; }
  void set_startAxis(Axis v) { Change(m_StartAxis, v); }
  Vector2 cellSize() const { return m_CellSize; }
  void set_cellSize(Vector2 v) { Change(m_CellSize, v); }
  Vector2 spacing() const { return m_Spacing; }
  void set_spacing(Vector2 v) { Change(m_Spacing, v); }
  Constraint constraint() const { return m_Constraint; }
  void set_constraint(Constraint v) { Change(m_Constraint, v); }
  int constraintCount() const { return m_ConstraintCount; }
  // At least 1.
  void set_constraintCount(int v) { Change(m_ConstraintCount, v < 1 ? 1 : v); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  static void Describe(Descriptor<GridLayoutGroup>& d);

 private:
  void SetCellsAlongAxis(int axis);
  // Cells that fit along an axis in the group's inner size (at least 1).
  int FittingCells(int axis) const;

  Corner m_StartCorner = Corner::UpperLeft;
  Axis m_StartAxis = Axis::Horizontal;
  Vector2 m_CellSize{100, 100};
  Vector2 m_Spacing{0, 0};
  Constraint m_Constraint = Constraint::Flexible;
  int m_ConstraintCount = 2;
};

}  // namespace engine
