#pragma once
// A shake of a vector (position, scale or Euler angles) around its value at the start: it runs
// through `vibrato` random offsets per second, each turned away from the previous direction by
// up to `randomness` degrees, and comes back to the start value at the end.
#include <functional>
#include <vector>

#include "tween/lib/Tweener.h"

namespace tween {

class ShakeTweener final : public Tweener {
 public:
  using Getter = std::function<Vector3()>;
  using Setter = std::function<void(Vector3)>;

  Vector3 strength() const { return m_Strength; }
  int vibrato() const { return m_Vibrato; }
  float randomness() const { return m_Randomness; }
  bool fadeOut() const { return m_FadeOut; }
  // The offsets from the start value, first and last zero (known once the shake has started).
  const std::vector<Vector3>& offsets() const { return m_Offsets; }

 private:
  friend class TweenManager;

  void Setup(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato, float randomness,
             bool fadeOut, bool snapping);
  void Startup() override;
  void Apply(int loopIndex, float eased, bool callbacks) override;
  void DoFrom(bool) override {}
  void Reset() override;

  Getter m_Getter;
  Setter m_Setter;
  Vector3 m_Start, m_Strength;
  int m_Vibrato = 10;
  float m_Randomness = 90;
  bool m_FadeOut = true;
  std::vector<Vector3> m_Offsets;
};

}  // namespace tween
