// Button, Toggle, ToggleGroup and EventTrigger: the controls whose work is routing a click.
#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Only the left button presses. Submit takes the same path through Press, so a check added there
// covers both inputs.
void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  m_OnClick.Invoke();
}

void Toggle::Describe(Descriptor<Toggle>& d) {
  d.Field("isOn", &Toggle::m_IsOn)
      .Field("group", &Toggle::m_Group)
      .Field("graphic", &Toggle::m_Graphic)
      .Field("toggleTransition", &Toggle::m_ToggleTransition);
}

// The group lists its toggles as raw pointers, so a dying toggle takes itself out. Without this
// the group would go on reading freed memory.
Toggle::~Toggle() {
  if (ToggleGroup* g = m_Group.get()) g->UnregisterToggle(this);
}

// The old group is left before the new one is stored. An inactive toggle only remembers its group
// and is registered by OnEnable. A toggle that arrives switched on turns the others in the group
// off.
void Toggle::set_group(ToggleGroup* g) {
  if (ToggleGroup* old = m_Group.get()) old->UnregisterToggle(this);
  m_Group = g;
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    if (m_IsOn) g->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = m_Group.get()) {
    g->RegisterToggle(this);
    if (m_IsOn) g->NotifyToggleOn(this);
  }
  PlayEffect();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = m_Group.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

// The new value is stored before the group is consulted, so AnyTogglesOn already sees it.
// Switching off the only lit toggle of a group that forbids an empty state first writes false,
// finds nothing on, and writes true again.
void Toggle::Set(bool value, bool sendCallback) {
  if (m_IsOn == value) return;
  const bool old = m_IsOn;
  m_IsOn = value;
  ToggleGroup* g = m_Group.get();
  if (g && g->isActiveAndEnabled() && IsActive()) {
    // A group that may not be left empty keeps its last toggle on.
    if (m_IsOn || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      m_IsOn = true;
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  PlayEffect();
  // The comparison is with the starting value, not the requested one: a switch-off the group
  // refused ends where it began and raises nothing.
  if (sendCallback && m_IsOn != old) m_OnValueChanged.Invoke(m_IsOn);
}

void Toggle::InternalToggle() {
  if (!IsActive() || !IsInteractable()) return;
  set_isOn(!m_IsOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void Toggle::PlayEffect() {
  if (Graphic* g = m_Graphic.get())
    if (CanvasRenderer* cr = g->canvasRenderer()) cr->SetAlpha(m_IsOn ? 1.0f : 0.0f);
}

// Clears the back reference of the remaining members, skipping any toggle that already points to
// another group.
ToggleGroup::~ToggleGroup() {
  for (Toggle* t : m_Toggles)
    if (t->m_Group.get() == this) t->m_Group.reset();
}

// Null and repeated entries are ignored, since set_group and OnEnable may both register the same
// toggle.
void ToggleGroup::RegisterToggle(Toggle* t) {
  if (t && std::find(m_Toggles.begin(), m_Toggles.end(), t) == m_Toggles.end()) m_Toggles.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  m_Toggles.erase(std::remove(m_Toggles.begin(), m_Toggles.end(), t), m_Toggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Iterates a copy because a value callback may register or unregister toggles, which would
  // invalidate iterators into m_Toggles.
  const auto toggles = m_Toggles;
  for (Toggle* t : toggles) {
    if (t == toggle) continue;
    if (sendCallback)
      t->set_isOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(m_Toggles.begin(), m_Toggles.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : m_Toggles)
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool old = m_AllowSwitchOff;
  // Lifted for the duration of the loop; otherwise Set would turn the last lit toggle back on. The
  // group's own setting returns afterwards.
  m_AllowSwitchOff = true;
  const auto toggles = m_Toggles;
  for (Toggle* t : toggles) {
    if (sendCallback)
      t->set_isOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  m_AllowSwitchOff = old;
}

Event<BaseEventData&>& EventTrigger::AddEntry(EventTriggerType id) {
  Entry e;
  e.eventID = id;
  m_Delegates.push_back(e);
  // Refers to the Event that the entry points to, not to the vector slot, so it stays usable when
  // later entries make m_Delegates grow.
  return *m_Delegates.back().callback;
}

void EventTrigger::Execute(EventTriggerType id, BaseEventData& data) {
  // Callbacks may add entries; hold the lists being raised.
  std::vector<std::shared_ptr<Event<BaseEventData&>>> lists;
  // Matches are collected before the first is raised, so an entry added by a callback waits for
  // the next Execute.
  for (const Entry& e : m_Delegates)
    if (e.eventID == id && e.callback) lists.push_back(e.callback);
  for (const auto& l : lists) l->Invoke(data);
}

}  // namespace engine
