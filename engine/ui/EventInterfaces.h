/*
 * Declares one small abstract class per event kind, each with a single pure virtual method taking
 * the data type of that event. A component derives from as many as it needs, and a caller reaches
 * it by casting to the interface.
 */
#pragma once
// Handler interfaces of the pointer-event system. A component takes an event kind by deriving
// from its interface; the event system finds handlers with dynamic_cast.
#include "engine/ui/EventData.h"

namespace engine {

// The common polymorphic base of the handler interfaces.
class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

// Inheritance is virtual so that a class with several interfaces, such as click plus submit, holds
// one IEventSystemHandler; with plain inheritance, converting it to that base would be ambiguous.
// The semicolon comes from each use.
#define ENGINE_UI_HANDLER(Interface, Method, Data)       \
  class Interface : public virtual IEventSystemHandler { \
   public:                                               \
    virtual void Method(Data& eventData) = 0;            \
  }

ENGINE_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData);
ENGINE_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData);
ENGINE_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData);
ENGINE_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData);
ENGINE_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData);
ENGINE_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData);
ENGINE_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData);
ENGINE_UI_HANDLER(IDragHandler, OnDrag, PointerEventData);
ENGINE_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData);
ENGINE_UI_HANDLER(IDropHandler, OnDrop, PointerEventData);
ENGINE_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData);
ENGINE_UI_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData);
ENGINE_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData);
ENGINE_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData);
ENGINE_UI_HANDLER(IMoveHandler, OnMove, AxisEventData);
ENGINE_UI_HANDLER(ISubmitHandler, OnSubmit, BaseEventData);
ENGINE_UI_HANDLER(ICancelHandler, OnCancel, BaseEventData);

#undef ENGINE_UI_HANDLER

}  // namespace engine
