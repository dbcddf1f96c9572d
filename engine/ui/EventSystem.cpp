/*
 * Turns queued pointer events and navigation input into calls on handler interfaces. Each pointer
 * event is raycast against the enabled raycasters, and the topmost hit decides who is entered,
 * pressed, dragged, scrolled or clicked. What must outlast one event, such as press target, drag
 * target and hover chain, lives in a PointerEventData per pointer id until the system is disabled.
 * The current selection is shared: a press may clear it, and navigation is sent to it. A
 * process-wide list of enabled systems decides which one the frame hook runs.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Raycaster.h"

namespace engine {

namespace {

// Enabled systems in the order they were enabled; the front one is current.
std::vector<EventSystem*>& Systems() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* list = new std::vector<EventSystem*>();
  return *list;
}

bool g_WarnedNoRaycaster = false;

// The hook looks up the current system on every frame and holds no pointer to one, so a single
// registration serves systems that come and go.
void EnsureFrameHook() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  Player::AddHook(FramePhase::Input, [] {
    if (EventSystem* es = EventSystem::current()) es->Process();
  });
  Player::AddResetHook([] { g_WarnedNoRaycaster = false; });
}

// Pointer events with no enabled raycaster anywhere hit nothing: say once which canvas lacks one.
void WarnIfNothingCanHit() {
  if (g_WarnedNoRaycaster) return;
  for (BaseRaycaster* r : BaseRaycaster::all())
    if (r->isActiveAndEnabled()) return;
  // Set only after no enabled raycaster was found, so the warning stays armed while input can
  // still hit something.
  g_WarnedNoRaycaster = true;
  std::string where = "the scene has no Canvas";
  for (Canvas* c : Canvas::allCanvases())
    if (c->isActiveAndEnabled()) {
      where = "the Canvas \"" + c->name() + "\" has no GraphicRaycaster";
      break;
    }
  Log::Warning("Pointer input reaches nothing: " + where);
}

PointerEventData::InputButton ButtonOf(int pointerId) {
  switch (pointerId) {
    case -2:
      return PointerEventData::InputButton::Right;
    case -3:
      return PointerEventData::InputButton::Middle;
    default:
      return PointerEventData::InputButton::Left;
  }
}

// Puts the topmost hit first. Priorities of the raycasters decide only between hits of different
// modules; then higher layer, order and depth win, and then the smaller distance. A hit at depth 7
// thus precedes one at depth 3 even if it is farther away.
bool RaycastComparer(const RaycastResult& a, const RaycastResult& b) {
  if (a.module != b.module && a.module && b.module) {
    if (a.module->sortOrderPriority() != b.module->sortOrderPriority())
      return a.module->sortOrderPriority() > b.module->sortOrderPriority();
    if (a.module->renderOrderPriority() != b.module->renderOrderPriority())
      return a.module->renderOrderPriority() > b.module->renderOrderPriority();
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

// A node counts as its own ancestor, so the result is a itself when b lies beneath it. Null means
// separate trees or a null argument.
Node* FindCommonRoot(Node* a, Node* b) {
  for (Node* x = a; x; x = x->parent())
    for (Node* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}

}  // namespace

Node* BaseEventData::selectedObject() const {
  return m_EventSystem ? m_EventSystem->currentSelectedGameObject() : nullptr;
}

// Repeats the removal done in OnDisable; it has no effect when the entry is already gone.
EventSystem::~EventSystem() {
  auto& list = Systems();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

EventSystem* EventSystem::current() {
  auto& list = Systems();
  return list.empty() ? nullptr : list.front();
}

void EventSystem::OnEnable() {
  EnsureFrameHook();
  auto& list = Systems();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventSystem::OnDisable() {
  auto& list = Systems();
  // Leaves the list before any handler runs, so current() no longer returns this system during the
  // exit and end-drag calls below.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Pointers in flight are let go so that nothing stays pressed or hovered.
  for (auto& [id, data] : m_Pointers) {
    HandlePointerExitAndEnter(*data, nullptr);
    if (data->pointerDrag.alive() && data->dragging)
      ExecuteEvents::Execute<IEndDragHandler>(data->pointerDrag.get(), *data, &IEndDragHandler::OnEndDrag);
  }
  m_Pointers.clear();
}

// The button follows from the id, so each mouse button keeps its own press, drag and click state.
// The reference holds until OnDisable clears the map.
PointerEventData& EventSystem::GetPointerData(int pointerId) {
  auto& slot = m_Pointers[pointerId];
  if (!slot) {
    slot = std::make_unique<PointerEventData>(this);
    slot->pointerId = pointerId;
    slot->button = ButtonOf(pointerId);
  }
  return *slot;
}

void EventSystem::SetSelectedGameObject(Node* selected) {
  BaseEventData data(this);
  SetSelectedGameObject(selected, data);
}

void EventSystem::SetSelectedGameObject(Node* selected, BaseEventData& data) {
  // A handler that tries to change the selection while deselect or select is being sent is
  // ignored, which prevents recursion.
  if (m_SelectionGuard) return;
  if (selected == m_CurrentSelected.get()) return;
  m_SelectionGuard = true;
  ExecuteEvents::Execute<IDeselectHandler>(m_CurrentSelected.get(), data, &IDeselectHandler::OnDeselect);
  // Changed between the two calls: deselect handlers still see the old selection through
  // selectedObject(), select handlers the new one.
  m_CurrentSelected = selected;
  ExecuteEvents::Execute<ISelectHandler>(selected, data, &ISelectHandler::OnSelect);
  m_SelectionGuard = false;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results) {
  results.clear();
  // Raycasting enables or disables nothing, so the list can be walked in place.
  const auto& raycasters = BaseRaycaster::all();
  for (std::size_t i = 0; i < raycasters.size(); ++i)
    if (raycasters[i]->isActiveAndEnabled()) raycasters[i]->Raycast(eventData, results);
  // Stable, so hits that compare equal keep the order in which the raycasters added them. The
  // index is rewritten afterwards to give the final position.
  std::stable_sort(results.begin(), results.end(), RaycastComparer);
  for (std::size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

// Answers from the hover state left by the last event and casts nothing; an id with no data yet
// gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = m_Pointers.find(pointerId);
  return it != m_Pointers.end() && it->second->pointerEnter.alive();
}

Node* EventSystem::RaycastFirst(PointerEventData& data) {
  // m_RaycastResults is a scratch buffer, emptied once the front hit is copied out.
  RaycastAll(data, m_RaycastResults);
  data.pointerCurrentRaycast = m_RaycastResults.empty() ? RaycastResult{} : m_RaycastResults.front();
  m_RaycastResults.clear();
  return data.pointerCurrentRaycast.gameObject.get();
}

void EventSystem::Process() {
  SendUpdateEventToSelectedObject();
  // Copy: a handler may queue input for the next frame.
  const std::vector<PointerEvent> events = Input::pointerEvents();
  Input::MarkPointerEventsTaken();
  if (!events.empty()) WarnIfNothingCanHit();
  for (const PointerEvent& e : events) ProcessPointerEvent(e);
  if (m_SendNavigationEvents) ProcessNavigation();
}

void EventSystem::ProcessPointerEvent(const PointerEvent& e) {
  PointerEventData& data = GetPointerData(e.pointerId);
  data.Reset();
  // Must precede the position update: moving from (100, 100) to (130, 140) gives a delta of (30,
  // 40).
  data.delta = e.position - data.position;
  data.position = e.position;
  data.scrollDelta = Vector2::zero();
  switch (e.phase) {
    case PointerPhase::Down: {
      // The distance from this pointer's previous event is not a drag movement, so a press starts
      // with no delta.
      data.delta = Vector2::zero();
      Node* over = RaycastFirst(data);
      ProcessPress(data, over);
      break;
    }
    case PointerPhase::Move: {
      Node* over = RaycastFirst(data);
      // A touch hovers only while it is down; the mouse hovers whenever it moves.
      if (e.pointerId < 0 || data.pointerPress.alive() || data.pointerDrag.alive() || data.eligibleForClick)
        HandlePointerExitAndEnter(data, over);
      ProcessDrag(data);
      break;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      Node* over = RaycastFirst(data);
      const bool cancelled = e.phase == PointerPhase::Cancel;
      // A cancelled touch (taken by the system) ends without a click or a drop.
      if (!cancelled) ProcessDrag(data);
      // Runs after the final drag step, so a release that itself crosses the threshold starts the
      // drag and loses its click instead of counting as both.
      ProcessRelease(data, over, cancelled);
      if (e.pointerId >= 0) HandlePointerExitAndEnter(data, nullptr);
      break;
    }
    case PointerPhase::Wheel: {
      data.delta = Vector2::zero();
      // Present only while the handlers run; cleared below so that IsScrolling() is false
      // afterwards.
      data.scrollDelta = e.scrollDelta;
      Node* over = RaycastFirst(data);
      if (e.pointerId < 0) HandlePointerExitAndEnter(data, over);
      ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, data, &IScrollHandler::OnScroll);
      data.scrollDelta = Vector2::zero();
      break;
    }
  }
}

void EventSystem::ProcessPress(PointerEventData& data, Node* currentOver) {
  data.eligibleForClick = true;
  data.delta = Vector2::zero();
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  data.pressEventCamera =
      data.pointerCurrentRaycast.module ? data.pointerCurrentRaycast.module->eventCamera() : nullptr;

  // Comes before pointer-down, so a handler that selects its own node there is not deselected
  // again by the same press.
  DeselectIfSelectionChanged(currentOver, data);
  // A touch usually enters its chain here, as its moves hover only after a press.
  if (data.pointerEnter.get() != currentOver) HandlePointerExitAndEnter(data, currentOver);

  Node* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(currentOver, data, &IPointerDownHandler::OnPointerDown);
  // Without a down handler the click handler becomes the press target, because ProcessRelease
  // clicks only when the press target and the click handler are the same node.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOver);

  const float now = Time::unscaledTime();
  // Repeated presses on the same node count up when less than 0.3 apart. Presses at 1.0, 1.2 and
  // 1.6 give counts 1, 2 and 1, since each press restarts the interval.
  if (pressed && pressed == data.lastPress.get()) {
    data.clickCount = now - data.clickTime < 0.3f ? data.clickCount + 1 : 1;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress = pressed;
  data.rawPointerPress = currentOver;

  // Looked up separately from the press target, so a press on a button inside a draggable parent
  // can still drag the parent.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOver);
  if (Node* drag = data.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  Node* drag = data.pointerDrag.get();
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    // Compared as squares, which avoids a root. With a threshold of 10, an offset of (6, 8) gives
    // 100 against 100 and starts the drag.
    const float threshold = static_cast<float>(m_DragThreshold);
    const bool past =
        !data.useDragThreshold || (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold;
    if (!past) return;
    // Sent before the flag changes, so begin-drag handlers still see dragging as false.
    ExecuteEvents::Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
    data.dragging = true;
    // The press target keeps its press (pointer-up comes at release), but no click follows.
    data.eligibleForClick = false;
  }
  // Read again from the weak reference because the begin-drag handler may have destroyed the node.
  if (Node* d = data.pointerDrag.get()) ExecuteEvents::Execute<IDragHandler>(d, data, &IDragHandler::OnDrag);
}

void EventSystem::ProcessRelease(PointerEventData& data, Node* currentOver, bool cancelled) {
  Node* pressed = data.pointerPress.get();
  // Pointer-up goes out even for a cancelled pointer; only the click and the drop depend on
  // cancelled.
  ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
  Node* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOver);
  if (pressed && pressed == clickHandler && data.eligibleForClick && !cancelled)
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, data, &IPointerClickHandler::OnPointerClick);
  else if (data.pointerDrag.alive() && data.dragging && !cancelled)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOver, data, &IDropHandler::OnDrop);

  data.eligibleForClick = false;
  // Kept after the press ends so that the next ProcessPress can recognise a repeated click.
  data.lastPress = pressed;
  data.pointerPress.reset();
  data.rawPointerPress.reset();

  // End-drag follows the drop, and the drag fields are reset only after it, so both kinds of
  // handler can still read what was dragged.
  if (Node* drag = data.pointerDrag.get(); drag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, data, &IEndDragHandler::OnEndDrag);
  data.dragging = false;
  data.pointerDrag.reset();
}

// Moves the hover from one node to another, telling only the nodes whose state changes. From a
// child of A to B, where A and B share the parent Root, the child and A get exit and B gets enter,
// while Root hears nothing.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, Node* newEnter) {
  if (!newEnter || !data.pointerEnter.alive()) {
    // Also taken when the entered node has been destroyed: the parent walk can no longer start
    // from it, so the recorded chain tells which survivors need an exit. The new chain is then
    // entered in full. The copy keeps the loop independent of changes to data.hovered.
    const auto hovered = data.hovered;
    for (const auto& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(h.get(), data, &IPointerExitHandler::OnPointerExit);
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter.reset();
      return;
    }
  }
  if (data.pointerEnter.get() == newEnter) return;
  Node* common = FindCommonRoot(data.pointerEnter.get(), newEnter);
  for (Node* t = data.pointerEnter.get(); t && t != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerExitHandler>(t, data, &IPointerExitHandler::OnPointerExit);
    data.hovered.erase(std::remove(data.hovered.begin(), data.hovered.end(), WeakRef<Node>(t)), data.hovered.end());
  }
  // Switched between the two walks, so exit handlers still read the old target and enter handlers
  // the new one.
  data.pointerEnter = newEnter;
  for (Node* t = newEnter; t && t != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(t, data, &IPointerEnterHandler::OnPointerEnter);
    data.hovered.emplace_back(t);
  }
}

// Only ever clears the selection; choosing a new one is left to handlers. A press on empty space
// finds no select handler and so deselects.
void EventSystem::DeselectIfSelectionChanged(Node* currentOver, BaseEventData& data) {
  Node* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOver);
  if (selectable != m_CurrentSelected.get()) SetSelectedGameObject(nullptr, data);
}

void EventSystem::SendUpdateEventToSelectedObject() {
  Node* selected = m_CurrentSelected.get();
  if (!selected) return;
  BaseEventData data(this);
  ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
}

// The dead zone is a circle, compared as squares: at 0.6, (0.5, 0.2) gives 0.29 against 0.36 and
// counts as None. Ties go to the vertical axis, so (0.5, 0.5) is Up.
MoveDirection EventSystem::DetermineMoveDirection(float x, float y, float deadZone) {
  if (x * x + y * y < deadZone * deadZone) return MoveDirection::None;
  if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
  return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

void EventSystem::SendMove(Vector2 moveVector) {
  AxisEventData data(this);
  data.moveVector = moveVector;
  data.moveDir = DetermineMoveDirection(moveVector.x, moveVector.y);
  if (data.moveDir == MoveDirection::None) return;
  ExecuteEvents::Execute<IMoveHandler>(m_CurrentSelected.get(), data, &IMoveHandler::OnMove);
}

bool EventSystem::SendSubmit() {
  BaseEventData data(this);
  return ExecuteEvents::Execute<ISubmitHandler>(m_CurrentSelected.get(), data, &ISubmitHandler::OnSubmit);
}

bool EventSystem::SendCancel() {
  BaseEventData data(this);
  return ExecuteEvents::Execute<ICancelHandler>(m_CurrentSelected.get(), data, &ICancelHandler::OnCancel);
}

void EventSystem::ProcessNavigation() {
  const Vector2 axes{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
  // A move is sent when the axes leave the dead zone, not on every frame they stay there.
  const bool moving = DetermineMoveDirection(axes.x, axes.y) != MoveDirection::None;
  // Compares with the axes of the previous call, so a held direction sends one move and the axes
  // must fall back into the dead zone before the next.
  const bool wasMoving = DetermineMoveDirection(m_LastMoveAxes.x, m_LastMoveAxes.y) != MoveDirection::None;
  m_LastMoveAxes = axes;
  if (moving && !wasMoving) SendMove(axes);
  if (Input::GetButtonDown("Submit")) SendSubmit();
  if (Input::GetButtonDown("Cancel")) SendCancel();
}

}  // namespace engine
