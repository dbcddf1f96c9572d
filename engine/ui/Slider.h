/*
 * Declares two value controls, Slider and Scrollbar, that are built alike but share no base beyond
 * Selectable. Assignments from code enter through set_value or SetValueWithoutNotify, and both
 * lead to the virtual Set, whose flag says whether listeners are told. Pointer input arrives
 * through the handler interfaces, while a change of the rect's dimensions goes straight to
 * UpdateVisuals. The four directions are reduced to an axis index and a reversal flag, so code
 * that uses those two need not branch on each direction.
 */
#pragma once
// engine::Slider: a value between minValue and maxValue (optionally whole numbers), set by code,
// by pressing or dragging over the slider, or by navigation. On every change it first updates its
// visuals (the fill rect's anchors span 0..normalizedValue along the slider's direction, the
// handle rect's anchors sit at normalizedValue) and then raises onValueChanged(float), so
// listeners see, and may adjust, the new fill.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Pointers and WeakRefs to RectTransform are all this header needs, so a declaration is enough;
// code that calls into a rect has to include RectTransform.h itself.
class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  ENGINE_OBJECT(Slider, Selectable, "engine.Slider")

 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Slider() = default;

  float value() const;
  void set_value(float v) { Set(v, true); }
  // Differs from set_value only in the flag. Since Set is virtual, a derived class that overrides
  // it intercepts both paths.
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float minValue() const { return m_MinValue; }
  void set_minValue(float v);
  float maxValue() const { return m_MaxValue; }
  void set_maxValue(float v);
  bool wholeNumbers() const { return m_WholeNumbers; }
  void set_wholeNumbers(bool v);
  float normalizedValue() const;
  void set_normalizedValue(float v);
  Direction direction() const { return m_Direction; }
  void set_direction(Direction d);

  RectTransform* fillRect() const { return m_FillRect.get(); }
  void set_fillRect(RectTransform* r);
  RectTransform* handleRect() const { return m_HandleRect.get(); }
  void set_handleRect(RectTransform* r);

  Event<float>& onValueChanged() { return m_OnValueChanged; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  // Comes before a drag has begun: clearing the flag asks for the drag to start without a minimum
  // travel, so that small adjustments count.
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
  void OnMove(AxisEventData& eventData) override;

  static void Describe(Descriptor<Slider>& d);

 protected:
  void OnEnable() override;
  void OnRectTransformDimensionsChange() override { UpdateVisuals(); }
  // m_Value, ClampValue and UpdateVisuals are private, so an override has to call Slider::Set to
  // store a value. Calling set_value from the override would come straight back into it and
  // recurse.
  virtual void Set(float input, bool sendCallback);

 private:
  float ClampValue(float input) const;
  void UpdateVisuals();
  void UpdateDrag(PointerEventData& eventData);
  // The conditional binds looser than ||, so either horizontal direction yields 0 and both
  // vertical ones yield 1, the usual indices of x and y.
  int axis() const { return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1; }
  // Independent of the axis: RightToLeft is axis 0 reversed, BottomToTop is axis 1 not reversed.
  bool reverseValue() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }

  float m_MinValue = 0.0f;
  float m_MaxValue = 1.0f;
  bool m_WholeNumbers = false;
  float m_Value = 0.0f;
  Direction m_Direction = Direction::LeftToRight;
  WeakRef<RectTransform> m_FillRect;
  WeakRef<RectTransform> m_HandleRect;
  Event<float> m_OnValueChanged;
};

// engine::Scrollbar: a handle of relative `size` placed at `value` (0..1) along its container,
// optionally in numberOfSteps steps; raises onValueChanged(float) on a change.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
  ENGINE_OBJECT(Scrollbar, Selectable, "engine.Scrollbar")

 public:
  // A type of its own although its names and numbers match Slider::Direction; converting between
  // the two takes a cast.
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Scrollbar() = default;

  float value() const;
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return m_Size; }
  void set_size(float v);
  int numberOfSteps() const { return m_NumberOfSteps; }
  void set_numberOfSteps(int n);
  Direction direction() const { return m_Direction; }
  void set_direction(Direction d);
  RectTransform* handleRect() const { return m_HandleRect.get(); }
  void set_handleRect(RectTransform* r);
  Event<float>& onValueChanged() { return m_OnValueChanged; }

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
  void OnPointerDown(PointerEventData& eventData) override;

  static void Describe(Descriptor<Scrollbar>& d);

 protected:
  void OnEnable() override;
  void OnRectTransformDimensionsChange() override { UpdateVisuals(); }
  // The stored value is private here too, so an override passes its adjusted input on to
  // Scrollbar::Set.
  virtual void Set(float input, bool sendCallback);

 private:
  void UpdateVisuals();
  void UpdateDrag(PointerEventData& eventData);
  int axis() const { return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1; }
  bool reverseValue() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }

  float m_Value = 0.0f;
  float m_Size = 0.2f;
  int m_NumberOfSteps = 0;
  Direction m_Direction = Direction::LeftToRight;
  WeakRef<RectTransform> m_HandleRect;
  Vector2 m_Offset;
  Event<float> m_OnValueChanged;
};

}  // namespace engine
