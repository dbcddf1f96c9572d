#pragma once
// A timeline of tweens and callbacks. Added tweens belong to the sequence from then on: it
// plays them, and they die with it.
#include <vector>

#include "tween/lib/Tween.h"

namespace tween {

class Sequence final : public Tween {
 public:
  // Each returns the sequence. A tween that is dead, already nested, or this sequence itself is
  // ignored. An endless tween plays one loop inside a sequence.
  Sequence& Append(Tween* t);
  // In parallel with the last thing added.
  Sequence& Join(Tween* t);
  // At the start, moving everything else later by the tween's length.
  Sequence& Prepend(Tween* t);
  Sequence& Insert(float atPosition, Tween* t);
  Sequence& AppendCallback(TweenCallback action);
  Sequence& PrependCallback(TweenCallback action);
  Sequence& InsertCallback(float atPosition, TweenCallback action);
  Sequence& AppendInterval(float interval);
  Sequence& PrependInterval(float interval);

  size_t size() const { return m_Items.size(); }

 private:
  friend class TweenManager;

  struct Item {
    float start;
    Tween* tween;  // null for a callback
    TweenCallback callback;
  };

  Sequence() : Tween(Kind::Sequence) {}
  bool Adopt(Tween* t);
  void Place(float start, Tween* t, TweenCallback callback);
  void Shift(float by);
  void Apply(int loopIndex, float eased, bool callbacks) override;
  void MoveItems(float from, float to, bool callbacks);
  void KillNested(std::exception_ptr& error) override;
  void OnRewound() override;
  void Reset() override;

  std::vector<Item> m_Items;  // ordered by start, stable
  float m_LastStart = 0;
  // Sequence time last shown; -1 before the start, so callbacks at 0 still run.
  float m_Time = -1;
  int m_Loop = 0;
};

}  // namespace tween
