#pragma once
// Orvex::UIScroller: a scroll rectangle that moves one content node along one axis inside its own
// rect (the view). Drags move the content (with a rubber band past the edges when elastic), the
// wheel nudges it, and after all updates the integration step runs inertia (the velocity falls to
// m_DecelerationRate per second and stops below 1 unit/s) and the spring that pulls over-stretched
// content back (a critically damped smooth damp with smooth time m_Elasticity), on the unscaled
// clock. OnPositionChanged is the hook subclasses use; this class never raises onValueChanged.
// The table view (UITableView) derives from it and supplies the content.
#include <array>

#include "engine/core/Descriptor.h"
#include "engine/core/Event.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace Orvex {

class UIScroller : public engine::UIBehaviour,
                   public engine::ICanvasElement,
                   public engine::ILayoutElement,
                   public engine::ILayoutGroup,
                   public engine::IInitializePotentialDragHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler,
                   public engine::IScrollHandler {
  ENGINE_OBJECT(UIScroller, engine::UIBehaviour, "Orvex.UIScroller")

 public:
  enum class Direction : int32_t { Horizontal = 0, Vertical = 1 };
  enum class MovementType : int32_t { Elastic = 0, Clamped = 1 };
  using OnValueChanged = engine::Event<float>;

  UIScroller() = default;
  ~UIScroller() override;

  // Position-changed listeners; raised by subclasses (the table view), never by this class.
  OnValueChanged& onValueChanged() { return m_OnValueChanged; }

  // ---- template fields ----
  Direction m_Direction = Direction::Vertical;
  MovementType m_MovementType = MovementType::Elastic;
  float m_Elasticity = 0.1f;
  bool m_Inertia = true;
  float m_DecelerationRate = 0.135f;
  float m_ScrollSensitivity = 20.0f;

  // ---- properties ----
  float velocity() const { return m_Velocity[axis()]; }
  void set_velocity(float v) { m_Velocity[axis()] = v; }
  engine::Vector2 velocityVector() const { return m_Velocity; }
  void set_velocityVector(engine::Vector2 v) { m_Velocity = v; }
  virtual float normalizedPosition() { return GetNormalizedPosition(axis()); }
  virtual void set_normalizedPosition(float value) { SetNormalizedPosition(value, axis()); }
  engine::RectTransform* content() const { return m_Content.get(); }
  void set_content(engine::RectTransform* content) { m_Content = content; }
  engine::RectTransform* viewRect() const { return m_RectTransform; }
  bool dragging() const { return m_Dragging; }
  const engine::Bounds& contentBounds() const { return m_ContentBounds; }
  const engine::Bounds& viewBounds() const { return m_ViewBounds; }

  // ---- life cycle and canvas element ----
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  bool IsActive() const override;
  void OnRectTransformDimensionsChange() override;
  void Rebuild(engine::CanvasUpdate executing) override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  engine::Transform* transform() const override { return Component::transform(); }
  bool IsDestroyed() const override { return destroyed(); }

  // ---- pointer handlers ----
  void OnScroll(engine::PointerEventData& data) override;
  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;

  // The integration step, after all updates.
  void LateUpdate() override;

  // ---- layout element and group: no sizes, no layout ----
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return -1; }
  float preferredWidth() const override { return -1; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return -1; }
  float preferredHeight() const override { return -1; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return -1; }
  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override {}

  // ---- steps, public for tests and tools ----
  float GetNormalizedPosition(int axis);
  void SetNormalizedPosition(float value, int axis);
  static float RubberDelta(float overStretching, float viewSize);
  // The critically damped spring the integration step uses (maximum speed unlimited).
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime);
  void UpdateBounds();
  engine::Bounds GetBounds();
  engine::Vector2 CalculateOffset(engine::Vector2 delta) const;
  void UpdatePrevData();
  void EnsureLayoutHasRebuilt();
  void SetDirty();
  void SetDirtyCaching();

  static void Describe(engine::Descriptor<UIScroller>& d);

 protected:
  virtual void SetContentAnchoredPosition(engine::Vector2 position);
  virtual void OnPositionChanged(float val) { (void)val; }
  int axis() const { return m_Direction == Direction::Horizontal ? 0 : 1; }
  engine::Vector2 viewSize() const;
  // Moves the content position a running drag started from (after the content jumped).
  void ShiftDragStart(engine::Vector2 delta) { m_ContentStartPosition += delta; }

  engine::Vector2 m_Velocity;
  bool m_Dragging = false;

 private:
  OnValueChanged m_OnValueChanged;
  engine::Vector2 m_PointerStartLocalCursor;
  engine::Vector2 m_ContentStartPosition;
  engine::Bounds m_ContentBounds;
  engine::Bounds m_ViewBounds;
  engine::Vector2 m_PrevPosition;
  engine::Bounds m_PrevContentBounds;
  engine::Bounds m_PrevViewBounds;
  bool m_HasRebuiltLayout = false;
  std::array<engine::Vector3, 4> m_Corners{};
  engine::WeakRef<engine::RectTransform> m_Content;
  engine::RectTransform* m_RectTransform = nullptr;
};

}  // namespace Orvex
