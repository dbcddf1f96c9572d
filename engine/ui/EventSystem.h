#pragma once
// engine::EventSystem: turns pointer, wheel and navigation input into UI events.
// Each frame (in the frame loop's input phase) the current event system sends update-selected to
// the selection, then handles the frame's pointer events from engine::Input in order, then
// navigation (the "Horizontal"/"Vertical" axes and the "Submit"/"Cancel" buttons). Tests may also
// call ProcessPointerEvent and the Send* functions directly.
// Pointer rules:
//  press    pointer-down to the nearest down handler (else the nearest click handler becomes the
//           press target); initialize-potential-drag at once to the nearest drag handler; a
//           touch enters its hit chain.
//  move     past pixelDragThreshold from the press: begin-drag to that drag handler, then drag on
//           every move. A drag cancels the click but does not send pointer-up.
//  release  pointer-up to the press target; a click when the click handler under the point is the
//           press target and no drag happened; else drop under the point while dragging; then
//           end-drag; a touch exits its hit chain.
//  wheel    scroll to the nearest scroll handler under the point (wheel-down is positive y).
// Pointer ids: touches are 0 and up (primary button); the mouse is -1 left, -2 right, -3 middle.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Input.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class InputScript;

class EventSystem : public UIBehaviour {
  ENGINE_OBJECT(EventSystem, UIBehaviour, "engine.EventSystem")

 public:
  EventSystem() = default;
  ~EventSystem() override;

  // The first enabled event system, or null.
  static EventSystem* current();

  int pixelDragThreshold() const { return m_DragThreshold; }
  void set_pixelDragThreshold(int px) { m_DragThreshold = px < 0 ? 0 : px; }
  bool sendNavigationEvents() const { return m_SendNavigationEvents; }
  void set_sendNavigationEvents(bool v) { m_SendNavigationEvents = v; }

  Node* currentSelectedGameObject() const { return m_CurrentSelected.get(); }
  Node* firstSelectedGameObject() const { return m_FirstSelected.get(); }
  void set_firstSelectedGameObject(Node* n) { m_FirstSelected = n; }
  bool alreadySelecting() const { return m_SelectionGuard; }
  // Sends deselect to the old selection and select to the new one.
  void SetSelectedGameObject(Node* selected);
  void SetSelectedGameObject(Node* selected, BaseEventData& data);

  // Every hit under the pointer's position, topmost first.
  void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results);
  // Whether the pointer (by id; -1 the mouse) is over a UI graphic after its last event.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  // One frame of input processing (the frame loop calls it for the current event system).
  void Process();
  void ProcessPointerEvent(const PointerEvent& e);
  void SendMove(Vector2 moveVector);
  bool SendSubmit();
  bool SendCancel();

  // The event data of a pointer (made on first use).
  PointerEventData& GetPointerData(int pointerId);
  static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessPress(PointerEventData& data, Node* currentOver);
  void ProcessRelease(PointerEventData& data, Node* currentOver, bool cancelled);
  void ProcessDrag(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, Node* newEnter);
  void DeselectIfSelectionChanged(Node* currentOver, BaseEventData& data);
  Node* RaycastFirst(PointerEventData& data);
  void SendUpdateEventToSelectedObject();
  void ProcessNavigation();

  int m_DragThreshold = 10;
  bool m_SendNavigationEvents = true;
  bool m_SelectionGuard = false;
  WeakRef<Node> m_CurrentSelected;
  WeakRef<Node> m_FirstSelected;
  std::map<int, std::unique_ptr<PointerEventData>> m_Pointers;
  std::vector<RaycastResult> m_RaycastResults;
  Vector2 m_LastMoveAxes;
};

}  // namespace engine
