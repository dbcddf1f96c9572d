/*
 * Turns input recorded between frames into a snapshot that stays stable for one frame. Producers
 * append events to a queue under a mutex; BeginFrame swaps that queue out, drops the previous
 * frame's downs and ups, ages the touches and replays the events in arrival order. The getters
 * then read the resulting sets and lists, where held entries survive from frame to frame. Only the
 * queue and the axes are locked for readers and writers alike, so BeginFrame and the other getters
 * belong on the same thread.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// One record for every sort of event. The kind decides which field counts: key for the key kinds,
// pointer for Pointer, button for the button kinds; the others keep their defaults.
struct Queued {
  enum Kind { KeyDown, KeyUp, Pointer, ButtonDown, ButtonUp } kind;
  KeyCode key = KeyCode::None;
  PointerEvent pointer;
  std::string button;
};

struct State {
  std::mutex mutex;
  std::vector<Queued> queue;
  // Current frame.
  std::set<int> keysDown, keysUp, keysHeld;
  std::vector<PointerEvent> pointers;
  std::set<int> pointersHeld;
  // The transparent comparator lets the getters look up a string_view without building a
  // std::string.
  std::set<std::string, std::less<>> buttonsDown, buttonsUp, buttonsHeld;
  std::map<std::string, float, std::less<>> axes;
  Vector2 mouse;
  std::vector<Touch> touches;
  std::vector<int> endNextFrame;  // fingers released in the frame they went down
  bool pointersTaken = false;
  bool warnedUntaken = false;
};

State& S() {
  // Never destroyed: objects released during exit may still reach it.
  static State* s = new State;
  return *s;
}

void Push(Queued q) {
  std::lock_guard lock(S().mutex);
  S().queue.push_back(std::move(q));
}

// Buttons 0, 1 and 2 become ids -1, -2 and -3, which cannot collide with touch ids, as those start
// at 0.
int MouseButtonToPointer(int button) { return -1 - button; }

// The result points into the vector, so it is good only until a touch is added or erased.
Touch* FindTouch(State& s, int id) {
  for (auto& t : s.touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

// Ends the touches of the last frame, then makes the rest stationary until an event moves them.
void AgeTouches(State& s) {
  std::erase_if(s.touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  const float dt = Time::unscaledDeltaTime();
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2();
    t.deltaTime += dt;
  }
  // Runs after the loop above, which would otherwise turn Ended back into Stationary. A tap by
  // finger 3 thus shows Began in frame N, Ended in N+1, and is erased in N+2.
  for (int id : s.endNextFrame)
    if (Touch* t = FindTouch(s, id)) t->phase = TouchPhase::Ended;
  s.endNextFrame.clear();
}

void ApplyTouch(State& s, const PointerEvent& e) {
  Touch* t = FindTouch(s, e.pointerId);
  switch (e.phase) {
    case PointerPhase::Down:
      // A second Down for a known finger restarts its entry in place, which keeps one entry per
      // finger id.
      if (!t) t = &s.touches.emplace_back();
      *t = Touch{};
      t->fingerId = e.pointerId;
      t->position = t->rawPosition = e.position;
      break;
    case PointerPhase::Move:
      if (!t) return;
      // Adds up over several moves in one frame: from x 10 to 14 to 20 gives a delta of 10. The
      // old position is needed here, so it is overwritten only afterwards.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->deltaTime = 0;
      // A finger that moves in the frame it went down still reports Began, so the press is not
      // hidden.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (!t) return;
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // Released in the frame of its press: the phase stays Began and the end is put off to the
      // next AgeTouches.
      if (t->phase == TouchPhase::Began)
        s.endNextFrame.push_back(t->fingerId);
      else
        t->phase = e.phase == PointerPhase::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      break;
    case PointerPhase::Wheel:
      break;
  }
}

}  // namespace

void Input::QueueKeyDown(KeyCode key) { Push({Queued::KeyDown, key, {}, {}}); }
void Input::QueueKeyUp(KeyCode key) { Push({Queued::KeyUp, key, {}, {}}); }
// After BeginFrame the key answers both down and up, but not held, because the release erases it
// from the held set.
void Input::QueueKeyPress(KeyCode key) {
  QueueKeyDown(key);
  QueueKeyUp(key);
}
void Input::QueuePointer(const PointerEvent& e) { Push({Queued::Pointer, KeyCode::None, e, {}}); }
void Input::QueueButtonDown(const std::string& button) { Push({Queued::ButtonDown, KeyCode::None, {}, button}); }
void Input::QueueButtonUp(const std::string& button) { Push({Queued::ButtonUp, KeyCode::None, {}, button}); }
// Takes effect at once instead of waiting for BeginFrame, and holds until the next call or Reset.
void Input::SetAxis(const std::string& axis, float value) {
  std::lock_guard lock(S().mutex);
  S().axes[axis] = value;
}

bool Input::hasQueuedInput() {
  std::lock_guard lock(S().mutex);
  return !S().queue.empty();
}

void Input::BeginFrame() {
  State& s = S();
  std::vector<Queued> q;
  {
    // The lock covers only the swap. Events pushed during the replay land in the emptied queue and
    // belong to the next frame.
    std::lock_guard lock(s.mutex);
    q.swap(s.queue);
  }
  // The held sets are left alone here: a key stays held until its KeyUp arrives.
  s.keysDown.clear();
  s.keysUp.clear();
  s.pointers.clear();
  s.pointersTaken = false;
  s.buttonsDown.clear();
  s.buttonsUp.clear();
  // Has to precede the replay, or a new Began would become Stationary and a new Ended would be
  // erased unseen.
  AgeTouches(s);
  for (auto& e : q) {
    switch (e.kind) {
      case Queued::KeyDown:
        s.keysDown.insert(static_cast<int>(e.key));
        s.keysHeld.insert(static_cast<int>(e.key));
        break;
      case Queued::KeyUp:
        s.keysUp.insert(static_cast<int>(e.key));
        s.keysHeld.erase(static_cast<int>(e.key));
        break;
      case Queued::Pointer:
        s.pointers.push_back(e.pointer);
        if (e.pointer.pointerId >= 0) ApplyTouch(s, e.pointer);
        // The mouse position follows the mouse pointers and finger 0; further fingers do not move
        // it.
        if (e.pointer.pointerId < 0 || e.pointer.pointerId == 0) s.mouse = e.pointer.position;
        if (e.pointer.phase == PointerPhase::Down) s.pointersHeld.insert(e.pointer.pointerId);
        if (e.pointer.phase == PointerPhase::Up || e.pointer.phase == PointerPhase::Cancel)
          s.pointersHeld.erase(e.pointer.pointerId);
        break;
      case Queued::ButtonDown:
        s.buttonsDown.insert(e.button);
        s.buttonsHeld.insert(e.button);
        break;
      case Queued::ButtonUp:
        s.buttonsUp.insert(e.button);
        s.buttonsHeld.erase(e.button);
        break;
    }
  }
}

void Input::MarkPointerEventsTaken() { S().pointersTaken = true; }

// Logs at most once until Reset clears the flag.
void Input::WarnIfPointerEventsUntaken() {
  State& s = S();
  if (s.pointers.empty() || s.pointersTaken || s.warnedUntaken) return;
  s.warnedUntaken = true;
  Log::Warning("Pointer input reaches nothing: the scene has no EventSystem");
}

void Input::Reset() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.pointersTaken = false;
  s.warnedUntaken = false;
  s.queue.clear();
  s.keysDown.clear();
  s.keysUp.clear();
  s.keysHeld.clear();
  s.pointers.clear();
  s.pointersHeld.clear();
  s.buttonsDown.clear();
  s.buttonsUp.clear();
  s.buttonsHeld.clear();
  s.axes.clear();
  s.touches.clear();
  s.endNextFrame.clear();
  s.mouse = Vector2();
}

bool Input::GetKeyDown(KeyCode key) { return S().keysDown.count(static_cast<int>(key)) > 0; }
bool Input::GetKeyUp(KeyCode key) { return S().keysUp.count(static_cast<int>(key)) > 0; }
bool Input::GetKey(KeyCode key) { return S().keysHeld.count(static_cast<int>(key)) > 0; }
bool Input::anyKey() { return !S().keysHeld.empty() || !S().pointersHeld.empty(); }
bool Input::anyKeyDown() {
  if (!S().keysDown.empty()) return true;
  for (auto& p : S().pointers)
    if (p.phase == PointerPhase::Down) return true;
  return false;
}
const std::vector<PointerEvent>& Input::pointerEvents() { return S().pointers; }
Vector2 Input::mousePosition() { return S().mouse; }

bool Input::GetMouseButton(int button) {
  // Touch 0 counts as the left button, as on a device.
  return S().pointersHeld.count(MouseButtonToPointer(button)) > 0 || (button == 0 && S().pointersHeld.count(0) > 0);
}
// Scans the frame's events instead of the held set, so a press released within the same frame
// still counts.
bool Input::GetMouseButtonDown(int button) {
  for (auto& p : S().pointers)
    if (p.phase == PointerPhase::Down &&
        (p.pointerId == MouseButtonToPointer(button) || (button == 0 && p.pointerId == 0)))
      return true;
  return false;
}
// A canceled pointer leaves the held set but is not reported as a button release.
bool Input::GetMouseButtonUp(int button) {
  for (auto& p : S().pointers)
    if (p.phase == PointerPhase::Up &&
        (p.pointerId == MouseButtonToPointer(button) || (button == 0 && p.pointerId == 0)))
      return true;
  return false;
}
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// Returns a copy, which stays valid when the next BeginFrame changes the list.
Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) throw ArgumentException("Index out of bounds.");
  return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::GetButtonDown(std::string_view b) { return S().buttonsDown.find(b) != S().buttonsDown.end(); }
bool Input::GetButtonUp(std::string_view b) { return S().buttonsUp.find(b) != S().buttonsUp.end(); }
bool Input::GetButton(std::string_view b) { return S().buttonsHeld.find(b) != S().buttonsHeld.end(); }
// An axis that was never set reads as 0.
float Input::GetAxis(std::string_view axis) {
  std::lock_guard lock(S().mutex);
  auto it = S().axes.find(axis);
  return it == S().axes.end() ? 0.0f : it->second;
}

}  // namespace engine
