#pragma once
// engine::Input: the input of the current frame, fed by the runner or by tests.
//  - Queue* calls record events for the next frame; Player::Step makes them current during its
//    input phase, so each event is visible for exactly one frame (GetKeyUp(KeyCode::Escape) is
//    "the back key was released in this frame").
//  - Pointer events (press, move, release, wheel) are kept in order for the UI's event system,
//    which reads pointerEvents(); the mouse position and held buttons follow them.
//  - Navigation: axes ("Horizontal", "Vertical") are set and stay until changed; buttons
//    ("Submit", "Cancel") are queued like keys.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Menu = 319,
  Mouse0 = 323,
  Mouse1 = 324,
  Mouse2 = 325,
};

enum class PointerPhase { Down, Move, Up, Wheel, Cancel };

// The phase of a touch in the current frame.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen in the current frame, made from the pointer events of touches (ids 0
// and up). A touch shows Began in the frame it went down, Moved or Stationary while held, and
// Ended (or Canceled) in the frame after its release; a touch pressed and released within one
// frame (a scripted tap) shows Began in that frame and Ended in the next, so a script that waits
// for Began sees every tap.
struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 rawPosition;    // where it went down
  Vector2 deltaPosition;  // moved since the previous frame
  float deltaTime = 0;    // seconds since its position last changed
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
  float pressure = 1;
};

struct PointerEvent {
  int pointerId = 0;  // touches 0..n, or the mouse (-1 left, -2 right, -3 middle)
  PointerPhase phase = PointerPhase::Down;
  Vector2 position;     // screen pixels, origin bottom-left
  Vector2 scrollDelta;  // for Wheel
};

class Input {
 public:
  static void QueueKeyDown(KeyCode key);
  static void QueueKeyUp(KeyCode key);
  // Press and release in the same frame.
  static void QueueKeyPress(KeyCode key);
  static void QueuePointer(const PointerEvent& e);
  static void QueueButtonDown(const std::string& button);
  static void QueueButtonUp(const std::string& button);
  static void SetAxis(const std::string& axis, float value);

  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  static const std::vector<PointerEvent>& pointerEvents();
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Touches of the current frame, ended ones included (see Touch).
  static int touchCount();
  // The touch at index 0..touchCount()-1 in the order the fingers went down; ArgumentException
  // ("Index out of bounds.") outside that range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool touchSupported() { return true; }
  static bool multiTouchEnabled() { return true; }
  static bool GetButtonDown(std::string_view button);
  static bool GetButtonUp(std::string_view button);
  static bool GetButton(std::string_view button);
  static float GetAxis(std::string_view axis);
  static float GetAxisRaw(std::string_view axis) { return GetAxis(axis); }
  // Whether anything is queued for the next frame (a movie cancelled by input looks at this).
  static bool hasQueuedInput();

  // An event system took this frame's pointer events. After the input hooks the frame loop
  // warns, once, when pointer events came and nothing took them: the scene has no EventSystem,
  // so taps and drags reach nothing.
  static void MarkPointerEventsTaken();
  static void WarnIfPointerEventsUntaken();

  // Frame loop: makes the queued events current.
  static void BeginFrame();
  static void Reset();
};

}  // namespace engine
