#pragma once
// engine::Toggle: an on/off control that flips on click or submit. A change of isOn raises
// onValueChanged(bool) (setting the same value raises nothing). Toggles of a ToggleGroup are
// exclusive: turning one on turns the others off; with allowSwitchOff false the last one on
// cannot be turned off by a click.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  ENGINE_OBJECT(Toggle, Selectable, "engine.Toggle")

 public:
  enum class ToggleTransition { None = 0, Fade = 1 };

  Toggle() = default;
  ~Toggle() override;

  bool isOn() const { return m_IsOn; }
  void set_isOn(bool v) { Set(v, true); }
  // Changes the value without raising onValueChanged.
  void SetIsOnWithoutNotify(bool v) { Set(v, false); }
  Event<bool>& onValueChanged() { return m_OnValueChanged; }

  ToggleGroup* group() const { return m_Group.get(); }
  void set_group(ToggleGroup* g);
  // The checkmark graphic shown while on.
  Graphic* graphic() const { return m_Graphic.get(); }
  void set_graphic(Graphic* g) {
    m_Graphic = g;
    PlayEffect();
  }
  ToggleTransition toggleTransition() const { return m_ToggleTransition; }
  void set_toggleTransition(ToggleTransition t) { m_ToggleTransition = t; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  static void Describe(Descriptor<Toggle>& d);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override { PlayEffect(); }
  virtual void Set(bool value, bool sendCallback);

 private:
  friend class ToggleGroup;
  void InternalToggle();
  void PlayEffect();

  bool m_IsOn = true;
  Event<bool> m_OnValueChanged;
  WeakRef<ToggleGroup> m_Group;
  WeakRef<Graphic> m_Graphic;
  ToggleTransition m_ToggleTransition = ToggleTransition::Fade;
};

class ToggleGroup : public UIBehaviour {
  ENGINE_OBJECT(ToggleGroup, UIBehaviour, "engine.ToggleGroup")

 public:
  ToggleGroup() = default;
  ~ToggleGroup() override;

  bool allowSwitchOff() const { return m_AllowSwitchOff; }
  void set_allowSwitchOff(bool v) { m_AllowSwitchOff = v; }

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);

  static void Describe(Descriptor<ToggleGroup>& d);

 private:
  bool m_AllowSwitchOff = false;
  std::vector<Toggle*> m_Toggles;
};

}  // namespace engine
