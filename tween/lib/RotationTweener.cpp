/*
 * Turns a rotation from a start to an end and hands each step to the setter. Setup only stores the
 * input. DoFrom, or Startup when no from was set, reads the getter and fills both ends as
 * quaternions and as Euler angles, because the modes interpolate one or the other. Apply then gets
 * its rotation from those ends.
 */
#include "tween/lib/RotationTweener.h"

namespace tween {

void RotationTweener::Setup(Getter getter, Setter setter, Vector3 endEuler, float duration, RotateMode mode) {
  m_Getter = std::move(getter);
  m_Setter = std::move(setter);
  m_EndInput = endEuler;
  m_Duration = duration;
  m_Speed = duration;
  m_Mode = mode;
}

void RotationTweener::Startup() {
  // DoFrom has already fixed both ends; reading the getter again would overwrite them.
  if (!m_FromSet) {
    m_StartRotation = m_Getter ? m_Getter() : Quaternion{};
    m_StartEuler = EulerAngles(m_StartRotation);
    const bool additive = m_Mode == RotateMode::WorldAxisAdd || m_Mode == RotateMode::LocalAxisAdd;
    // In the additive modes the input is itself the amount to turn, so the start angles stay out
    // of it.
    m_EndEuler = (m_IsRelative && !additive) ? m_StartEuler + m_EndInput : m_EndInput;
    m_EndRotation = Euler(m_EndEuler);
  }
  float degrees;
  switch (m_Mode) {
    case RotateMode::Fast:
      degrees = Angle(m_StartRotation, m_EndRotation);
      break;
    case RotateMode::FastBeyond360:
      // Whole turns count here: 0 to 720 about one axis measures 720 degrees, though both ends are
      // the same rotation.
      degrees = Magnitude(m_EndEuler - m_StartEuler);
      break;
    default:
      degrees = Magnitude(m_EndEuler);
      break;
  }
  ApplySpeed(degrees);
}

Quaternion RotationTweener::RotationAt(float p) const {
  switch (m_Mode) {
    case RotateMode::Fast:
      return SlerpUnclamped(m_StartRotation, m_EndRotation, p);
    case RotateMode::FastBeyond360:
      return Euler(m_StartEuler + (m_EndEuler - m_StartEuler) * p);
    case RotateMode::WorldAxisAdd:
      // Multiplying on the left turns about the world's axes, on the right about the object's own.
      return Euler(m_EndEuler * p) * m_StartRotation;
    case RotateMode::LocalAxisAdd:
      return m_StartRotation * Euler(m_EndEuler * p);
  }
  return m_StartRotation;
}

void RotationTweener::Apply(int loopIndex, float eased, bool) {
  const int increments = Increments(loopIndex);
  Quaternion q;
  if (increments == 0) {
    q = RotationAt(eased);
  } else if (m_Mode == RotateMode::Fast) {
    // Each increment adds the whole turn from start to end once more.
    q = Euler(m_StartEuler + (m_EndEuler - m_StartEuler) * (eased + static_cast<float>(increments)));
  } else {
    // These modes scale plain angles, so progress may pass 1: eased 0.5 after two increments reads
    // 2.5.
    q = RotationAt(eased + static_cast<float>(increments));
  }
  if (m_Setter) m_Setter(q);
}

void RotationTweener::DoFrom(bool isRelative) {
  const Quaternion current = m_Getter ? m_Getter() : Quaternion{};
  const Vector3 currentEuler = EulerAngles(current);
  const bool additive = m_Mode == RotateMode::WorldAxisAdd || m_Mode == RotateMode::LocalAxisAdd;
  if (additive) {
    // Rotates back onto the current rotation by the given amount.
    m_StartRotation =
        m_Mode == RotateMode::WorldAxisAdd ? Euler(m_EndInput * -1.f) * current : current * Euler(m_EndInput * -1.f);
    m_StartEuler = EulerAngles(m_StartRotation);
    m_EndEuler = m_EndInput;
    m_EndRotation = current;
  } else {
    m_StartEuler = isRelative ? currentEuler + m_EndInput : m_EndInput;
    m_StartRotation = Euler(m_StartEuler);
    m_EndEuler = currentEuler;
    m_EndRotation = current;
  }
  m_FromSet = true;
  if (m_Setter) m_Setter(m_StartRotation);
}

void RotationTweener::Reset() {
  Tweener::Reset();
  m_Getter = nullptr;
  m_Setter = nullptr;
}

}  // namespace tween
