#pragma once
#include "orvex/tween/Tween.h"

namespace Orvex::Tweening {

// The wrapper of a library sequence. Added tweens belong to the sequence from then on.
class Sequence : public Tween {
 public:
  Sequence* Append(Tween* t);
  Sequence* Join(Tween* t);
  Sequence* Prepend(Tween* t);
  Sequence* Insert(float atPosition, Tween* t);
  Sequence* AppendCallback(TweenCallback action);
  Sequence* PrependCallback(TweenCallback action);
  Sequence* InsertCallback(float atPosition, TweenCallback action);
  Sequence* AppendInterval(float interval);
  Sequence* PrependInterval(float interval);

 private:
  tween::Sequence* inner() const;
};

}  // namespace Orvex::Tweening
