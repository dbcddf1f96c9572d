#pragma once
// engine::Button: raises onClick on a primary-button click while it is active and interactable,
// and on submit.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  ENGINE_OBJECT(Button, Selectable, "engine.Button")

 public:
  Button() = default;
  Event<>& onClick() { return m_OnClick; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 private:
  void Press();
  Event<> m_OnClick;
};

}  // namespace engine
