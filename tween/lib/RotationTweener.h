#pragma once
// A tween of a rotation towards Euler angles, in one of the four rotate modes.
#include <functional>

#include "tween/lib/Tweener.h"

namespace tween {

class RotationTweener final : public Tweener {
 public:
  using Getter = std::function<Quaternion()>;
  using Setter = std::function<void(Quaternion)>;

  RotateMode rotateMode() const { return m_Mode; }

 private:
  friend class TweenManager;

  void Setup(Getter getter, Setter setter, Vector3 endEuler, float duration, RotateMode mode);
  void Startup() override;
  void Apply(int loopIndex, float eased, bool callbacks) override;
  void DoFrom(bool isRelative) override;
  void Reset() override;
  Quaternion RotationAt(float progress) const;

  Getter m_Getter;
  Setter m_Setter;
  RotateMode m_Mode = RotateMode::Fast;
  Vector3 m_EndInput, m_StartEuler, m_EndEuler;
  Quaternion m_StartRotation, m_EndRotation;
};

}  // namespace tween
