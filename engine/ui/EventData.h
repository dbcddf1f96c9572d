#pragma once
// The data that travels with pointer, selection and navigation events. Plain records: the event
// system fills them, handlers read them (and may mark them used).
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Node;
class Camera;
class EventSystem;
class BaseRaycaster;

// The kinds of event a handler can take, in the order the event trigger lists them.
enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16,
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

// One graphic under the pointer.
struct RaycastResult {
  WeakRef<Node> gameObject;
  BaseRaycaster* module = nullptr;
  float distance = 0;
  int index = 0;  // position in the sorted result list
  int depth = 0;  // draw depth within the root canvas; higher is above
  int sortingLayer = 0;
  int sortingOrder = 0;  // of the root canvas
  Vector3 worldPosition;
  Vector2 screenPosition;
  bool isValid() const { return gameObject.alive(); }
  void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system = nullptr) : m_EventSystem(system) {}
  virtual ~BaseEventData() = default;

  EventSystem* eventSystem() const { return m_EventSystem; }
  // The event system's current selection, or nullptr.
  Node* selectedObject() const;

  bool used() const { return m_Used; }
  void Use() { m_Used = true; }
  void Reset() { m_Used = false; }

 private:
  EventSystem* m_EventSystem;
  bool m_Used = false;
};

class AxisEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };
  using BaseEventData::BaseEventData;

  InputButton button = InputButton::Left;
  int pointerId = 0;
  Vector2 position;  // screen pixels, origin bottom-left
  Vector2 delta;     // movement since the last event of this pointer
  Vector2 pressPosition;
  Vector2 scrollDelta;  // wheel-down is positive y
  float clickTime = 0;
  int clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  WeakRef<Node> pointerEnter;
  WeakRef<Node> pointerPress;  // the node that took the press and gets pointer-up
  WeakRef<Node> lastPress;
  WeakRef<Node> rawPointerPress;  // what was under the pointer at the press
  WeakRef<Node> pointerDrag;      // the drag handler found at the press
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<WeakRef<Node>> hovered;
  Camera* pressEventCamera = nullptr;  // none for overlay canvases
  Camera* enterEventCamera = nullptr;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
  bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
