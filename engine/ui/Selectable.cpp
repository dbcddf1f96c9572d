/*
 * Keeps the interaction state of a UI control and turns it into a look. Pointer and selection
 * events set three flags, currentSelectionState() reduces them, together with interactability, to
 * one state, and DoStateTransition() shows that state as a tint or a swapped sprite on the target
 * graphic. Enabled controls share one process-wide list, joined in OnEnable and left in OnDisable
 * or the destructor, which directional navigation searches for the next control. Selection itself
 * is requested from the current EventSystem, and OnSelect and OnDeselect record the outcome here.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Selectable*>& Selectables() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* list = new std::vector<Selectable*>();
  return *list;
}
}  // namespace

void Selectable::Describe(Descriptor<Selectable>& d) {
  d.Property("interactable", &Selectable::interactable, &Selectable::set_interactable)
      .Field("transition", &Selectable::m_Transition)
      .Field("targetGraphic", &Selectable::m_TargetGraphic)
      .Property("spriteState", &Selectable::spriteStateRecord, &Selectable::set_spriteStateRecord);
}

// Leaves the list here as well as in OnDisable, so that no dangling pointer stays in it if the
// object dies without being disabled. Erasing an absent entry does nothing.
Selectable::~Selectable() {
  auto& list = Selectables();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// This is the live list, not a snapshot: enabling or disabling a selectable while iterating over
// it can invalidate the iterators.
const std::vector<Selectable*>& Selectable::allSelectables() { return Selectables(); }

void Selectable::set_interactable(bool v) {
  if (v == m_Interactable) return;
  m_Interactable = v;
  // A control that stops being interactable must not keep the selection, or navigation would go on
  // starting from it.
  if (!v) {
    if (EventSystem* es = EventSystem::current(); es && node() && es->currentSelectedGameObject() == node())
      es->SetSelectedGameObject(nullptr);
  }
  DoStateTransition(currentSelectionState());
}

void Selectable::set_targetGraphic(Graphic* g) {
  m_TargetGraphic = g;
  DoStateTransition(currentSelectionState());
}

Image* Selectable::image() const { return dynamic_cast<Image*>(m_TargetGraphic.get()); }

bool Selectable::IsInteractable() const { return m_Interactable && CanvasGroup::GroupsAllowInteraction(node()); }

// The control's own flag is unchanged here, but IsInteractable() also depends on the groups above,
// so both the selection and the look have to be worked out again.
void Selectable::OnCanvasGroupChanged() {
  if (!IsInteractable())
    if (EventSystem* es = EventSystem::current(); es && node() && es->currentSelectedGameObject() == node())
      es->SetSelectedGameObject(nullptr);
  DoStateTransition(currentSelectionState());
}

// The order of the tests is the priority. After a click with the pointer still over the control,
// both m_HasSelection and m_IsPointerInside are set and the result is Selected, not Highlighted.
// Pressed needs just the held button, so it persists when the pointer slides off, whereas
// IsPressed() also wants the pointer inside.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (m_IsPointerDown) return SelectionState::Pressed;
  if (m_HasSelection) return SelectionState::Selected;
  if (m_IsPointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::DoStateTransition(SelectionState state) {
  // State changes made while inactive show nothing; OnEnable applies the current state again.
  if (!isActiveAndEnabled()) return;
  switch (m_Transition) {
    case Transition::ColorTint: {
      Graphic* g = m_TargetGraphic.get();
      if (!g) return;
      Color c = m_Colors.normalColor;
      switch (state) {
        case SelectionState::Highlighted:
          c = m_Colors.highlightedColor;
          break;
        case SelectionState::Pressed:
          c = m_Colors.pressedColor;
          break;
        case SelectionState::Selected:
          c = m_Colors.selectedColor;
          break;
        case SelectionState::Disabled:
          c = m_Colors.disabledColor;
          break;
        case SelectionState::Normal:
          break;
      }
      // The multiplier scales alpha along with the colour channels: at 0.5, the default disabled
      // alpha of about 0.5 becomes about 0.25.
      const float k = m_Colors.colorMultiplier;
      if (CanvasRenderer* cr = g->canvasRenderer()) cr->SetColor({c.r * k, c.g * k, c.b * k, c.a * k});
      break;
    }
    case Transition::SpriteSwap: {
      Image* img = image();
      if (!img) return;
      std::shared_ptr<Sprite> s;
      switch (state) {
        case SelectionState::Highlighted:
          s = m_SpriteState.highlightedSprite;
          break;
        case SelectionState::Pressed:
          s = m_SpriteState.pressedSprite;
          break;
        case SelectionState::Selected:
          s = m_SpriteState.selectedSprite;
          break;
        case SelectionState::Disabled:
          s = m_SpriteState.disabledSprite;
          break;
        // Normal has no sprite of its own: s stays null, which clears the override left by an
        // earlier state.
        case SelectionState::Normal:
          break;
      }
      img->set_overrideSprite(std::move(s));
      break;
    }
    case Transition::None:
    case Transition::Animation:
      break;
  }
}

void Selectable::Select() {
  // A call made from inside a selection callback is dropped, because the event system is still
  // busy with the previous change.
  if (EventSystem* es = EventSystem::current(); es && !es->alreadySelecting()) es->SetSelectedGameObject(node());
}

// Scores every other usable selectable by the distance along the direction divided by the squared
// distance, using transform positions and ignoring z. Looking right, one at (100, 0) scores 100 /
// 10000 = 0.01 and one at (200, 0) scores 0.005, while one at (50, 20) gets 50 / 2900, about
// 0.017, and wins. On a tie the one earlier in the list stays.
Selectable* Selectable::FindSelectable(Vector2 direction) const {
  const RectTransform* self = rectTransform();
  if (!self) return nullptr;
  const Vector2 dir = direction.normalized();
  const Vector3 from = self->position();
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* s : Selectables()) {
    if (s == this || !s->IsInteractable() || !s->isActiveAndEnabled() || !s->rectTransform()) continue;
    const Vector3 to = s->rectTransform()->position();
    const Vector2 d{to.x - from.x, to.y - from.y};
    const float along = Vector2::Dot(dir, d);
    // Drops what lies behind or exactly sideways. It also drops a control at the same position,
    // whose zero distance would otherwise be divided by below.
    if (along <= 0.0f) continue;
    // Prefer what lies straight ahead and near: score grows with alignment, shrinks with distance.
    const float score = along / d.sqrMagnitude();
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  // Selecting comes before the pressed flag, so the look that OnSelect applies is replaced by
  // Pressed at the end. The flag is set even when the control is not interactable; the state is
  // then still Disabled.
  if (IsInteractable())
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(node(), eventData);
  m_IsPointerDown = true;
  DoStateTransition(currentSelectionState());
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  m_IsPointerDown = false;
  DoStateTransition(currentSelectionState());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  m_IsPointerInside = true;
  DoStateTransition(currentSelectionState());
}

void Selectable::OnPointerExit(PointerEventData&) {
  m_IsPointerInside = false;
  DoStateTransition(currentSelectionState());
}

void Selectable::OnSelect(BaseEventData&) {
  m_HasSelection = true;
  DoStateTransition(currentSelectionState());
}

void Selectable::OnDeselect(BaseEventData&) {
  m_HasSelection = false;
  DoStateTransition(currentSelectionState());
}

void Selectable::OnMove(AxisEventData& eventData) {
  Vector2 dir;
  switch (eventData.moveDir) {
    case MoveDirection::Left:
      dir = Vector2::left();
      break;
    case MoveDirection::Right:
      dir = Vector2::right();
      break;
    case MoveDirection::Up:
      dir = Vector2::up();
      break;
    case MoveDirection::Down:
      dir = Vector2::down();
      break;
    case MoveDirection::None:
      return;
  }
  // With no neighbour in that direction the event is left unused and the selection stays where it
  // is.
  if (Selectable* next = FindSelectable(dir)) {
    eventData.Use();
    next->Select();
  }
}

void Selectable::Awake() {
  // Falls back to the graphic on the same node, keeping a target that was already assigned.
  if (!m_TargetGraphic.alive()) m_TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  auto& list = Selectables();
  // The search keeps the control from being listed twice.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  DoStateTransition(currentSelectionState());
}

void Selectable::OnDisable() {
  auto& list = Selectables();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Cleared so that a control disabled in mid-press or under the pointer does not come back
  // looking pressed or highlighted.
  m_IsPointerDown = m_IsPointerInside = m_HasSelection = false;
  // The tint is removed directly, since DoStateTransition() does nothing for an inactive control.
  if (Graphic* g = m_TargetGraphic.get(); g && m_Transition == Transition::ColorTint)
    if (CanvasRenderer* cr = g->canvasRenderer()) cr->SetColor(Color::white());
}

}  // namespace engine
