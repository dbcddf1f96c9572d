#pragma once
// EventTriggerListener: an engine event trigger that also hands every pointer and selection event
// of its node to a callback field that scripts assign. Each handler first runs the trigger's own
// entries for that event, then the matching callback when one is set. The drop callback is named
// onDrog (scripts assign it under that name). The fields start empty and are not persisted.
#include <functional>

#include "engine/ui/EventData.h"
#include "engine/ui/EventTrigger.h"

class EventTriggerListener : public engine::EventTrigger {
  ENGINE_OBJECT(EventTriggerListener, engine::EventTrigger, "EventTriggerListener")

 public:
  using PointerCallback = std::function<void(engine::PointerEventData&)>;
  using BaseCallback = std::function<void(engine::BaseEventData&)>;
  using AxisCallback = std::function<void(engine::AxisEventData&)>;

  EventTriggerListener() = default;

  // In declaration order.
  PointerCallback onBeginDrag;
  BaseCallback onCancel;
  BaseCallback onDeselect;
  PointerCallback onDrag;
  PointerCallback onDrog;
  PointerCallback onEndDrag;
  PointerCallback onInitializePotentialDrag;
  AxisCallback onMove;
  PointerCallback onPointerClick;
  PointerCallback onPointerDown;
  PointerCallback onPointerEnter;
  PointerCallback onPointerExit;
  PointerCallback onPointerUp;
  PointerCallback onScroll;
  BaseCallback onSelect;
  BaseCallback onSubmit;
  BaseCallback onUpdateSelected;

  void OnBeginDrag(engine::PointerEventData& e) override { Raise(&EventTrigger::OnBeginDrag, onBeginDrag, e); }
  void OnCancel(engine::BaseEventData& e) override { Raise(&EventTrigger::OnCancel, onCancel, e); }
  void OnDeselect(engine::BaseEventData& e) override { Raise(&EventTrigger::OnDeselect, onDeselect, e); }
  void OnDrag(engine::PointerEventData& e) override { Raise(&EventTrigger::OnDrag, onDrag, e); }
  void OnDrop(engine::PointerEventData& e) override { Raise(&EventTrigger::OnDrop, onDrog, e); }
  void OnEndDrag(engine::PointerEventData& e) override { Raise(&EventTrigger::OnEndDrag, onEndDrag, e); }
  void OnInitializePotentialDrag(engine::PointerEventData& e) override {
    Raise(&EventTrigger::OnInitializePotentialDrag, onInitializePotentialDrag, e);
  }
  void OnMove(engine::AxisEventData& e) override { Raise(&EventTrigger::OnMove, onMove, e); }
  void OnPointerClick(engine::PointerEventData& e) override { Raise(&EventTrigger::OnPointerClick, onPointerClick, e); }
  void OnPointerDown(engine::PointerEventData& e) override { Raise(&EventTrigger::OnPointerDown, onPointerDown, e); }
  void OnPointerEnter(engine::PointerEventData& e) override { Raise(&EventTrigger::OnPointerEnter, onPointerEnter, e); }
  void OnPointerExit(engine::PointerEventData& e) override { Raise(&EventTrigger::OnPointerExit, onPointerExit, e); }
  void OnPointerUp(engine::PointerEventData& e) override { Raise(&EventTrigger::OnPointerUp, onPointerUp, e); }
  void OnScroll(engine::PointerEventData& e) override { Raise(&EventTrigger::OnScroll, onScroll, e); }
  void OnSelect(engine::BaseEventData& e) override { Raise(&EventTrigger::OnSelect, onSelect, e); }
  void OnSubmit(engine::BaseEventData& e) override { Raise(&EventTrigger::OnSubmit, onSubmit, e); }
  void OnUpdateSelected(engine::BaseEventData& e) override {
    Raise(&EventTrigger::OnUpdateSelected, onUpdateSelected, e);
  }

 private:
  template <class E>
  void Raise(void (EventTrigger::*base)(E&), const std::function<void(E&)>& callback, E& e) {
    (this->*base)(e);
    if (callback) callback(e);
  }
};
