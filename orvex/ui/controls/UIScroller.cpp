/*
 * Scrolls a content rectangle along one axis inside this component's rectangle, by drag, wheel,
 * inertia and elastic return. OnDrag, OnScroll and LateUpdate work out a wanted anchored position,
 * correct it with CalculateOffset where the movement type asks for it, and write it through
 * SetContentAnchoredPosition. CalculateOffset reads cached bounds, so UpdateBounds has to run
 * first. While a drag moves the content, LateUpdate measures its speed, which carries the content
 * on after release. LateUpdate also compares position and bounds with the snapshot taken by
 * UpdatePrevData and reports a difference through OnPositionChanged.
 */
#include "orvex/ui/controls/UIScroller.h"

#include <cmath>
#include <limits>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace Orvex {

using engine::Bounds;
using engine::PointerEventData;
using engine::Vector2;
using engine::Vector3;

namespace {
bool IsPrimary(const PointerEventData& e) { return e.button == PointerEventData::InputButton::Left; }
}  // namespace

// The registry is handed this object's pointer, so the registration must end with the object.
UIScroller::~UIScroller() { engine::CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this); }

void UIScroller::Awake() { m_RectTransform = rectTransform(); }

void UIScroller::OnEnable() { engine::CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this); }

void UIScroller::OnDisable() {
  engine::CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
  // After re-enabling, the layout counts as not built until Rebuild runs again, so
  // EnsureLayoutHasRebuilt will force an update if something needs the bounds sooner.
  m_HasRebuiltLayout = false;
  m_Velocity = Vector2::zero();
  if (m_RectTransform) engine::LayoutRebuilder::MarkLayoutForRebuild(m_RectTransform);
}

// Live content is part of being active; the drag and wheel handlers rely on this check before they
// dereference m_Content.
bool UIScroller::IsActive() const {
  return isActiveAndEnabled() && node() && node()->activeInHierarchy() && m_Content.alive();
}

void UIScroller::OnRectTransformDimensionsChange() { SetDirty(); }

// Waits for PostLayout because the rectangles are final only then. Taking the snapshot here means
// the sizes the layout just produced are not reported as a scroll by the next LateUpdate.
void UIScroller::Rebuild(engine::CanvasUpdate executing) {
  if (executing != engine::CanvasUpdate::PostLayout) return;
  UpdateBounds();
  UpdatePrevData();
  m_HasRebuiltLayout = true;
}

// Forces a canvas update when bounds are needed before the first Rebuild. Inside a layout rebuild
// it does nothing, as forcing another one there would re-enter it.
void UIScroller::EnsureLayoutHasRebuilt() {
  if (!m_HasRebuiltLayout && !engine::CanvasUpdateRegistry::IsRebuildingLayout()) engine::Canvas::ForceUpdateCanvases();
}

void UIScroller::SetDirty() {
  if (!IsActive()) return;
  engine::LayoutRebuilder::MarkLayoutForRebuild(m_RectTransform);
}

// Unlike SetDirty, also registers this element again, so that Rebuild is called and refreshes the
// bounds and the snapshot.
void UIScroller::SetDirtyCaching() {
  if (!IsActive()) return;
  engine::CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
  engine::LayoutRebuilder::MarkLayoutForRebuild(m_RectTransform);
}

Vector2 UIScroller::viewSize() const { return m_RectTransform ? m_RectTransform->rect().size() : Vector2::zero(); }

// ---- bounds ----

void UIScroller::UpdateBounds() {
  if (!m_RectTransform) m_RectTransform = rectTransform();
  const engine::Rect r = m_RectTransform ? m_RectTransform->rect() : engine::Rect();
  m_ViewBounds = Bounds(Vector3(r.center().x, r.center().y, 0), Vector3(r.width, r.height, 0));
  m_ContentBounds = GetBounds();
  engine::RectTransform* content = m_Content.get();
  if (!content) return;

  Vector3 size = m_ContentBounds.size();
  Vector3 center = m_ContentBounds.center;
  // Content smaller than the view is treated as filling it, so the offset and normalized position
  // code can assume a size of at least the view's. The pivot decides which side gets the padding:
  // with a view height of 400, content of 300 and pivot y of 1, the centre drops by 100 * 0.5 = 50
  // and the size becomes 400, so the top edge stays put.
  const Vector3 excess = m_ViewBounds.size() - size;
  const Vector2 pivot = content->pivot();
  if (excess.x > 0) {
    center.x -= excess.x * (pivot.x - 0.5f);
    size.x = m_ViewBounds.size().x;
  }
  if (excess.y > 0) {
    center.y -= excess.y * (pivot.y - 0.5f);
    size.y = m_ViewBounds.size().y;
  }
  m_ContentBounds.set_size(size);
  m_ContentBounds.center = center;
}

Bounds UIScroller::GetBounds() {
  engine::RectTransform* content = m_Content.get();
  if (!content || !m_RectTransform) return Bounds();
  constexpr float kMax = std::numeric_limits<float>::max();
  Vector3 vMin(kMax, kMax, kMax);
  Vector3 vMax(-kMax, -kMax, -kMax);
  // The content's corners in the view's space. Content below the view (the usual case) is
  // carried up by its local placements alone: no world matrices and no inverse.
  engine::Matrix4x4 toLocal = content->localMatrix();
  const engine::Transform* t = content->parent();
  // The walk stops before the view's own matrix is applied, which leaves the result in the view's
  // space. Reaching the root instead (t is null) means the content is not below the view, and the
  // world-space path is used.
  for (; t && t != m_RectTransform; t = t->parent()) toLocal = t->localMatrix() * toLocal;
  if (t) {
    content->GetLocalCorners(m_Corners);
  } else {
    content->GetWorldCorners(m_Corners);
    toLocal = m_RectTransform->worldToLocalMatrix();
  }
  for (const Vector3& corner : m_Corners) {
    const Vector3 v = toLocal.MultiplyPoint3x4(corner);
    vMin = Vector3::Min(v, vMin);
    vMax = Vector3::Max(v, vMax);
  }
  // Growing from a zero-size box at vMin keeps the origin out of the result unless the content
  // really covers it.
  Bounds bounds(vMin, Vector3());
  bounds.Encapsulate(vMax);
  return bounds;
}

// Returns the correction that closes a gap at a view edge once the content has moved by delta, or
// zero when there is none. With a view from -200 to 200 and content from -600 to 200, a delta of
// -50 puts the top at 150 and gives +50. Only the scrolling axis is ever corrected.
Vector2 UIScroller::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  Vector2 min(m_ContentBounds.min().x + delta.x, m_ContentBounds.min().y + delta.y);
  Vector2 max(m_ContentBounds.max().x + delta.x, m_ContentBounds.max().y + delta.y);
  const Vector3 viewMin = m_ViewBounds.min();
  const Vector3 viewMax = m_ViewBounds.max();
  if (m_Direction == Direction::Vertical) {
    if (max.y < viewMax.y)
      offset.y = viewMax.y - max.y;
    else if (min.y > viewMin.y)
      offset.y = viewMin.y - min.y;
  } else {
    if (min.x > viewMin.x)
      offset.x = viewMin.x - min.x;
    else if (max.x < viewMax.x)
      offset.x = viewMax.x - max.x;
  }
  return offset;
}

// Turns an overstretch into a resisted distance with the same sign that approaches viewSize but
// never reaches it. For 100 over a view of 400: 100 * 0.55 / 400 = 0.1375, and (1 - 1 / 1.1375) *
// 400 is about 48.
float UIScroller::RubberDelta(float overStretching, float viewSize) {
  return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
         engine::Mathf::Sign(overStretching);
}

// ---- pointer ----

void UIScroller::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (!IsPrimary(eventData)) return;
  // Pressing on coasting content stops it, even if no drag follows.
  m_Velocity = Vector2::zero();
}

void UIScroller::OnBeginDrag(PointerEventData& eventData) {
  if (!IsPrimary(eventData) || !IsActive()) return;
  UpdateBounds();
  m_PointerStartLocalCursor = Vector2::zero();
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      *m_RectTransform, eventData.position, eventData.pressEventCamera, m_PointerStartLocalCursor);
  // OnDrag measures from this pair of start points and not from the previous event, so rounding
  // and edge corrections do not add up during a drag.
  m_ContentStartPosition = m_Content->anchoredPosition();
  m_Dragging = true;
}

// Does not ask IsActive, so a drag also ends when the content has gone or the scroller was
// disabled meanwhile.
void UIScroller::OnEndDrag(PointerEventData& eventData) {
  if (!IsPrimary(eventData)) return;
  m_Dragging = false;
}

void UIScroller::OnDrag(PointerEventData& eventData) {
  if (!IsPrimary(eventData) || !IsActive()) return;
  Vector2 localCursor;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*m_RectTransform, eventData.position,
                                                                        eventData.pressEventCamera, localCursor))
    return;
  UpdateBounds();
  const Vector2 pointerDelta = localCursor - m_PointerStartLocalCursor;
  Vector2 position = m_ContentStartPosition + pointerDelta;
  // CalculateOffset expects a move relative to where the content is now, not to where the drag
  // began.
  const Vector2 offset = CalculateOffset(position - m_Content->anchoredPosition());
  position += offset;
  // Adding the offset has put the content exactly on the edge; elastic movement then gives part of
  // the pull back. The offset points inwards, so subtracting moves outwards: a pull 100 past the
  // edge of a 400 view shows about 48.
  if (m_MovementType == MovementType::Elastic) {
    const Vector3 view = m_ViewBounds.size();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
  }
  SetContentAnchoredPosition(position);
}

void UIScroller::OnScroll(PointerEventData& data) {
  if (!IsActive()) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  Vector2 delta = data.scrollDelta;
  // The wheel counts down as positive; the UI counts up as positive.
  delta.y *= -1;
  if (m_Direction == Direction::Vertical) {
    // The stronger wheel axis drives the scrolling, so a sideways wheel also moves a vertical
    // list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  } else {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  const Vector2 anchored = m_Content->anchoredPosition();
  Vector2 position = anchored + delta * m_ScrollSensitivity;
  // Elastic content may pass the edge here; LateUpdate brings it back.
  if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - anchored);
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

// Keeps the content's current coordinate on the other axis, whatever the caller passes, and
// refreshes the bounds only after a real move.
void UIScroller::SetContentAnchoredPosition(Vector2 position) {
  engine::RectTransform* content = m_Content.get();
  if (!content) return;
  const Vector2 current = content->anchoredPosition();
  if (m_Direction == Direction::Vertical)
    position.x = current.x;
  else
    position.y = current.y;
  if (position != current) {
    content->set_anchoredPosition(position);
    UpdateBounds();
  }
}

// ---- integration ----

float UIScroller::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
  // The floor keeps the division below from failing when the smoothing time is zero.
  smoothTime = engine::Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;  // the maximum speed is unlimited: no clamp of the change
  const float originalTarget = target;
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step has passed the target from either side, for example from 0 towards 10 with
  // an output of 10.3. The result then lands on the target and the speed is dropped, so it does
  // not swing back.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0;
  }
  return output;
}

void UIScroller::LateUpdate() {
  engine::RectTransform* content = m_Content.get();
  if (!content) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const float dt = engine::Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset(Vector2::zero());
  if (!m_Dragging && (offset != Vector2::zero() || m_Velocity != Vector2::zero())) {
    const Vector2 anchored = content->anchoredPosition();
    Vector2 position = anchored;
    for (int a = 0; a < 2; ++a) {
      // The spring acts only on an axis that is out of range; within range the content coasts.
      if (m_MovementType == MovementType::Elastic && offset[a] != 0) {
        float speed = m_Velocity[a];
        position[a] = SmoothDamp(anchored[a], anchored[a] + offset[a], speed, m_Elasticity, dt);
        m_Velocity[a] = speed;
      } else if (m_Inertia) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: a rate of 0.25
        // halves the speed in half a second, however many frames that takes.
        m_Velocity[a] *= std::pow(m_DecelerationRate, dt);
        // Decay alone would never reach zero, so speeds below one unit per second are cut off.
        if (std::fabs(m_Velocity[a]) < 1) m_Velocity[a] = 0;
        position[a] += m_Velocity[a] * dt;
      } else {
        m_Velocity[a] = 0;
      }
    }
    if (m_Velocity != Vector2::zero()) {
      if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - anchored);
      SetContentAnchoredPosition(position);
    }
  }
  // A frame with no elapsed time says nothing about the speed: the velocity stays as it is.
  if (m_Dragging && m_Inertia && dt > 0) {
    const Vector2 anchored = content->anchoredPosition();
    const Vector2 measured = (anchored - m_PrevPosition) / dt;
    // Blends towards the measured speed, so one jerky frame does not decide the throw: at dt =
    // 0.02 the new value weighs 0.2. This must come before UpdatePrevData overwrites
    // m_PrevPosition.
    m_Velocity = Vector2::Lerp(m_Velocity, measured, dt * 10);
  }
  if (!(m_ViewBounds == m_PrevViewBounds) || !(m_ContentBounds == m_PrevContentBounds) ||
      content->anchoredPosition() != m_PrevPosition) {
    // The snapshot is taken after the callback, so a content move made inside it does not cause
    // another report next frame.
    OnPositionChanged(normalizedPosition());
    UpdatePrevData();
  }
}

void UIScroller::UpdatePrevData() {
  engine::RectTransform* content = m_Content.get();
  m_PrevPosition = content ? content->anchoredPosition() : Vector2::zero();
  m_PrevViewBounds = m_ViewBounds;
  m_PrevContentBounds = m_ContentBounds;
}

// ---- normalized position ----

float UIScroller::GetNormalizedPosition(int a) {
  UpdateBounds();
  const float contentSize = m_ContentBounds.size()[a];
  const float view = m_ViewBounds.size()[a];
  const float contentMin = m_ContentBounds.min()[a];
  const float viewMin = m_ViewBounds.min()[a];
  // With nothing to scroll the division below would be by zero, so the answer is just one of the
  // two ends.
  if (contentSize <= view) return viewMin > contentMin ? 1.0f : 0.0f;
  return (viewMin - contentMin) / (contentSize - view);
}

void UIScroller::SetNormalizedPosition(float value, int a) {
  engine::RectTransform* content = m_Content.get();
  // A bare scroller on a template has no content: there is nothing to move.
  if (!content) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  // The length that does not fit in the view; UpdateBounds pads small content, so it is zero when
  // everything fits.
  const float hidden = m_ContentBounds.size()[a] - m_ViewBounds.size()[a];
  Vector3 local = content->localPosition();
  // Shifts the content so that its lower edge lies value * hidden below the view's. With a view
  // minimum of -200, content minimum of -800 and hidden of 600, value 1 changes nothing and value
  // 0 adds 600, which aligns the lower edges.
  const float newPosition = m_ViewBounds.min()[a] - value * hidden + local[a] - m_ContentBounds.min()[a];
  // Skipping tiny differences keeps a repeated set of the same value from stopping the current
  // motion.
  if (std::fabs(local[a] - newPosition) > 0.01f) {
    local[a] = newPosition;
    content->set_localPosition(local);
    m_Velocity[a] = 0;
    UpdateBounds();
  }
}

}  // namespace Orvex
