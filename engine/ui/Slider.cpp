/*
 * Implements two draggable controls on top of Selectable: a slider with a value between two limits
 * and a scrollbar with a position from 0 to 1 and a handle size. Both turn a pointer position into
 * a fraction of the parent rect, reverse it if the direction asks for it, and show the result by
 * moving anchors rather than positions, so the parts follow when the parent is resized. Set() is
 * where each stores a new value, refreshes the visuals and notifies listeners, in that order.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Node.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// Null when the rect, its node or its parent is missing, or when the parent's transform is not a
// RectTransform.
RectTransform* ParentRect(RectTransform* r) {
  if (!r || !r->node() || !r->node()->parent()) return nullptr;
  return dynamic_cast<RectTransform*>(r->node()->parent()->transform());
}
}  // namespace

void Slider::Describe(Descriptor<Slider>& d) {
  d.Field("fillRect", &Slider::m_FillRect)
      .Field("handleRect", &Slider::m_HandleRect)
      .Field("direction", &Slider::m_Direction)
      .Field("minValue", &Slider::m_MinValue)
      .Field("maxValue", &Slider::m_MaxValue)
      .Field("wholeNumbers", &Slider::m_WholeNumbers)
      .Field("value", &Slider::m_Value);
}

// Rounds on reading too, because m_Value can be filled through Describe() without passing
// ClampValue().
float Slider::value() const { return m_WholeNumbers ? Mathf::Round(m_Value) : m_Value; }

float Slider::ClampValue(float input) const {
  float v = Mathf::Clamp(input, m_MinValue, m_MaxValue);
  return m_WholeNumbers ? Mathf::Round(v) : v;
}

float Slider::normalizedValue() const {
  // With equal limits there is no range to divide by, so the position counts as 0.
  if (Mathf::Approximately(m_MinValue, m_MaxValue)) return 0.0f;
  return Mathf::InverseLerp(m_MinValue, m_MaxValue, value());
}

void Slider::set_normalizedValue(float v) { set_value(Mathf::Lerp(m_MinValue, m_MaxValue, v)); }

void Slider::set_minValue(float v) {
  m_MinValue = v;
  Set(m_Value, true);
  // Needed even when Set() finds the value unchanged, because its share of the range may have
  // moved: 5 in 0..10 fills half, but after the maximum becomes 20 it fills a quarter.
  UpdateVisuals();
}

void Slider::set_maxValue(float v) {
  m_MaxValue = v;
  Set(m_Value, true);
  UpdateVisuals();
}

void Slider::set_wholeNumbers(bool v) {
  m_WholeNumbers = v;
  Set(m_Value, true);
  UpdateVisuals();
}

void Slider::set_direction(Direction d) {
  m_Direction = d;
  UpdateVisuals();
}

void Slider::set_fillRect(RectTransform* r) {
  m_FillRect = r;
  UpdateVisuals();
}

void Slider::set_handleRect(RectTransform* r) {
  m_HandleRect = r;
  UpdateVisuals();
}

void Slider::Set(float input, bool sendCallback) {
  const float v = ClampValue(input);
  if (m_Value == v) return;
  m_Value = v;
  // Visuals first: listeners read (and may adjust) the fill the new value gives.
  UpdateVisuals();
  if (sendCallback) m_OnValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = normalizedValue();
  if (RectTransform* fill = m_FillRect.get()) {
    Vector2 min = Vector2::zero(), max = Vector2::one();
    if (reverseValue())
      min[a] = 1.0f - n;
    else
      max[a] = n;
    fill->set_anchorMin(min);
    fill->set_anchorMax(max);
  }
  if (RectTransform* handle = m_HandleRect.get()) {
    Vector2 min = Vector2::zero(), max = Vector2::one();
    min[a] = max[a] = reverseValue() ? 1.0f - n : n;
    handle->set_anchorMin(min);
    handle->set_anchorMax(max);
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings a loaded value within the limits without notifying listeners. The visuals are refreshed
  // separately, as Set() skips them if nothing changed.
  Set(m_Value, false);
  UpdateVisuals();
}

void Slider::UpdateDrag(PointerEventData& eventData) {
  // The handle's parent is the track; a slider without a usable one measures against the fill's
  // parent.
  RectTransform* clickRect = ParentRect(m_HandleRect.get());
  if (!clickRect) clickRect = ParentRect(m_FillRect.get());
  const int a = axis();
  if (!clickRect) return;
  const Rect r = clickRect->rect();
  const float size = a == 0 ? r.width : r.height;
  if (size <= 0.0f) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*clickRect, eventData.position,
                                                                eventData.pressEventCamera, local))
    return;
  // Subtracting the rect's own corner makes the result independent of the pivot. In a 200 wide
  // rect starting at -100, a local x of 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
  const float v = Mathf::Clamp01((local[a] - r.position()[a]) / size);
  set_normalizedValue(reverseValue() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!IsActive() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) return;
  Selectable::OnPointerDown(eventData);
  // The value jumps to the pressed point at once, before any drag.
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!IsActive() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) return;
  UpdateDrag(eventData);
}

void Slider::OnMove(AxisEventData& eventData) {
  if (!IsActive() || !IsInteractable()) {
    Selectable::OnMove(eventData);
    return;
  }
  // One whole number, or a tenth of the range: 0.5 for limits 0 and 5.
  const float step = m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f;
  const bool horizontal = axis() == 0;
  float sign = 0.0f;
  switch (eventData.moveDir) {
    case MoveDirection::Left:
      sign = horizontal ? -1.0f : 0.0f;
      break;
    case MoveDirection::Right:
      sign = horizontal ? 1.0f : 0.0f;
      break;
    case MoveDirection::Up:
      sign = horizontal ? 0.0f : 1.0f;
      break;
    case MoveDirection::Down:
      sign = horizontal ? 0.0f : -1.0f;
      break;
    case MoveDirection::None:
      break;
  }
  // A move across the slider's axis is not for the value, so it navigates to a neighbouring
  // control instead.
  if (sign == 0.0f) {
    Selectable::OnMove(eventData);
    return;
  }
  // Keeps the handle moving the way the key points: on a reversed horizontal slider, Right lowers
  // the value.
  if (reverseValue()) sign = -sign;
  set_value(value() + sign * step);
  eventData.Use();
}

void Scrollbar::Describe(Descriptor<Scrollbar>& d) {
  d.Field("handleRect", &Scrollbar::m_HandleRect)
      .Field("direction", &Scrollbar::m_Direction)
      .Field("value", &Scrollbar::m_Value)
      .Field("size", &Scrollbar::m_Size)
      .Field("numberOfSteps", &Scrollbar::m_NumberOfSteps);
}

float Scrollbar::value() const {
  float v = m_Value;
  // Snaps to evenly spaced stops including both ends. Five steps give 0, 0.25, 0.5, 0.75 and 1, so
  // a stored 0.6 reads as round(2.4) / 4 = 0.5. A count of 0 or 1 leaves the value continuous.
  if (m_NumberOfSteps > 1) v = Mathf::Round(v * (m_NumberOfSteps - 1)) / (m_NumberOfSteps - 1);
  return v;
}

void Scrollbar::set_size(float v) {
  m_Size = Mathf::Clamp01(v);
  UpdateVisuals();
}

void Scrollbar::set_numberOfSteps(int n) {
  m_NumberOfSteps = n < 0 ? 0 : n;
  Set(m_Value, true);
  UpdateVisuals();
}

void Scrollbar::set_direction(Direction d) {
  m_Direction = d;
  UpdateVisuals();
}

void Scrollbar::set_handleRect(RectTransform* r) {
  m_HandleRect = r;
  UpdateVisuals();
}

// Stores the unsnapped position but compares the snapped ones, so small changes within one step
// neither move the handle nor notify listeners.
void Scrollbar::Set(float input, bool sendCallback) {
  const float before = value();
  m_Value = Mathf::Clamp01(input);
  const float after = value();
  if (before == after) return;
  UpdateVisuals();
  if (sendCallback) m_OnValueChanged.Invoke(after);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = m_HandleRect.get();
  if (!handle) return;
  const int a = axis();
  Vector2 min = Vector2::zero(), max = Vector2::one();
  // The handle takes up m_Size of the track, so the value spreads over the rest. With size 0.2 and
  // value 0.25 this is 0.2 and the handle spans 0.2 to 0.4, or 0.6 to 0.8 when reversed.
  const float moving = value() * (1.0f - m_Size);
  if (reverseValue()) {
    min[a] = 1.0f - moving - m_Size;
    max[a] = 1.0f - moving;
  } else {
    min[a] = moving;
    max[a] = moving + m_Size;
  }
  handle->set_anchorMin(min);
  handle->set_anchorMax(max);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  Set(m_Value, false);
  UpdateVisuals();
}

// Unlike the slider, a press selects the control and leaves the value alone until a drag.
void Scrollbar::OnPointerDown(PointerEventData& eventData) { Selectable::OnPointerDown(eventData); }

// Remembers how far from the handle's centre it was grabbed, so it does not jump under the
// pointer. If the drag starts outside the handle the offset stays zero and the centre goes to the
// pointer.
void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
  m_Offset = Vector2::zero();
  RectTransform* handle = m_HandleRect.get();
  if (!handle || eventData.button != PointerEventData::InputButton::Left) return;
  Vector2 local;
  if (RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position, eventData.pressEventCamera) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position, eventData.pressEventCamera,
                                                               local))
    m_Offset = local - handle->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (!IsActive() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) return;
  UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(PointerEventData& eventData) {
  RectTransform* handle = m_HandleRect.get();
  RectTransform* container = ParentRect(handle);
  if (!container) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, eventData.position,
                                                                eventData.pressEventCamera, local))
    return;
  const Rect cr = container->rect();
  // Where the handle's centre should be, measured from the container's lower-left corner.
  const Vector2 centre = local - m_Offset - cr.position();
  // Size minus sizeDelta is the part of the handle that its anchors span, so half of it leads from
  // the centre to the anchored start. With a 200 wide container, size 0.2 and no sizeDelta, the
  // handle is 40 wide and 160 remain; a centre at 100 gives (100 - 20) / 160 = 0.5.
  const Vector2 corner = centre - (handle->rect().size() - handle->sizeDelta()) * 0.5f;
  const int a = axis();
  const float remaining = (a == 0 ? cr.width : cr.height) * (1.0f - m_Size);
  // A handle that fills the track has nowhere to go, and the division below would be by zero.
  if (remaining <= 0.0f) return;
  const float v = corner[a] / remaining;
  set_value(reverseValue() ? 1.0f - v : v);
}

}  // namespace engine
