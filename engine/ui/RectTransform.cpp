/*
 * Turns the stored anchors, pivot, size delta and anchored position into a rect and a local
 * position, and keeps both in step with the parent. A setter stores its value, drops the kept
 * rects if the size or pivot may differ, then calls Recalculate, which writes the local position,
 * notifies the node and descends into the children. Writes from outside come back through
 * OnTransformChanged, which solves for the anchored position instead. Kept rects are valid only
 * while their epoch equals the shared one, so invalidation must come before recalculation.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Node.h"
#include "engine/core/ScratchStack.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/RectAlgebra.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Starts at 1 because an object's own epoch of 0 means its rect was dropped; the two must not
// match.
std::uint64_t RectTransform::s_RectEpoch = 1;

RectTransform::RectTransform() { ++s_RectEpoch; }

RectTransform* UIBehaviour::rectTransform() const { return FastCast<RectTransform>(transform()); }

void RectTransform::Describe(Descriptor<RectTransform>& d) {
  // The anchored position comes last: it is what the local position is derived from.
  d.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::set_pivot)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta)
      .Property("anchoredPosition3D", &RectTransform::anchoredPosition3D, &RectTransform::set_anchoredPosition3D);
}

Rect RectTransform::ParentRect() const {
  if (auto* p = FastCast<const RectTransform>(parent())) return p->rect();
  return {};
}

// For a parent rect from x = -100 with width 200, anchors 0 and 1 and pivot 0.5, the reference is
// -100 + 200 * 0.5 = 0.
Vector2 RectTransform::AnchorReference() const {
  return RectAlgebra::AnchorReference(ParentRect(), m_AnchorMin, m_AnchorMax, m_Pivot);
}

Rect RectTransform::ComputeRect() const {
  return RectAlgebra::LocalRect(RectAlgebra::Size(ParentRect(), m_AnchorMin, m_AnchorMax, m_SizeDelta), m_Pivot);
}

// Working out a rect reads the parent's rect first, so one miss fills the kept rects up the chain
// of rect parents that are on nodes.
Rect RectTransform::rect() const {
  if (m_RectEpoch == s_RectEpoch) return m_Rect;
  const Rect r = ComputeRect();
  // A rect off its node hears no hierarchy changes: it is worked out on every read.
  if (node()) {
    m_Rect = r;
    m_RectEpoch = s_RectEpoch;
  }
  return r;
}

void RectTransform::InvalidateRect() {
  // An already dropped rect ends the walk. A child can only have kept its rect by reading this
  // one, which would have made this one current again.
  if (m_RectEpoch != s_RectEpoch) return;
  m_RectEpoch = 0;
  Node* n = node();
  if (!n) return;
  for (int i = 0; i < n->childCount(); ++i)
    if (Node* child = n->GetChild(i))
      if (auto* rt = FastCast<RectTransform>(child->transform())) rt->InvalidateRect();
}

void RectTransform::set_anchorMin(Vector2 v) {
  if (v.ExactlyEquals(m_AnchorMin)) return;
  m_AnchorMin = v;
  InvalidateRect();
  Recalculate();
}

void RectTransform::set_anchorMax(Vector2 v) {
  if (v.ExactlyEquals(m_AnchorMax)) return;
  m_AnchorMax = v;
  InvalidateRect();
  Recalculate();
}

void RectTransform::set_pivot(Vector2 v) {
  if (v.ExactlyEquals(m_Pivot)) return;
  m_Pivot = v;
  InvalidateRect();
  Recalculate();
}

void RectTransform::set_sizeDelta(Vector2 v) {
  if (v.ExactlyEquals(m_SizeDelta)) return;
  m_SizeDelta = v;
  InvalidateRect();
  Recalculate();
}

void RectTransform::set_anchoredPosition(Vector2 v) { set_anchoredPosition3D({v.x, v.y, m_AnchoredPosition.z}); }

// The rect does not depend on the anchored position, so nothing is invalidated here; only the
// local position has to follow.
void RectTransform::set_anchoredPosition3D(Vector3 v) {
  if (v.x == m_AnchoredPosition.x && v.y == m_AnchoredPosition.y && v.z == m_AnchoredPosition.z) return;
  m_AnchoredPosition = v;
  Recalculate();
}

Vector2 RectTransform::offsetMin() const { return RectAlgebra::OffsetMin(anchoredPosition(), m_SizeDelta, m_Pivot); }
Vector2 RectTransform::offsetMax() const { return RectAlgebra::OffsetMax(anchoredPosition(), m_SizeDelta, m_Pivot); }

void RectTransform::set_offsetMin(Vector2 v) {
  Vector2 ap = anchoredPosition();
  // Updates m_SizeDelta in place and ap as a copy, since the stored position also carries a z that
  // must survive.
  RectAlgebra::ApplyOffsetMin(v, m_Pivot, ap, m_SizeDelta);
  m_AnchoredPosition.x = ap.x;
  m_AnchoredPosition.y = ap.y;
  InvalidateRect();
  Recalculate();
}

void RectTransform::set_offsetMax(Vector2 v) {
  Vector2 ap = anchoredPosition();
  RectAlgebra::ApplyOffsetMax(v, m_Pivot, ap, m_SizeDelta);
  m_AnchoredPosition.x = ap.x;
  m_AnchoredPosition.y = ap.y;
  InvalidateRect();
  Recalculate();
}

void RectTransform::GetLocalCorners(Vector3* corners) const {
  const Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0.0f};
  corners[1] = {r.xMin(), r.yMax(), 0.0f};
  corners[2] = {r.xMax(), r.yMax(), 0.0f};
  corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

// Fills the caller's array with local corners, then transforms them in place; the pointer must
// have room for four.
void RectTransform::GetWorldCorners(Vector3* corners) const {
  GetLocalCorners(corners);
  const Matrix4x4 m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const { GetLocalCorners(corners.data()); }
void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const { GetWorldCorners(corners.data()); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Rect parent = ParentRect();
  const float parentSize = i == 0 ? parent.width : parent.height;
  Vector2 s = m_SizeDelta;
  // With a parent width of 200, anchors 0 and 1 and a wanted size of 150, the size delta becomes
  // 150 - 200 = -50.
  s[i] = size - parentSize * (m_AnchorMax[i] - m_AnchorMin[i]);
  set_sizeDelta(s);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  // Both anchors meet on the edge, so the parent's size drops out and the size delta is the size
  // itself. The fields are written directly so that listeners hear one change, not one for each
  // setter.
  m_AnchorMin[i] = anchor;
  m_AnchorMax[i] = anchor;
  m_SizeDelta[i] = size;
  // For the right edge with inset 10, size 100 and pivot 0.5 this gives -10 - 50 = -60: the pivot
  // lies 60 inside the edge and the rect ends 10 inside it.
  m_AnchoredPosition[i] = end ? -inset - size * (1.0f - m_Pivot[i]) : inset + size * m_Pivot[i];
  InvalidateRect();
  Recalculate();
}

void RectTransform::Recalculate() {
  // Off a node, setters only store their values; HandleBecameLive applies them later.
  if (!node()) return;
  const Vector2 ref = AnchorReference();
  const Vector3 local{ref.x + m_AnchoredPosition.x, ref.y + m_AnchoredPosition.y, m_AnchoredPosition.z};
  const Vector3 current = localPosition();
  if (current.x != local.x || current.y != local.y || current.z != local.z) {
    // The flag makes OnTransformChanged ignore this write, which would otherwise derive the
    // anchored position back from its own result.
    m_Writing = true;
    set_localPosition(local);
    m_Writing = false;
  }
  const Rect now = rect();
  // Children depend on this rect and not on where it sits, so a pure move stops here. The new rect
  // is stored before notifying, so a handler that calls back in compares against the current
  // value.
  if (now == m_LastRect) return;
  m_LastRect = now;
  NotifyDimensionsChanged();
  // Children are placed in this rect, so each of them moves or resizes with it.
  Node* n = node();
  // The node is fetched again because the handlers just called may have changed it.
  if (!n) return;
  for (int i = 0; i < n->childCount(); ++i)
    if (Node* child = n->GetChild(i))
      if (auto* rt = FastCast<RectTransform>(child->transform())) rt->Recalculate();
}

void RectTransform::NotifyDimensionsChanged() {
  Node* n = node();
  if (!n) return;
  // A handler may add or remove components; walk a snapshot.
  ScratchStack<std::shared_ptr<Component>>::Lease lease(ScratchStack<std::shared_ptr<Component>>::Shared());
  std::vector<std::shared_ptr<Component>>& components = lease.items();
  components.assign(n->components().begin(), n->components().end());
  for (const auto& c : components)
    if (auto* ui = dynamic_cast<UIBehaviour*>(c.get()); ui && ui->isActiveAndEnabled())
      ui->OnRectTransformDimensionsChange();
}

void RectTransform::OnTransformChanged() {
  if (m_Writing) return;
  // Someone wrote the local position (or rotation, scale): keep the anchored position in step.
  const Vector2 ref = AnchorReference();
  const Vector3 lp = localPosition();
  // When the sum already matches, the stored value is kept, as subtracting the reference again
  // could change it by a rounding error.
  if (lp.x == ref.x + m_AnchoredPosition.x && lp.y == ref.y + m_AnchoredPosition.y && lp.z == m_AnchoredPosition.z)
    return;
  m_AnchoredPosition = {lp.x - ref.x, lp.y - ref.y, lp.z};
}

void RectTransform::OnTransformParentChanged() {
  InvalidateRect();
  Recalculate();
}

void RectTransform::HandleBecameLive() {
  Transform::HandleBecameLive();
  InvalidateRect();
  Recalculate();
}

}  // namespace engine
