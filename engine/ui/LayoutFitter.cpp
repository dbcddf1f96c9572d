/*
 * Resizes a node's own rect in the layout phase, either to the size its layout elements report or
 * to a width-to-height ratio taken from its other side or its parent. The setters only store a
 * changed value and queue a rebuild. The rebuild later calls SetLayoutHorizontal and then
 * SetLayoutVertical, and the new size is written there. A size change arriving from outside the
 * layout pass queues another rebuild.
 */
#include "engine/ui/LayoutFitter.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Keeps the ratio above zero, because SetLayoutVertical and FitToParent divide by it; a ratio set
// to 0 becomes 0.001.
constexpr float kMinAspectRatio = 0.001f;

// Gives a zero size when there is no parent or the parent has no RectTransform; FitToParent then
// ends with a zero sizeDelta.
Vector2 ParentSize(const RectTransform& rt) {
  const Node* p = rt.node() ? rt.node()->parent() : nullptr;
  const auto* prt = p ? dynamic_cast<const RectTransform*>(p->transform()) : nullptr;
  if (!prt) return {};
  const Rect r = prt->rect();
  return {r.width, r.height};
}
}  // namespace

// ---- ContentSizeFitter

void ContentSizeFitter::Describe(Descriptor<ContentSizeFitter>& d) {
  d.Require<RectTransform>()
      .Field("horizontalFit", &ContentSizeFitter::m_HorizontalFit)
      .Field("verticalFit", &ContentSizeFitter::m_VerticalFit);
}

void ContentSizeFitter::set_horizontalFit(FitMode v) {
  if (m_HorizontalFit == v) return;
  m_HorizontalFit = v;
  SetDirty();
}

void ContentSizeFitter::set_verticalFit(FitMode v) {
  if (m_VerticalFit == v) return;
  m_VerticalFit = v;
  SetDirty();
}

void ContentSizeFitter::SetDirty() {
  if (isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::OnRectTransformDimensionsChange() {
  // Its own writes during the layout pass come back here; they need no further pass.
  if (!CanvasUpdateRegistry::IsRebuildingLayout()) SetDirty();
}

// Reads sizes that the input step of the same axis has just computed, so the vertical call already
// works with the width set by the horizontal one. An unconstrained axis is left untouched.
void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
  if (fit == FitMode::Unconstrained) return;
  const float size =
      fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

// ---- AspectRatioFitter

void AspectRatioFitter::Describe(Descriptor<AspectRatioFitter>& d) {
  d.Require<RectTransform>()
      .Field("aspectMode", &AspectRatioFitter::m_AspectMode)
      .Property("aspectRatio", &AspectRatioFitter::aspectRatio, &AspectRatioFitter::set_aspectRatio);
}

void AspectRatioFitter::set_aspectMode(AspectMode v) {
  if (m_AspectMode == v) return;
  m_AspectMode = v;
  SetDirty();
}

void AspectRatioFitter::set_aspectRatio(float v) {
  const float clamped = v > kMinAspectRatio ? v : kMinAspectRatio;  // NaN lands on the limit too
  if (m_AspectRatio == clamped) return;
  m_AspectRatio = clamped;
  SetDirty();
}

void AspectRatioFitter::SetDirty() {
  if (isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void AspectRatioFitter::OnRectTransformDimensionsChange() {
  if (!CanvasUpdateRegistry::IsRebuildingLayout()) SetDirty();
}

// Runs before the vertical steps, so the height read here is the one the rect held when they had
// not yet run. A height of 100 at ratio 1.5 gives a width of 150.
void AspectRatioFitter::SetLayoutHorizontal() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  if (m_AspectMode == AspectMode::HeightControlsWidth)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt->rect().height * m_AspectRatio);
  else if (m_AspectMode == AspectMode::FitInParent || m_AspectMode == AspectMode::EnvelopeParent)
    FitToParent();
}

void AspectRatioFitter::SetLayoutVertical() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  if (m_AspectMode == AspectMode::WidthControlsHeight)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->rect().width / m_AspectRatio);
  else if (m_AspectMode == AspectMode::FitInParent || m_AspectMode == AspectMode::EnvelopeParent)
    FitToParent();  // again: a parent group may have set the parent's height since the first pass
}

void AspectRatioFitter::FitToParent() {
  RectTransform* rt = rectTransform();
  const Vector2 parent = ParentSize(*rt);
  // Stretched over the parent, then shrunk (fit) or grown (envelope) along one axis to the ratio.
  Vector2 size = parent;
  // With a 200x100 parent and ratio 1, the parent is wider (100 < 200). Fit then narrows x to 100,
  // giving 100x100, while envelope raises y to 200, giving 200x200.
  const bool parentWider = parent.y * m_AspectRatio < parent.x;
  if (parentWider == (m_AspectMode == AspectMode::FitInParent))
    size.x = parent.y * m_AspectRatio;
  else
    size.y = parent.x / m_AspectRatio;
  // With the anchors stretched over the parent, sizeDelta is the difference from the parent's
  // size: (-100, 0) for the fit above and (0, 100) for the envelope.
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  rt->set_anchoredPosition({0, 0});
  rt->set_sizeDelta(size - parent);
}

}  // namespace engine
