/*
 * Reads a text script of timed input and replays it frame by frame into Input. Load reads the file
 * and Parse turns each line, made of a frame, a command and its arguments, into events stored
 * under their frame. QueueFrame then sends one frame's events in the order they were added. It
 * also looks at the frame before to release navigation axes, so frames need to be queued one after
 * another. A malformed line throws with its line number, and no partial script is returned.
 */
#include "engine/ui/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/base/Exception.h"
#include "engine/core/Input.h"

namespace engine {

namespace {

// The words are views into the line and are valid only as long as its text. Carriage return counts
// as a blank, so files with Windows line ends parse the same.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Trailing blanks leave start at the end of the line, and no empty word is added.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Reads arguments by word index: 0 is the frame, 1 the command, and arguments start at 2. It only
// refers to the word list, which must outlive it.
struct LineReader {
  int lineNo;
  const std::vector<std::string_view>& words;

  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatException("input line " + std::to_string(lineNo) + ": " + what);
  }
  float Float(std::size_t i) const {
    if (i >= words.size()) Fail("missing number");
    float v = 0;
    auto w = words[i];
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word must be used up, so 1.5x fails instead of reading as 1.5. Infinity and NaN
    // parse as floats and are refused here.
    if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v)) Fail("bad number '" + std::string(w) + "'");
    return v;
  }
  int Int(std::size_t i, int fallback, bool optional) const {
    if (i >= words.size()) {
      // Only an absent word gets the fallback; one that is present but malformed still fails.
      if (optional) return fallback;
      Fail("missing integer");
    }
    int v = 0;
    auto w = words[i];
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size()) Fail("bad integer '" + std::string(w) + "'");
    return v;
  }
  // The limit counts the frame and the command too: 4 allows two arguments.
  void MaxArgs(std::size_t n) const {
    if (words.size() > n) Fail("too many arguments");
  }
};

}  // namespace

// Looks up without inserting, and a frame with no events yields one shared empty list, so the
// reference is valid either way.
const std::vector<ScriptedInput>& InputScript::EventsAt(int frame) const {
  static const std::vector<ScriptedInput> none;
  auto it = m_Frames.find(frame);
  return it == m_Frames.end() ? none : it->second;
}

InputScript InputScript::Parse(std::string_view text) {
  using K = ScriptedInput::Kind;
  // Left in place, the mark would stick to the first frame number and make it unreadable.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte-order mark
  InputScript script;
  int lineNo = 0;
  std::size_t pos = 0;
  // Equality lets the loop run for empty text and for the empty piece after a final newline, which
  // has no words and is skipped. Setting pos past the end then stops it.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Cut after lineNo is counted, so comment and blank lines still keep the reported numbers
    // right.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto words = Split(line);
    if (words.empty()) continue;
    LineReader r{lineNo, words};
    if (script.m_Count > kMaxEvents) r.Fail("more than " + std::to_string(kMaxEvents) + " events");
    const int frame = r.Int(0, 0, false);
    if (frame < 0) r.Fail("negative frame");
    if (words.size() < 2) r.Fail("missing command");
    const std::string_view cmd = words[1];
    ScriptedInput in;
    auto pointer = [&](K kind, std::size_t idAt, bool withButton) {
      in.kind = kind;
      in.position = {r.Float(2), r.Float(3)};
      in.pointerId = r.Int(idAt, 0, true);
      in.button = withButton ? r.Int(idAt + 1, 0, true) : 0;
      if (in.button < 0 || in.button > 2) r.Fail("button must be 0, 1 or 2");
      r.MaxArgs(withButton ? idAt + 2 : idAt + 1);
      script.Add(frame, in);
    };
    if (cmd == "tap") {
      r.MaxArgs(4);
      in.position = {r.Float(2), r.Float(3)};
      // Press and release share a frame, and the order they are added in keeps the press first.
      in.kind = K::PointerDown;
      script.Add(frame, in);
      in.kind = K::PointerUp;
      script.Add(frame, in);
    } else if (cmd == "down") {
      pointer(K::PointerDown, 4, true);
    } else if (cmd == "move") {
      pointer(K::PointerMove, 4, false);
    } else if (cmd == "up") {
      pointer(K::PointerUp, 4, true);
    } else if (cmd == "drag") {
      const Vector2 from{r.Float(2), r.Float(3)};
      const Vector2 to{r.Float(4), r.Float(5)};
      const int frames = r.Int(6, 0, false);
      in.pointerId = r.Int(7, 0, true);
      r.MaxArgs(8);
      if (frames < 1 || frames > 100000) r.Fail("drag needs 1 to 100000 frames");
      // Written as a subtraction because frame + frames could itself overflow.
      if (frame > std::numeric_limits<int>::max() - frames) r.Fail("drag runs past the last frame");
      in.kind = K::PointerDown;
      in.position = from;
      script.Add(frame, in);
      for (int i = 1; i <= frames; ++i) {
        in.kind = K::PointerMove;
        in.position = Vector2::LerpUnclamped(from, to, static_cast<float>(i) / frames);
        script.Add(frame + i, in);
      }
      in.kind = K::PointerUp;
      in.position = to;
      script.Add(frame + frames, in);
    } else if (cmd == "wheel") {
      in.kind = K::Scroll;
      in.position = {r.Float(2), r.Float(3)};
      // The vertical amount comes first in the script and the horizontal one is optional: 5 wheel
      // 10 20 3 1 gives the delta (1, 3), and without the last word (0, 3).
      in.scrollDelta = {words.size() > 5 ? r.Float(5) : 0.0f, r.Float(4)};
      r.MaxArgs(6);
      script.Add(frame, in);
    } else if (cmd == "back" || cmd == "submit" || cmd == "cancel") {
      r.MaxArgs(2);
      in.kind = cmd == "back" ? K::BackKey : cmd == "submit" ? K::Submit : K::Cancel;
      script.Add(frame, in);
    } else if (cmd == "nav") {
      r.MaxArgs(3);
      if (words.size() < 3) r.Fail("nav needs a direction");
      const std::string_view d = words[2];
      in.kind = K::Move;
      if (d == "left")
        in.moveVector = Vector2::left();
      else if (d == "right")
        in.moveVector = Vector2::right();
      else if (d == "up")
        in.moveVector = Vector2::up();
      else if (d == "down")
        in.moveVector = Vector2::down();
      else
        r.Fail("unknown direction '" + std::string(d) + "'");
      script.Add(frame, in);
    } else {
      r.Fail("unknown command '" + std::string(cmd) + "'");
    }
  }
  return script;
}

void InputScript::QueueFrame(int frame) const {
  using K = ScriptedInput::Kind;
  const auto& previous = EventsAt(frame - 1);
  // An axis keeps its value until set again, so a nav step is released on the following frame.
  // This comes before the new events, so a nav on consecutive frames ends with its own direction.
  // At frame 0 the look-up of -1 finds nothing, as Parse refuses negative frames.
  if (std::any_of(previous.begin(), previous.end(), [](const ScriptedInput& in) { return in.kind == K::Move; })) {
    Input::SetAxis("Horizontal", 0.0f);
    Input::SetAxis("Vertical", 0.0f);
  }
  for (const ScriptedInput& in : EventsAt(frame)) {
    PointerEvent e;
    e.position = in.position;
    // Button 0 keeps the script's pointer id. Buttons 1 and 2 become ids -2 and -3, and the
    // script's own id is not used.
    e.pointerId = in.button == 0 ? in.pointerId : -(in.button + 1);
    switch (in.kind) {
      case K::PointerDown:
      case K::PointerMove:
      case K::PointerUp:
        e.phase = in.kind == K::PointerDown   ? PointerPhase::Down
                  : in.kind == K::PointerMove ? PointerPhase::Move
                                              : PointerPhase::Up;
        Input::QueuePointer(e);
        break;
      case K::Scroll:
        e.phase = PointerPhase::Wheel;
        e.pointerId = -1;
        e.scrollDelta = in.scrollDelta;
        Input::QueuePointer(e);
        break;
      case K::BackKey:
        Input::QueueKeyPress(KeyCode::Escape);
        break;
      case K::Submit:
      case K::Cancel: {
        const char* button = in.kind == K::Submit ? "Submit" : "Cancel";
        // Queues the press and the release together, so no later frame has to let go of the
        // button.
        Input::QueueButtonDown(button);
        Input::QueueButtonUp(button);
        break;
      }
      case K::Move:
        // Sets both axes, so the new direction replaces the old one entirely: left also zeroes the
        // vertical axis.
        Input::SetAxis("Horizontal", in.moveVector.x);
        Input::SetAxis("Vertical", in.moveVector.y);
        break;
    }
  }
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileNotFoundException("cannot open input file " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  // The temporary string lives until Parse returns, which covers the views Parse makes into it.
  return Parse(ss.str());
}

}  // namespace engine
