#pragma once
// Orvex::UIToggleButton: an engine toggle that shows m_OnState while on and m_OffState while off
// (either may be absent). It listens to its own value changes from creation and shows the current
// state when it starts, so a toggle that starts on shows its on-node before the first frame.
#include "engine/core/Node.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Toggle.h"

namespace Orvex {

class UIToggleButton : public engine::Toggle {
  ENGINE_OBJECT(UIToggleButton, engine::Toggle, "Orvex.UIToggleButton")

 public:
  UIToggleButton() = default;

  void ChangeState(bool isOn);

  engine::Node* onState() const { return m_OnState.get(); }
  void set_onState(engine::Node* n) { m_OnState = n; }
  engine::Node* offState() const { return m_OffState.get(); }
  void set_offState(engine::Node* n) { m_OffState = n; }

  static void Describe(engine::Descriptor<UIToggleButton>& d);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::WeakRef<engine::Node> m_OnState;
  engine::WeakRef<engine::Node> m_OffState;
};

}  // namespace Orvex
