#pragma once
// UITabButtonDepthKeeper: lifts a tab above its siblings when it is selected. It listens to the
// toggle on its node from creation; turning the toggle on makes the node the last of its siblings
// (drawn above them); turning it off changes nothing. Adding the keeper adds the toggle.
#include "engine/core/Behaviour.h"
#include "engine/ui/Toggle.h"

class UITabButtonDepthKeeper : public engine::Behaviour {
  ENGINE_OBJECT(UITabButtonDepthKeeper, engine::Behaviour, "UITabButtonDepthKeeper")

 public:
  UITabButtonDepthKeeper() = default;

  static void Describe(engine::Descriptor<UITabButtonDepthKeeper>& d);

 protected:
  void Awake() override;

 private:
  void OnValueChanged(bool isOn);
};
