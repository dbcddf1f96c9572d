#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// One scripted input event, delivered at the start of its frame.
struct ScriptedInput {
  enum class Kind { PointerDown, PointerMove, PointerUp, Scroll, BackKey, Submit, Cancel, Move };
  Kind kind = Kind::PointerDown;
  int pointerId = 0;
  int button = 0;       // 0 primary, 1 right, 2 middle
  Vector2 position;     // screen pixels, origin bottom-left
  Vector2 scrollDelta;  // wheel-down is positive y
  Vector2 moveVector;   // navigation direction for Kind::Move
};

// A frame-indexed list of input events read from text, one command per line:
//
//   # comment                          blank lines and '#' comments are skipped
//   <frame> tap <x> <y>                press and release at the same point in that frame
//   <frame> down <x> <y> [id] [button] press (default id 0, primary button)
//   <frame> move <x> <y> [id]          move a pressed pointer
//   <frame> up <x> <y> [id] [button]   release
//   <frame> drag <x0> <y0> <x1> <y1> <frames> [id]
//                                      press at <frame>, move in equal steps over <frames> frames,
//                                      release at the end point on the last one
//   <frame> wheel <x> <y> <dy> [dx]    scroll wheel over a point (wheel-down is positive dy)
//   <frame> back                       the device back key (released in that frame)
//   <frame> submit | cancel            navigation submit or cancel to the selected control
//   <frame> nav left|right|up|down     navigation move
//
// Frames count from 0, the first stepped frame. Events of one frame keep their line order.
// A drag must end by frame 2^31 - 1.
class InputScript {
 public:
  // Throws FormatException("input line N: ...") on a malformed line; nothing is kept then.
  static InputScript Parse(std::string_view text);
  static InputScript Load(const std::string& path);

  // A file may expand to at most this many events (drags expand to one per frame).
  static constexpr std::size_t kMaxEvents = 1000000;

  void Add(int frame, const ScriptedInput& input) {
    m_Frames[frame].push_back(input);
    ++m_Count;
  }
  // Hands the events of a frame to engine::Input, to be seen by the next Player::Step: pointer
  // events (a non-primary button goes as the mouse, id -2 or -3; wheel as the mouse, id -1),
  // the back key as an Escape press, submit and cancel as button presses, navigation as the
  // "Horizontal"/"Vertical" axes for that one frame.
  void QueueFrame(int frame) const;
  const std::vector<ScriptedInput>& EventsAt(int frame) const;
  int lastFrame() const { return m_Frames.empty() ? -1 : m_Frames.rbegin()->first; }
  bool empty() const { return m_Frames.empty(); }

 private:
  std::map<int, std::vector<ScriptedInput>> m_Frames;
  std::size_t m_Count = 0;
};

}  // namespace engine
