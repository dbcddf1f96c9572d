#pragma once
// engine::ScrollRect: moves a content rect inside a viewport by dragging, the wheel and inertia.
//  movementType  Unrestricted (no limits), Elastic (content beyond the edges springs back within
//                `elasticity` seconds; a drag past them is damped), Clamped (never beyond).
//  inertia       after a drag the content keeps its velocity, which decays by decelerationRate per
//                second (below 1 pixel per second it stops).
//  normalizedPosition  (0, 0) bottom-left to (1, 1) top-right of the scrollable range; bound
//                scroll bars show it (their size is the visible share) and move it when dragged.
// The motion runs in late update; onValueChanged(normalizedPosition) follows every move.
#include "engine/core/Event.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  ENGINE_OBJECT(ScrollRect, UIBehaviour, "engine.ScrollRect")

 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  ScrollRect() = default;
  ~ScrollRect() override;

  RectTransform* content() const { return m_Content.get(); }
  void set_content(RectTransform* r);
  // The visible area; none uses this node's rect.
  RectTransform* viewport() const { return m_Viewport.get(); }
  void set_viewport(RectTransform* r);
  bool horizontal() const { return m_Horizontal; }
  void set_horizontal(bool v) { m_Horizontal = v; }
  bool vertical() const { return m_Vertical; }
  void set_vertical(bool v) { m_Vertical = v; }
  MovementType movementType() const { return m_MovementType; }
  void set_movementType(MovementType v) { m_MovementType = v; }
  float elasticity() const { return m_Elasticity; }
  void set_elasticity(float v) { m_Elasticity = v > 0 ? v : 0; }
  bool inertia() const { return m_Inertia; }
  void set_inertia(bool v) { m_Inertia = v; }
  float decelerationRate() const { return m_DecelerationRate; }
  void set_decelerationRate(float v) { m_DecelerationRate = v > 0 ? (v < 1 ? v : 1) : 0; }
  float scrollSensitivity() const { return m_ScrollSensitivity; }
  void set_scrollSensitivity(float v) { m_ScrollSensitivity = v; }
  Scrollbar* horizontalScrollbar() const { return m_HorizontalScrollbar.get(); }
  void set_horizontalScrollbar(Scrollbar* s);
  Scrollbar* verticalScrollbar() const { return m_VerticalScrollbar.get(); }
  void set_verticalScrollbar(Scrollbar* s);

  Vector2 velocity() const { return m_Velocity; }
  void set_velocity(Vector2 v) { m_Velocity = v; }
  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void set_normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  Event<Vector2>& onValueChanged() { return m_OnValueChanged; }

  void StopMovement() { m_Velocity = {}; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  // One step of the motion (late update calls it with the frame's unscaled time).
  void Advance(float dt);

  static void Describe(Descriptor<ScrollRect>& d);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Box {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  RectTransform* viewRect() const;
  // The viewport's rect and the content's, both in the viewport's space; content smaller than the
  // view is widened to it around the content's pivot, so it has no range to scroll.
  Box ViewBounds() const;
  Box ContentBounds() const;
  // How far the content must move to be back within the limits if it moved by delta.
  Vector2 CalculateOffset(Vector2 delta) const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  void SetContentAnchoredPosition(Vector2 position);
  void UpdateScrollbars();
  void HookScrollbar(Scrollbar* s, int axis);
  void UnhookScrollbars();

  WeakRef<RectTransform> m_Content;
  WeakRef<RectTransform> m_Viewport;
  bool m_Horizontal = true;
  bool m_Vertical = true;
  MovementType m_MovementType = MovementType::Elastic;
  float m_Elasticity = 0.1f;
  bool m_Inertia = true;
  float m_DecelerationRate = 0.135f;
  float m_ScrollSensitivity = 1.0f;
  WeakRef<Scrollbar> m_HorizontalScrollbar;
  WeakRef<Scrollbar> m_VerticalScrollbar;
  Event<Vector2> m_OnValueChanged;

  Vector2 m_Velocity;
  bool m_Dragging = false;
  bool m_Scrolling = false;
  Vector2 m_PointerStartLocal;
  Vector2 m_ContentStartPosition;
  Vector2 m_PrevPosition;
  bool m_HavePrev = false;
  bool m_UpdatingScrollbars = false;
  Event<float>::Token m_HorizontalToken{};
  Event<float>::Token m_VerticalToken{};
  WeakRef<Scrollbar> m_HookedHorizontal;
  WeakRef<Scrollbar> m_HookedVertical;
};

}  // namespace engine
