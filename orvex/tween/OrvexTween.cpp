/*
 * Forwards the script-facing tween calls to the tweening library and wraps the tweens it creates
 * in the types scripts handle. Control calls go to the shared manager with a key, a pair of keys
 * or no key, and hand back its result unchanged. Creation calls go to the library's function for
 * the target's type, and Wrap turns the outcome into a Tweener or null. No state is kept here:
 * running tweens belong to the library, so a control call can reach tweens started elsewhere
 * through the same manager.
 */
#include "orvex/tween/OrvexTween.h"

#include "tween/lib/MediaTweens.h"
#include "tween/lib/TransformTweens.h"
#include "tween/lib/TweenManager.h"

namespace Orvex {
namespace {
// Every control call, and the creation calls that have no target component, use this one instance.
tween::TweenManager& Lib() { return tween::TweenManager::Instance(); }
// An absent target gets no tween and the script gets nil.
Tweening::Tweener* Wrap(tween::Tween* t) { return t ? Tweening::Tween::Get<Tweening::Tweener>(t) : nullptr; }
}  // namespace

// Wrapped as a Sequence instead of a Tweener, so it bypasses Wrap. A sequence has no target
// component that could be absent.
Tweening::Sequence* OrvexTween::Sequence() { return Tweening::Tween::Get<Tweening::Sequence>(Lib().CreateSequence()); }
void OrvexTween::Clear(bool destroy) { Lib().Clear(destroy); }
// The key selects which tweens are affected, while the All form beside it takes none. The same
// pairing holds for the control calls below.
int OrvexTween::Complete(const Key& k, bool withCallbacks) { return Lib().Complete(k, withCallbacks); }
int OrvexTween::CompleteAll(bool withCallbacks) { return Lib().CompleteAll(withCallbacks); }
int OrvexTween::Flip(const Key& k) { return Lib().Flip(k); }
int OrvexTween::FlipAll() { return Lib().FlipAll(); }
// Here to is a position to jump to, not an end value, and andPlay is handed on to tell the manager
// whether to play from there.
int OrvexTween::Goto(const Key& k, float to, bool andPlay) { return Lib().Goto(k, to, andPlay); }
int OrvexTween::GotoAll(float to, bool andPlay) { return Lib().GotoAll(to, andPlay); }
bool OrvexTween::IsTweening(const Key& k) { return Lib().IsTweening(k); }
int OrvexTween::Kill(const Key& k, bool complete) { return Lib().Kill(k, complete); }
int OrvexTween::KillAll(bool complete) { return Lib().KillAll(complete); }
// The exclude list holds keys, like those the other calls select by, and applies to this overload
// alone.
int OrvexTween::KillAll(bool complete, const std::vector<Key>& exclude) { return Lib().KillAll(complete, exclude); }
int OrvexTween::Pause(const Key& k) { return Lib().Pause(k); }
int OrvexTween::PauseAll() { return Lib().PauseAll(); }
int OrvexTween::TogglePause(const Key& k) { return Lib().TogglePause(k); }
int OrvexTween::TogglePauseAll() { return Lib().TogglePauseAll(); }
int OrvexTween::Play(const Key& k) { return Lib().Play(k); }
// Two keys narrow the choice to a target and an id together, where the one-key form takes either
// kind as its only filter.
int OrvexTween::Play(const Key& target, const Key& id) { return Lib().Play(target, id); }
int OrvexTween::PlayAll() { return Lib().PlayAll(); }
int OrvexTween::PlayBackwards(const Key& k) { return Lib().PlayBackwards(k); }
int OrvexTween::PlayBackwards(const Key& target, const Key& id) { return Lib().PlayBackwards(target, id); }
int OrvexTween::PlayBackwardsAll() { return Lib().PlayBackwardsAll(); }
int OrvexTween::PlayForward(const Key& k) { return Lib().PlayForward(k); }
int OrvexTween::PlayForward(const Key& target, const Key& id) { return Lib().PlayForward(target, id); }
int OrvexTween::PlayForwardAll() { return Lib().PlayForwardAll(); }
int OrvexTween::Restart(const Key& k, bool includeDelay) { return Lib().Restart(k, includeDelay); }
// The flag follows both keys. A call with two keys and no flag fits neither overload unless the
// declaration supplies a default.
int OrvexTween::Restart(const Key& target, const Key& id, bool includeDelay) {
  return Lib().Restart(target, id, includeDelay);
}
int OrvexTween::RestartAll(bool includeDelay) { return Lib().RestartAll(includeDelay); }
int OrvexTween::Rewind(const Key& k, bool includeDelay) { return Lib().Rewind(k, includeDelay); }
int OrvexTween::RewindAll(bool includeDelay) { return Lib().RewindAll(includeDelay); }
int OrvexTween::SmoothRewind(const Key& k) { return Lib().SmoothRewind(k); }
int OrvexTween::SmoothRewindAll() { return Lib().SmoothRewindAll(); }
int OrvexTween::TotalPlayingTweens() { return Lib().TotalPlayingTweens(); }

// The library reads its start through a getter, and a plain start value is supplied as a lambda
// that returns it. For ToInt(setter, 10, 50, 2) the getter answers 10, the end is 50 and the
// duration 2. The value is captured by copy because the tween outlives this call. The getter keeps
// answering 10 whatever the setter has received, so reading it again does not give the current
// value.
Tweening::Tweener* OrvexTween::ToInt(std::function<void(int)> setter, int startValue, int endValue, float duration) {
  return Tweening::Tween::Get<Tweening::Tweener>(
      Lib().To<int>([startValue] { return startValue; }, std::move(setter), endValue, duration));
}

// Works like ToInt, with the type argument float so that values between the ends keep their
// fractions.
Tweening::Tweener* OrvexTween::ToFloat(std::function<void(float)> setter, float startValue, float endValue,
                                       float duration) {
  return Tweening::Tween::Get<Tweening::Tweener>(
      Lib().To<float>([startValue] { return startValue; }, std::move(setter), endValue, duration));
}

// The three coordinates are packed into one vector for the library; scripts can pass plain numbers
// without making a vector first.
Tweening::Tweener* OrvexTween::DOMove(Transform* t, float x, float y, float z, float d, bool snapping) {
  return Wrap(tween::DOMove(t, {x, y, z}, d, snapping));
}
// The X, Y and Z forms pass a single number and leave the choice of axis to the library function
// of the same name.
Tweening::Tweener* OrvexTween::DOMoveX(Transform* t, float v, float d, bool snapping) {
  return Wrap(tween::DOMoveX(t, v, d, snapping));
}
Tweening::Tweener* OrvexTween::DOMoveY(Transform* t, float v, float d, bool snapping) {
  return Wrap(tween::DOMoveY(t, v, d, snapping));
}
Tweening::Tweener* OrvexTween::DOMoveZ(Transform* t, float v, float d, bool snapping) {
  return Wrap(tween::DOMoveZ(t, v, d, snapping));
}
// The local forms mirror the ones above but call the library's DOLocalMove family, so the values
// are relative to the parent.
Tweening::Tweener* OrvexTween::DOLocalMove(Transform* t, float x, float y, float z, float d, bool snapping) {
  return Wrap(tween::DOLocalMove(t, {x, y, z}, d, snapping));
}
Tweening::Tweener* OrvexTween::DOLocalMoveX(Transform* t, float v, float d, bool snapping) {
  return Wrap(tween::DOLocalMoveX(t, v, d, snapping));
}
Tweening::Tweener* OrvexTween::DOLocalMoveY(Transform* t, float v, float d, bool snapping) {
  return Wrap(tween::DOLocalMoveY(t, v, d, snapping));
}
Tweening::Tweener* OrvexTween::DOLocalMoveZ(Transform* t, float v, float d, bool snapping) {
  return Wrap(tween::DOLocalMoveZ(t, v, d, snapping));
}
// Vector3 is named here because the library's DOScale also has a form that takes a single number,
// used by the next overload.
Tweening::Tweener* OrvexTween::DOScale(Transform* t, float x, float y, float z, float d) {
  return Wrap(tween::DOScale(t, tween::Vector3{x, y, z}, d));
}
Tweening::Tweener* OrvexTween::DOScale(Transform* t, float v, float d) { return Wrap(tween::DOScale(t, v, d)); }
Tweening::Tweener* OrvexTween::DOScaleX(Transform* t, float v, float d) { return Wrap(tween::DOScaleX(t, v, d)); }
Tweening::Tweener* OrvexTween::DOScaleY(Transform* t, float v, float d) { return Wrap(tween::DOScaleY(t, v, d)); }
Tweening::Tweener* OrvexTween::DOScaleZ(Transform* t, float v, float d) { return Wrap(tween::DOScaleZ(t, v, d)); }
// The mode reaches the library as its own enum, with no translation, since
// Orvex.Tweening.RotateMode is an alias of it.
Tweening::Tweener* OrvexTween::DORotate(Transform* t, float x, float y, float z, float d, tween::RotateMode mode) {
  return Wrap(tween::DORotate(t, {x, y, z}, d, mode));
}
Tweening::Tweener* OrvexTween::DOLocalRotate(Transform* t, float x, float y, float z, float d, tween::RotateMode mode) {
  return Wrap(tween::DOLocalRotate(t, {x, y, z}, d, mode));
}
// One strength is spread over three axes: s = 0.5 calls the overload below with 0.5, 0.5, 0.5. The
// two extra arguments make that call pick the longer overload and not this one again.
Tweening::Tweener* OrvexTween::DOShakePosition(Transform* t, float d, float s, int vibrato, float randomness,
                                               bool fadeOut) {
  return DOShakePosition(t, d, s, s, s, vibrato, randomness, fadeOut);
}
Tweening::Tweener* OrvexTween::DOShakePosition(Transform* t, float d, float sx, float sy, float sz, int vibrato,
                                               float randomness, bool fadeOut) {
  // The transform's position shake takes an extra flag before fadeOut, fixed to false here.
  // Dropping it would move fadeOut into that slot. The rotation, scale and camera shakes have no
  // such argument.
  return Wrap(tween::DOShakePosition(t, d, {sx, sy, sz}, vibrato, randomness, false, fadeOut));
}
Tweening::Tweener* OrvexTween::DOShakeRotation(Transform* t, float d, float s, int vibrato, float randomness,
                                               bool fadeOut) {
  return DOShakeRotation(t, d, s, s, s, vibrato, randomness, fadeOut);
}
Tweening::Tweener* OrvexTween::DOShakeRotation(Transform* t, float d, float sx, float sy, float sz, int vibrato,
                                               float randomness, bool fadeOut) {
  return Wrap(tween::DOShakeRotation(t, d, {sx, sy, sz}, vibrato, randomness, fadeOut));
}
// Same spreading as the position shake, so changes to the scale shake belong in the per-axis
// overload, which both forms reach.
Tweening::Tweener* OrvexTween::DOShakeScale(Transform* t, float d, float s, int vibrato, float randomness,
                                            bool fadeOut) {
  return DOShakeScale(t, d, s, s, s, vibrato, randomness, fadeOut);
}
Tweening::Tweener* OrvexTween::DOShakeScale(Transform* t, float d, float sx, float sy, float sz, int vibrato,
                                            float randomness, bool fadeOut) {
  return Wrap(tween::DOShakeScale(t, d, {sx, sy, sz}, vibrato, randomness, fadeOut));
}
// The points arrive by value and are moved on, so the caller's list is untouched and no second
// copy is made here.
Tweening::Tweener* OrvexTween::DOPath(Transform* t, std::vector<tween::Vector3> path, float d, tween::PathType type,
                                      tween::PathMode mode, int resolution) {
  return Wrap(tween::DOPath(t, std::move(path), d, type, mode, resolution));
}
Tweening::Tweener* OrvexTween::DOLocalPath(Transform* t, std::vector<tween::Vector3> path, float d,
                                           tween::PathType type, tween::PathMode mode, int resolution) {
  return Wrap(tween::DOLocalPath(t, std::move(path), d, type, mode, resolution));
}

// From here on the targets are other components. Overloads that share a name, such as DOColor or
// DOShakePosition, are told apart by the target's type and the arguments.
Tweening::Tweener* OrvexTween::DOFade(AudioSource* t, float v, float d) { return Wrap(tween::DOFade(t, v, d)); }
Tweening::Tweener* OrvexTween::DOPitch(AudioSource* t, float v, float d) { return Wrap(tween::DOPitch(t, v, d)); }
Tweening::Tweener* OrvexTween::DOAspect(Camera* t, float v, float d) { return Wrap(tween::DOAspect(t, v, d)); }
Tweening::Tweener* OrvexTween::DONearClipPlane(Camera* t, float v, float d) {
  return Wrap(tween::DONearClipPlane(t, v, d));
}
Tweening::Tweener* OrvexTween::DOFarClipPlane(Camera* t, float v, float d) {
  return Wrap(tween::DOFarClipPlane(t, v, d));
}
Tweening::Tweener* OrvexTween::DOFieldOfView(Camera* t, float v, float d) {
  return Wrap(tween::DOFieldOfView(t, v, d));
}
Tweening::Tweener* OrvexTween::DOOrthoSize(Camera* t, float v, float d) { return Wrap(tween::DOOrthoSize(t, v, d)); }
Tweening::Tweener* OrvexTween::DOColor(Camera* t, tween::Color v, float d) { return Wrap(tween::DOColor(t, v, d)); }
// Builds the colour from four separate channels, with the duration last; the overload above takes
// a ready colour.
Tweening::Tweener* OrvexTween::DOColor(Camera* t, float r, float g, float b, float a, float d) {
  return Wrap(tween::DOColor(t, tween::Color(r, g, b, a), d));
}
// Spreads one strength over the axes as the transform version does, but ends in the library's
// camera overload.
Tweening::Tweener* OrvexTween::DOShakePosition(Camera* c, float d, float s, int vibrato, float randomness,
                                               bool fadeOut) {
  return DOShakePosition(c, d, s, s, s, vibrato, randomness, fadeOut);
}
Tweening::Tweener* OrvexTween::DOShakePosition(Camera* c, float d, float sx, float sy, float sz, int vibrato,
                                               float randomness, bool fadeOut) {
  return Wrap(tween::DOShakePosition(c, d, {sx, sy, sz}, vibrato, randomness, fadeOut));
}
Tweening::Tweener* OrvexTween::DOShakeRotation(Camera* c, float d, float s, int vibrato, float randomness,
                                               bool fadeOut) {
  return DOShakeRotation(c, d, s, s, s, vibrato, randomness, fadeOut);
}
Tweening::Tweener* OrvexTween::DOShakeRotation(Camera* c, float d, float sx, float sy, float sz, int vibrato,
                                               float randomness, bool fadeOut) {
  return Wrap(tween::DOShakeRotation(c, d, {sx, sy, sz}, vibrato, randomness, fadeOut));
}
// The value tweened is the trail's own time setting, and v is its end value; d is how long the
// tween takes.
Tweening::Tweener* OrvexTween::DOTime(TrailRenderer* t, float v, float d) { return Wrap(tween::DOTime(t, v, d)); }

}  // namespace Orvex
