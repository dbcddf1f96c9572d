#pragma once
// UIButton: an engine button that plays the sound "ui_click" on every press, a press that does not
// end in a click included, before the button's own pointer-down handling.
#include "engine/ui/Button.h"

class UIButton : public engine::Button {
  ENGINE_OBJECT(UIButton, engine::Button, "UIButton")

 public:
  static constexpr const char* kClickSound = "ui_click";

  UIButton() = default;
  void OnPointerDown(engine::PointerEventData& eventData) override;
};
