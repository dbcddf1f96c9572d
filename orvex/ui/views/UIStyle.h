#pragma once
// Orvex::UIStyle: how a view sits in its root: a popup (a touch outside closes it), topmost
// (above every view that is not), overlapped (the views beneath keep focus; no mask), and the
// colour of the mask beneath it (alpha 0: none). overrideColor false means the root's default
// mask colour applies. A value record; templates write it inline:
//   "m_Style": {"popup": true, "topmost": false, "overlapped": false, "overrideColor": true,
//               "maskColor": [0, 0, 0, 0.5]}
#include "engine/core/ValueRecord.h"
#include "engine/math/Color.h"

namespace Orvex {

class UIStyleRecord;

struct UIStyle {
  using Record = UIStyleRecord;

  bool popup = false;
  bool topmost = false;
  bool overlapped = false;
  bool overrideColor = false;
  engine::Color maskColor{0, 0, 0, 0};

  // Only the mask colour: no flags, overrideColor true.
  static UIStyle Get(engine::Color maskColor) { return {false, false, false, true, maskColor}; }
  // Flags only: overrideColor false, so the root's default mask colour applies.
  static UIStyle Get(bool popup, bool topmost, bool overlapped) {
    return {popup, topmost, overlapped, false, engine::Color(0, 0, 0, 0)};
  }
  static UIStyle Get(bool popup, bool topmost, bool overlapped, engine::Color maskColor) {
    return {popup, topmost, overlapped, true, maskColor};
  }

  friend bool operator==(const UIStyle&, const UIStyle&) = default;
};

// The carrier templates fill for a UIStyle field.
class UIStyleRecord : public engine::Object, public UIStyle {
  ENGINE_OBJECT(UIStyleRecord, engine::Object, "Orvex.UIStyle")

 public:
  static void Describe(engine::Descriptor<UIStyleRecord>& d);
};

}  // namespace Orvex
