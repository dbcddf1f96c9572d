#pragma once
// Scene-anchored UI: elements of a screen-space canvas (name plates, health bars, markers) that
// follow objects of the 3D scene.
//  - SceneUI sits on a UI node and names the scene transform it follows, an offset from it in
//    world units and a drawing priority (higher draws on top).
//  - SceneUIManager sits on a full-canvas UI rectangle. In the late update (after every update
//    has moved cameras and targets, before the tweens) it places each registered element at the
//    screen point of its target and re-orders the element nodes so that higher priorities, and
//    within a priority the elements lower on the screen (then further right), are drawn on top.
// Elements and targets are held weakly: an element whose target is gone keeps its position and is
// still ordered; an element whose own node (or component) is gone leaves the list.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Descriptor.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

class SceneUI : public engine::Behaviour {
  ENGINE_OBJECT(SceneUI, engine::Behaviour, "SceneUI")
 public:
  engine::WeakRef<engine::Transform> target;
  engine::Vector3 offset;
  std::int32_t priority = 0;
  // The element's own UI rectangle, found when the component wakes (or first needed).
  engine::WeakRef<engine::RectTransform> rectTrans;

  // The anchored position of the element's rectangle; (0, 0) without one.
  engine::Vector2 position();
  void set_position(engine::Vector2 p);

  // Nothing moves until the manager's next step. A null target is an absent one.
  void Set(engine::Transform* newTarget, float x, float y, float z, std::int32_t newPriority);

  engine::RectTransform* rect();

  void Awake() override;

  static void Describe(engine::Descriptor<SceneUI>& d);
};

class SceneUIManager : public engine::Behaviour {
  ENGINE_OBJECT(SceneUIManager, engine::Behaviour, "SceneUIManager")
 public:
  // Makes ui's node a child of this node (keeping its local placement), places it at once and
  // appends it to the list; the same element added twice is listed twice. Null raises
  // ArgumentNullException("ui").
  void AddUI(SceneUI* ui);
  // Removes the first occurrence; the node is neither moved nor destroyed.
  void RemoveUI(SceneUI* ui);
  // Empties the list; nodes are untouched.
  void Clear();

  // The living elements, in drawing order after each step.
  std::vector<SceneUI*> sceneUIList() const;
  int count() const { return static_cast<int>(m_SceneUIList.size()); }
  // The manager's own rectangle, found at start or when first needed.
  engine::RectTransform* canvasTrans();

  // The per-frame step: placement, sort and sibling walk. Runs in LateUpdate; public for tools.
  void Step();

  void Start() override;
  void LateUpdate() override { Step(); }

  static void Describe(engine::Descriptor<SceneUIManager>& d);

 private:
  struct Entry {
    engine::WeakRef<SceneUI> ui;
    std::shared_ptr<SceneUI> held;  // during a step
    std::int32_t priority = 0;
    float x = 0;
    float y = 0;
  };
  struct Projection {
    engine::Camera* camera = nullptr;
    engine::Vector2 size;
    engine::Vector2 pivot;
  };
  Projection CurrentProjection();
  static void UpdatePosition(SceneUI& ui, engine::RectTransform* rect, const Projection& p);

  engine::WeakRef<engine::RectTransform> m_CanvasTrans;
  std::vector<Entry> m_SceneUIList;
  std::vector<engine::Node*> m_Order;                 // scratch of the sibling walk
  std::vector<engine::Node*> m_Parents;               // scratch: the distinct parents of the elements
  std::vector<std::shared_ptr<engine::Node>> m_Held;  // scratch: elements held across notices
};

// Makes SceneUI and SceneUIManager known by name to templates.
void RegisterAnchoredTypes();
