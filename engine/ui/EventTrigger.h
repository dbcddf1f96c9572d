/*
 * Puts the UI handler interfaces behind one list of entries: each override only names its kind and
 * hands the event data to the private Execute, so the list is the state they share. ExecuteEvents
 * finds handlers by interface, and this class implements all of the ones listed below. An enabled,
 * active trigger therefore counts as a handler for each of those kinds even with no entry for it,
 * and GetEventHandler stops at its node instead of going on to an ancestor.
 */
#pragma once
// engine::EventTrigger: takes every kind of UI event on its node and runs the callbacks of the
// entries configured for that kind, in entry order. Subclasses override the handlers and call the
// base first to keep the entries working.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
  ENGINE_OBJECT(EventTrigger, UIBehaviour, "engine.EventTrigger")

 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    // The callback list lives on the heap behind a shared pointer. A copied Entry shares its
    // callbacks with the original, and a reference to the list stays good when the entry vector
    // reallocates.
    std::shared_ptr<Event<BaseEventData&>> callback = std::make_shared<Event<BaseEventData&>>();
  };

  EventTrigger() = default;

  // Gives out the live vector, so edits act on this trigger directly. Growing it can move the
  // entries, so do not hold an Entry reference across an insertion.
  std::vector<Entry>& triggers() { return m_Delegates; }
  // Adds an entry for a kind and returns its callback list.
  Event<BaseEventData&>& AddEntry(EventTriggerType id);

  void OnPointerEnter(PointerEventData& e) override { Execute(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Execute(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Execute(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Execute(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Execute(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override {
    Execute(EventTriggerType::InitializePotentialDrag, e);
  }
  void OnBeginDrag(PointerEventData& e) override { Execute(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Execute(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Execute(EventTriggerType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Execute(EventTriggerType::Drop, e); }
  void OnScroll(PointerEventData& e) override { Execute(EventTriggerType::Scroll, e); }
  void OnUpdateSelected(BaseEventData& e) override { Execute(EventTriggerType::UpdateSelected, e); }
  void OnSelect(BaseEventData& e) override { Execute(EventTriggerType::Select, e); }
  void OnDeselect(BaseEventData& e) override { Execute(EventTriggerType::Deselect, e); }
  void OnMove(AxisEventData& e) override { Execute(EventTriggerType::Move, e); }
  void OnSubmit(BaseEventData& e) override { Execute(EventTriggerType::Submit, e); }
  void OnCancel(BaseEventData& e) override { Execute(EventTriggerType::Cancel, e); }

 private:
  // Takes the base data type so that one entry list can serve pointer, axis and plain events. A
  // callback that needs a pointer position or a move direction has to cast down to the type its
  // kind is sent with.
  void Execute(EventTriggerType id, BaseEventData& data);
  std::vector<Entry> m_Delegates;
};

}  // namespace engine
