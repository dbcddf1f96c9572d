/*
 * Scrolls a content rect inside a view rect by drag, wheel, scrollbar or normalized position, with
 * inertia and elastic edges. Bounds of both are compared in the view's local space, and
 * CalculateOffset tells how far the content must move to cover the view again. Drag, wheel,
 * scrollbar and per-frame motion all end in SetContentAnchoredPosition, which applies the axis
 * locks, refreshes the bars and raises the change event. A drag only records velocity in Advance;
 * once it ends, Advance uses that velocity to glide or spring back.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// A drag beyond the edge moves the content less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.0f : 1.0f;
  // The result keeps the sign of the stretch and stays below viewSize in magnitude. With a view of
  // 100, a stretch of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Critically damped approach of current to target within about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  // Velocity is both input and output: the caller has to carry it from one frame to the next for
  // the motion to stay smooth.
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // No overshoot past the target.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

void ScrollRect::Describe(Descriptor<ScrollRect>& d) {
  d.Field("content", &ScrollRect::m_Content)
      .Field("viewport", &ScrollRect::m_Viewport)
      .Field("horizontal", &ScrollRect::m_Horizontal)
      .Field("vertical", &ScrollRect::m_Vertical)
      .Field("movementType", &ScrollRect::m_MovementType)
      .Property("elasticity", &ScrollRect::elasticity, &ScrollRect::set_elasticity)
      .Field("inertia", &ScrollRect::m_Inertia)
      .Property("decelerationRate", &ScrollRect::decelerationRate, &ScrollRect::set_decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::m_ScrollSensitivity)
      .Field("horizontalScrollbar", &ScrollRect::m_HorizontalScrollbar)
      .Field("verticalScrollbar", &ScrollRect::m_VerticalScrollbar);
}

// The scrollbar listeners capture this object by raw pointer, so they must be removed before it
// goes away.
ScrollRect::~ScrollRect() { UnhookScrollbars(); }

void ScrollRect::set_content(RectTransform* r) {
  m_Content = WeakRef<RectTransform>(r);
  // The previous position belonged to the old content; using it would turn the swap into a burst
  // of velocity.
  m_HavePrev = false;
  UpdateScrollbars();
}

void ScrollRect::set_viewport(RectTransform* r) {
  m_Viewport = WeakRef<RectTransform>(r);
  UpdateScrollbars();
}

void ScrollRect::set_horizontalScrollbar(Scrollbar* s) {
  m_HorizontalScrollbar = WeakRef<Scrollbar>(s);
  // While disabled only the reference is stored, and OnEnable hooks it later.
  if (isActiveAndEnabled()) HookScrollbar(s, 0);
  UpdateScrollbars();
}

void ScrollRect::set_verticalScrollbar(Scrollbar* s) {
  m_VerticalScrollbar = WeakRef<Scrollbar>(s);
  if (isActiveAndEnabled()) HookScrollbar(s, 1);
  UpdateScrollbars();
}

// The hooked reference records which bar holds the listener, apart from the configured one.
// Removing the old listener first means that hooking the same bar twice, as a setter and OnEnable
// may do, leaves one listener.
void ScrollRect::HookScrollbar(Scrollbar* s, int axis) {
  auto& hooked = axis == 0 ? m_HookedHorizontal : m_HookedVertical;
  auto& token = axis == 0 ? m_HorizontalToken : m_VerticalToken;
  if (Scrollbar* old = hooked.get()) old->onValueChanged().Remove(token);
  hooked = WeakRef<Scrollbar>(s);
  if (!s) return;
  token = s->onValueChanged().Add([this, axis](float v) {
    // Ignores changes that UpdateScrollbars itself causes, so that showing a position does not
    // scroll to it.
    if (!m_UpdatingScrollbars) SetNormalizedPosition(v, axis);
  });
}

void ScrollRect::UnhookScrollbars() {
  if (Scrollbar* s = m_HookedHorizontal.get()) s->onValueChanged().Remove(m_HorizontalToken);
  if (Scrollbar* s = m_HookedVertical.get()) s->onValueChanged().Remove(m_VerticalToken);
  m_HookedHorizontal = nullptr;
  m_HookedVertical = nullptr;
}

void ScrollRect::OnEnable() {
  HookScrollbar(m_HorizontalScrollbar.get(), 0);
  HookScrollbar(m_VerticalScrollbar.get(), 1);
  UpdateScrollbars();
}

void ScrollRect::OnDisable() {
  UnhookScrollbars();
  m_Dragging = false;
  m_Velocity = {};
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = m_Viewport.get()) return v;
  return rectTransform();
}

ScrollRect::Box ScrollRect::ViewBounds() const {
  const RectTransform* v = viewRect();
  if (!v) return {};
  const Rect r = v->rect();
  return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

// Measures the content as the box around its four world corners in view space, so a rotated or
// scaled content is covered too.
ScrollRect::Box ScrollRect::ContentBounds() const {
  const RectTransform* c = m_Content.get();
  const RectTransform* v = viewRect();
  if (!c || !v) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  const Matrix4x4 toView = v->worldToLocalMatrix();
  Box b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
  for (const Vector3& w : corners) {
    const Vector3 p = toView.MultiplyPoint3x4(w);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  const Box view = ViewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = view.size()[axis] - b.size()[axis];
    // Content smaller than the view is grown to the view's size, split by its pivot. With a view
    // height of 100, a content height of 60 and pivot y = 1, all 40 go below, so the content rests
    // against the top edge.
    if (excess > 0) {
      const float pivot = c->pivot()[axis];
      b.min[axis] -= excess * pivot;
      b.max[axis] += excess * (1 - pivot);
    }
  }
  return b;
}

// Returns the correction needed after a hypothetical move by delta, without moving anything; zero
// means that no gap opens on an enabled axis.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (m_MovementType == MovementType::Unrestricted) return offset;
  const Box view = ViewBounds();
  Box content = ContentBounds();
  const bool axes[2] = {m_Horizontal, m_Vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!axes[axis]) continue;
    const float min = content.min[axis] + delta[axis], max = content.max[axis] + delta[axis];
    // With a view of 0 to 100 and content of 0 to 300, a delta of 20 puts the near edge at 20 and
    // gives an offset of -20. The small tolerance keeps rounding noise from counting as a gap.
    if (min > view.min[axis] + 0.001f)
      offset[axis] = view.min[axis] - min;
    else if (max < view.max[axis] - 0.001f)
      offset[axis] = view.max[axis] - max;
  }
  return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
  const Box view = ViewBounds(), content = ContentBounds();
  const float range = content.size()[axis] - view.size()[axis];
  if (range <= 0) return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
  // For a view of 0 to 100 and content of -50 to 250 this is 50 / 200 = 0.25. It is not clamped,
  // so it leaves 0 to 1 while the content is pulled past an edge.
  return (view.min[axis] - content.min[axis]) / range;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = m_Content.get();
  // The self-comparison rejects NaN, which would otherwise spread into the content's position.
  if (!c || !(value == value)) return;
  const Box view = ViewBounds(), content = ContentBounds();
  const float range = content.size()[axis] - view.size()[axis];
  // Inverse of NormalizedPosition. In the same example, a value of 0.5 wants the content's minimum
  // at -100, so it moves by -50.
  const float wantedMin = view.min[axis] - value * range;
  const float delta = wantedMin - content.min[axis];
  if (std::fabs(delta) <= 0.0001f) return;
  Vector2 pos = c->anchoredPosition();
  pos[axis] += delta;
  SetContentAnchoredPosition(pos);
  // A position set outright ends any glide on that axis, which would carry the content away from
  // it again.
  m_Velocity[axis] = 0;
}

void ScrollRect::set_normalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = m_Content.get();
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  // A locked axis keeps its present value whatever the caller asked for, so callers need not check
  // the locks.
  if (!m_Horizontal) position.x = now.x;
  if (!m_Vertical) position.y = now.y;
  if (position == now) return;
  c->set_anchoredPosition(position);
  // The bars are brought up to date before listeners run, so a handler that reads them sees the
  // new state.
  UpdateScrollbars();
  m_OnValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::UpdateScrollbars() {
  if (m_UpdatingScrollbars || !m_Content.get()) return;
  m_UpdatingScrollbars = true;
  const Box view = ViewBounds(), content = ContentBounds();
  Scrollbar* bars[2] = {m_HorizontalScrollbar.get(), m_VerticalScrollbar.get()};
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* s = bars[axis];
    if (!s) continue;
    const float contentSize = content.size()[axis];
    // The handle shows the visible share: a view of 100 over content of 400 gives 0.25.
    s->set_size(contentSize > 0 ? std::clamp(view.size()[axis] / contentSize, 0.0f, 1.0f) : 1.0f);
    s->SetValueWithoutNotify(NormalizedPosition(axis));
  }
  m_UpdatingScrollbars = false;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  // Stops a running glide at the press, before any drag has begun.
  m_Velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !m_Content.get()) return;
  const RectTransform* v = viewRect();
  Vector2 local;
  if (!v || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, eventData.position,
                                                                      eventData.pressEventCamera, local))
    return;
  // Later drag events are measured from this pair, so rounding does not build up over a long drag
  // and a skipped event loses nothing.
  m_PointerStartLocal = local;
  m_ContentStartPosition = m_Content->anchoredPosition();
  m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!m_Dragging || eventData.button != PointerEventData::InputButton::Left || !m_Content.get()) return;
  const RectTransform* v = viewRect();
  Vector2 local;
  if (!v || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, eventData.position,
                                                                      eventData.pressEventCamera, local))
    return;
  Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocal);
  // The offset is measured from where the content would be, so drags past an edge are damped.
  const Vector2 offset = CalculateOffset(position - m_Content->anchoredPosition());
  // Brings the content back to the edge, which is all that clamped movement needs. Elastic
  // movement then gives back part of the way: 100 past the edge with a view of 100 ends about 35.5
  // past it.
  position += offset;
  if (m_MovementType == MovementType::Elastic) {
    const Vector2 viewSize = ViewBounds().size();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  // The velocity is left as it is, for Advance to use from the next frame on.
  if (eventData.button == PointerEventData::InputButton::Left) m_Dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  RectTransform* c = m_Content.get();
  if (!isActiveAndEnabled() || !c) return;
  Vector2 delta = eventData.scrollDelta;
  // One axis only: the wheel scrolls whichever one the rect has.
  if (m_Vertical && !m_Horizontal) {
    // The stronger wheel direction drives the single axis, so a sideways wheel still scrolls a
    // vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (m_Horizontal && !m_Vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = c->anchoredPosition() + delta * m_ScrollSensitivity;
  // Only clamped movement is corrected here; elastic content may pass the edge and is pulled back
  // by Advance.
  if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() { Advance(Time::unscaledDeltaTime()); }

void ScrollRect::Advance(float dt) {
  RectTransform* c = m_Content.get();
  if (!c) return;
  const Vector2 offset = CalculateOffset(Vector2::zero());
  // With no drag, no gap and no velocity there is nothing to move, so a resting view skips this
  // work.
  if (!m_Dragging && dt > 0 && (offset != Vector2::zero() || m_Velocity != Vector2::zero())) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (m_MovementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = m_Velocity[axis];
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, m_Elasticity, dt);
        // Cuts off speeds below one unit per second, which would otherwise keep the motion alive
        // long after it can be seen.
        if (std::fabs(speed) < 1) speed = 0;
        m_Velocity[axis] = speed;
      } else if (m_Inertia) {
        // The rate is the share of speed left after one second, which makes the decay independent
        // of frame length: a rate of 0.25 over half a second halves the velocity.
        m_Velocity[axis] *= std::pow(m_DecelerationRate, dt);
        if (std::fabs(m_Velocity[axis]) < 1) m_Velocity[axis] = 0;
        position[axis] += m_Velocity[axis] * dt;
      } else {
        m_Velocity[axis] = 0;
      }
    }
    if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (m_Dragging && m_Inertia && dt > 0 && m_HavePrev) {
    const Vector2 frameVelocity = (c->anchoredPosition() - m_PrevPosition) / dt;
    const float t = std::min(1.0f, dt * 10);
    // Blends towards this frame's velocity instead of taking it over, so one uneven frame does not
    // decide the glide. A step of 0.02 s weighs it by 0.2, and steps of 0.1 s or more replace the
    // old value.
    m_Velocity = m_Velocity + (frameVelocity - m_Velocity) * t;
  }
  // Recorded on frames without a drag as well, so the first frame of a drag already has a position
  // to measure from.
  m_PrevPosition = c->anchoredPosition();
  m_HavePrev = true;
}

}  // namespace engine
