#pragma once
#include "orvex/tween/Tween.h"

namespace Orvex::Tweening {

// The wrapper of a tween of one value or property.
class Tweener : public Tween {
 public:
  // Plays from the given value to the current one instead.
  Tweener* From();
  Tweener* From(bool isRelative);
};

}  // namespace Orvex::Tweening
