/*
 * Builds tweens that read and write a transform through a getter and a setter capturing its raw
 * pointer. Each function first refuses an absent or destroyed transform, then has the shared
 * manager make the tween, and Bind ties the result to the transform. Moves and scales go through
 * Vec or Axis, while rotations, shakes and paths pass their own lambdas to the manager.
 */
#include "tween/lib/TransformTweens.h"

namespace tween {
namespace {
using engine::Transform;

TweenManager& Lib() { return TweenManager::Instance(); }

// An absent transform gets no tween (the call answers null).
bool Usable(const Transform* t) { return t && t->alive(); }

// Gives the tween its transform as both target and link, and returns the pointer it was given, so
// callers keep the concrete tweener type that the chained setters, which return Tween&, would
// lose.
template <class T>
T* Bind(T* t, Transform* target) {
  // The target lets Matches find the tween by its transform. The link is what guards the captured
  // pointer: Tween checks it before each Startup and Apply, so the lambdas are not run by them on
  // a destroyed transform.
  t->SetTarget(static_cast<const void*>(target)).SetLink(target);
  return t;
}

TweenerT<Vector3>* Vec(Transform* target, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3),
                       Vector3 end, float duration, bool snapping) {
  // The lambdas hold the transform and the member pointers by value, because they outlive this
  // call and run at later steps.
  auto* t = Lib().To<Vector3>([target, get] { return (target->*get)(); },
                              [target, set](Vector3 v) { (target->*set)(v); }, end, duration);
  t->SetSnapping(snapping);
  return Bind(t, target);
}

// One axis of a vector property; the other axes keep whatever they hold at each step.
TweenerT<float>* Axis(Transform* target, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3), int axis,
                      float end, float duration, bool snapping) {
  // The float tween sees just one component; axis is 0, 1 or 2 for x, y and z.
  auto* t = Lib().To<float>([target, get, axis] { return (target->*get)()[axis]; },
                            [target, get, set, axis](float x) {
                              // The vector is read afresh at each write, so an x tween and a y
                              // tween can run together: each puts back what the other last wrote.
                              // A vector kept from the start would undo the other's movement.
                              Vector3 v = (target->*get)();
                              v[axis] = x;
                              (target->*set)(v);
                            },
                            end, duration);
  t->SetSnapping(snapping);
  return Bind(t, target);
}
}  // namespace

// Works on the world position; the DOLocal functions below use the position relative to the parent
// instead.
TweenerT<Vector3>* DOMove(Transform* t, Vector3 end, float duration, bool snapping) {
  if (!Usable(t)) return nullptr;
  return Vec(t, &Transform::position, &Transform::set_position, end, duration, snapping);
}
TweenerT<float>* DOMoveX(Transform* t, float end, float duration, bool snapping) {
  if (!Usable(t)) return nullptr;
  return Axis(t, &Transform::position, &Transform::set_position, 0, end, duration, snapping);
}
TweenerT<float>* DOMoveY(Transform* t, float end, float duration, bool snapping) {
  if (!Usable(t)) return nullptr;
  return Axis(t, &Transform::position, &Transform::set_position, 1, end, duration, snapping);
}
TweenerT<float>* DOMoveZ(Transform* t, float end, float duration, bool snapping) {
  if (!Usable(t)) return nullptr;
  return Axis(t, &Transform::position, &Transform::set_position, 2, end, duration, snapping);
}
// Differs from DOMove just in the accessor pair, so a moving parent carries the transform along
// while this tween runs.
TweenerT<Vector3>* DOLocalMove(Transform* t, Vector3 end, float duration, bool snapping) {
  if (!Usable(t)) return nullptr;
  return Vec(t, &Transform::localPosition, &Transform::set_localPosition, end, duration, snapping);
}
TweenerT<float>* DOLocalMoveX(Transform* t, float end, float duration, bool snapping) {
  if (!Usable(t)) return nullptr;
  return Axis(t, &Transform::localPosition, &Transform::set_localPosition, 0, end, duration, snapping);
}
TweenerT<float>* DOLocalMoveY(Transform* t, float end, float duration, bool snapping) {
  if (!Usable(t)) return nullptr;
  return Axis(t, &Transform::localPosition, &Transform::set_localPosition, 1, end, duration, snapping);
}
TweenerT<float>* DOLocalMoveZ(Transform* t, float end, float duration, bool snapping) {
  if (!Usable(t)) return nullptr;
  return Axis(t, &Transform::localPosition, &Transform::set_localPosition, 2, end, duration, snapping);
}

// Scales have no snapping argument, so false is passed on: rounding would make a scale jump
// between whole numbers.
TweenerT<Vector3>* DOScale(Transform* t, Vector3 end, float duration) {
  if (!Usable(t)) return nullptr;
  return Vec(t, &Transform::localScale, &Transform::set_localScale, end, duration, false);
}
// A single number means the same scale on the three axes: 2 becomes {2, 2, 2}, whatever
// proportions the transform had before.
TweenerT<Vector3>* DOScale(Transform* t, float end, float duration) {
  if (!Usable(t)) return nullptr;
  return DOScale(t, Vector3{end, end, end}, duration);
}
TweenerT<float>* DOScaleX(Transform* t, float end, float duration) {
  if (!Usable(t)) return nullptr;
  return Axis(t, &Transform::localScale, &Transform::set_localScale, 0, end, duration, false);
}
TweenerT<float>* DOScaleY(Transform* t, float end, float duration) {
  if (!Usable(t)) return nullptr;
  return Axis(t, &Transform::localScale, &Transform::set_localScale, 1, end, duration, false);
}
TweenerT<float>* DOScaleZ(Transform* t, float end, float duration) {
  if (!Usable(t)) return nullptr;
  return Axis(t, &Transform::localScale, &Transform::set_localScale, 2, end, duration, false);
}

// The end is given as Euler angles while the getter and setter exchange quaternions; the mode goes
// to the manager's rotation tween along with the end.
RotationTweener* DORotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
  if (!Usable(t)) return nullptr;
  return Bind(
      Lib().ToRotation([t] { return t->rotation(); }, [t](Quaternion q) { t->set_rotation(q); }, end, duration, mode),
      t);
}
RotationTweener* DOLocalRotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
  if (!Usable(t)) return nullptr;
  return Bind(Lib().ToRotation([t] { return t->localRotation(); }, [t](Quaternion q) { t->set_localRotation(q); }, end,
                               duration, mode),
              t);
}

// Shakes the local position, so the offsets are added in the parent's space and a moving parent
// does not disturb them.
ShakeTweener* DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut) {
  if (!Usable(t)) return nullptr;
  // Shake takes fadeOut before snapping, the reverse of this function's own order. Both are bool,
  // so a swap would compile silently.
  return Bind(Lib().Shake([t] { return t->localPosition(); }, [t](Vector3 v) { t->set_localPosition(v); }, duration,
                          strength, vibrato, randomness, fadeOut, snapping),
              t);
}
ShakeTweener* DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                              bool fadeOut) {
  if (!Usable(t)) return nullptr;
  // The shake adds vectors, so the rotation is handled as Euler angles: a strength of 90 lets an
  // angle stray up to 90 either side of its start.
  return Bind(Lib().Shake([t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->set_localEulerAngles(v); },
                          duration, strength, vibrato, randomness, fadeOut, false),
              t);
}
ShakeTweener* DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                           bool fadeOut) {
  if (!Usable(t)) return nullptr;
  // The offset is added to the scale, not multiplied: strength 1 on a scale of 1 can reach
  // anything from 0 to 2.
  return Bind(Lib().Shake([t] { return t->localScale(); }, [t](Vector3 v) { t->set_localScale(v); }, duration, strength,
                          vibrato, randomness, fadeOut, false),
              t);
}

// The points are taken by value and moved on, so the caller's list may change or go away
// afterwards.
PathTweener* DOPath(Transform* t, std::vector<Vector3> path, float duration, PathType type, PathMode mode,
                    int resolution) {
  if (!Usable(t)) return nullptr;
  return Bind(Lib().ToPath([t] { return t->position(); }, [t](Vector3 v) { t->set_position(v); }, std::move(path),
                           duration, type, mode, resolution),
              t);
}
// The same path tween on the local position, so its values are read and written relative to the
// parent.
PathTweener* DOLocalPath(Transform* t, std::vector<Vector3> path, float duration, PathType type, PathMode mode,
                         int resolution) {
  if (!Usable(t)) return nullptr;
  return Bind(Lib().ToPath([t] { return t->localPosition(); }, [t](Vector3 v) { t->set_localPosition(v); },
                           std::move(path), duration, type, mode, resolution),
              t);
}

}  // namespace tween
