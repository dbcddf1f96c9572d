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

  void OnBeginDrag(engine::PointerEventData& e) override {
    EventTrigger::OnBeginDrag(e);
    Then(onBeginDrag, e);
  }
  void OnCancel(engine::BaseEventData& e) override {
    EventTrigger::OnCancel(e);
    Then(onCancel, e);
  }
  void OnDeselect(engine::BaseEventData& e) override {
    EventTrigger::OnDeselect(e);
    Then(onDeselect, e);
  }
  void OnDrag(engine::PointerEventData& e) override {
    EventTrigger::OnDrag(e);
    Then(onDrag, e);
  }
  void OnDrop(engine::PointerEventData& e) override {
    EventTrigger::OnDrop(e);
    Then(onDrog, e);
  }
  void OnEndDrag(engine::PointerEventData& e) override {
    EventTrigger::OnEndDrag(e);
    Then(onEndDrag, e);
  }
  void OnInitializePotentialDrag(engine::PointerEventData& e) override {
    EventTrigger::OnInitializePotentialDrag(e);
    Then(onInitializePotentialDrag, e);
  }
  void OnMove(engine::AxisEventData& e) override {
    EventTrigger::OnMove(e);
    Then(onMove, e);
  }
  void OnPointerClick(engine::PointerEventData& e) override {
    EventTrigger::OnPointerClick(e);
    Then(onPointerClick, e);
  }
  void OnPointerDown(engine::PointerEventData& e) override {
    EventTrigger::OnPointerDown(e);
    Then(onPointerDown, e);
  }
  void OnPointerEnter(engine::PointerEventData& e) override {
    EventTrigger::OnPointerEnter(e);
    Then(onPointerEnter, e);
  }
  void OnPointerExit(engine::PointerEventData& e) override {
    EventTrigger::OnPointerExit(e);
    Then(onPointerExit, e);
  }
  void OnPointerUp(engine::PointerEventData& e) override {
    EventTrigger::OnPointerUp(e);
    Then(onPointerUp, e);
  }
  void OnScroll(engine::PointerEventData& e) override {
    EventTrigger::OnScroll(e);
    Then(onScroll, e);
  }
  void OnSelect(engine::BaseEventData& e) override {
    EventTrigger::OnSelect(e);
    Then(onSelect, e);
  }
  void OnSubmit(engine::BaseEventData& e) override {
    EventTrigger::OnSubmit(e);
    Then(onSubmit, e);
  }
  void OnUpdateSelected(engine::BaseEventData& e) override {
    EventTrigger::OnUpdateSelected(e);
    Then(onUpdateSelected, e);
  }

 private:
  template <class E>
  static void Then(const std::function<void(E&)>& callback, E& e) {
    if (callback) callback(e);
  }
};
