#pragma once
// engine::Selectable: the base of the interactive controls. Tracks pointer-over, pressed and
// selected state, applies a transition (colour tint, sprite swap, or none) to its target graphic,
// and selects itself on press. Every enabled selectable is listed in allSelectables().
#include <memory>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;
class Image;

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

struct SpriteState {
  std::shared_ptr<Sprite> highlightedSprite;
  std::shared_ptr<Sprite> pressedSprite;
  std::shared_ptr<Sprite> selectedSprite;
  std::shared_ptr<Sprite> disabledSprite;
};

// A selectable's sprite state as templates write it, inline:
//   "spriteState": {"highlightedSprite": {"asset": "Atlas/ui.png#btn"}, "pressedSprite": ...}
// Only a carrier: the selectable keeps the state itself and hands out a fresh carrier each time,
// so it is not a record for cloning (copies take the state through the selectable's setter).
class SpriteStateRecord : public Object {
  ENGINE_OBJECT(SpriteStateRecord, Object, "engine.SpriteStateRecord")

 public:
  SpriteStateRecord() = default;
  explicit SpriteStateRecord(const SpriteState& s)
      : highlightedSprite(s.highlightedSprite),
        pressedSprite(s.pressedSprite),
        selectedSprite(s.selectedSprite),
        disabledSprite(s.disabledSprite) {}
  SpriteState state() const { return {highlightedSprite, pressedSprite, selectedSprite, disabledSprite}; }

  std::shared_ptr<Sprite> highlightedSprite;
  std::shared_ptr<Sprite> pressedSprite;
  std::shared_ptr<Sprite> selectedSprite;
  std::shared_ptr<Sprite> disabledSprite;

  static void Describe(Descriptor<SpriteStateRecord>& d);
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
  ENGINE_OBJECT(Selectable, UIBehaviour, "engine.Selectable")

 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

  Selectable() = default;
  ~Selectable() override;

  static const std::vector<Selectable*>& allSelectables();

  bool interactable() const { return m_Interactable; }
  void set_interactable(bool v);
  Transition transition() const { return m_Transition; }
  void set_transition(Transition t) {
    m_Transition = t;
    DoStateTransition(currentSelectionState());
  }
  const ColorBlock& colors() const { return m_Colors; }
  void set_colors(const ColorBlock& c) {
    m_Colors = c;
    DoStateTransition(currentSelectionState());
  }
  const SpriteState& spriteState() const { return m_SpriteState; }
  void set_spriteState(const SpriteState& s) {
    m_SpriteState = s;
    DoStateTransition(currentSelectionState());
  }
  // The sprite state as the template field "spriteState" reads and writes it.
  std::shared_ptr<SpriteStateRecord> spriteStateRecord() const {
    return std::make_shared<SpriteStateRecord>(m_SpriteState);
  }
  void set_spriteStateRecord(std::shared_ptr<SpriteStateRecord> r) { set_spriteState(r ? r->state() : SpriteState{}); }
  Graphic* targetGraphic() const { return m_TargetGraphic.get(); }
  void set_targetGraphic(Graphic* g);
  // The target graphic when it is an image (what sprite swaps change).
  Image* image() const;

  bool IsInteractable() const;
  bool IsHighlighted() const { return m_IsPointerInside && !m_IsPointerDown; }
  bool IsPressed() const { return m_IsPointerInside && m_IsPointerDown; }
  SelectionState currentSelectionState() const;

  // Selects this control through the current event system.
  virtual void Select();
  // The nearest interactable selectable in a direction from this one, or null.
  Selectable* FindSelectable(Vector2 direction) const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;

  static void Describe(Descriptor<Selectable>& d);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Interactability follows the canvas groups above: a change there refreshes the look.
  void OnCanvasGroupChanged() override;
  virtual void DoStateTransition(SelectionState state);

  bool m_Interactable = true;
  Transition m_Transition = Transition::ColorTint;
  ColorBlock m_Colors;
  SpriteState m_SpriteState;
  WeakRef<Graphic> m_TargetGraphic;

 private:
  bool m_IsPointerInside = false;
  bool m_IsPointerDown = false;
  bool m_HasSelection = false;
};

}  // namespace engine
