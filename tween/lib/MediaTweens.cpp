/*
 * Builds tweens from component accessors: Property wraps a getter and setter pair for plain
 * values, and CameraShake does the same for the camera's transform. Both check the component
 * first, create the tween in the shared manager, then set the component as its target and link.
 * The public functions only choose the accessors, so shared behaviour belongs in the two helpers.
 */
#include "tween/lib/MediaTweens.h"

#include "engine/core/Transform.h"

namespace tween {
namespace {

// The null test must come first, since alive() is called through the pointer.
bool Usable(const engine::Object* o) { return o && o->alive(); }

// T is deduced from the getter, the setter and the end value together, so all three must agree:
// the getter returns T by value and the setter takes it by value.
template <class C, class T>
TweenerT<T>* Property(C* target, T (C::*get)() const, void (C::*set)(T), T end, float duration) {
  if (!Usable(target)) return nullptr;
  // The lambdas keep the raw component pointer, which is why the link set below matters: it ties
  // the tween to the component's lifetime.
  auto* t = TweenManager::Instance().To<T>([target, get] { return (target->*get)(); },
                                           [target, set](T v) { (target->*set)(v); }, end, duration);
  t->SetTarget(static_cast<const void*>(target)).SetLink(target);
  return t;
}

// Shakes local Euler angles when `rotation` is true, otherwise the local position. The lambdas
// hold the transform, while target and link are the camera, so a search by target must use the
// camera.
ShakeTweener* CameraShake(engine::Camera* c, bool rotation, float duration, Vector3 strength, int vibrato,
                          float randomness, bool fadeOut) {
  // A live camera without a transform also yields null, as there is nothing to shake.
  if (!Usable(c) || !c->transform()) return nullptr;
  engine::Transform* tr = c->transform();
  ShakeTweener* t;
  if (rotation)
    t = TweenManager::Instance().Shake([tr] { return tr->localEulerAngles(); },
                                       [tr](Vector3 v) { tr->set_localEulerAngles(v); }, duration, strength, vibrato,
                                       randomness, fadeOut, false);
  else
    t = TweenManager::Instance().Shake([tr] { return tr->localPosition(); },
                                       [tr](Vector3 v) { tr->set_localPosition(v); }, duration, strength, vibrato,
                                       randomness, fadeOut, false);
  // The camera dies with its node, so it guards the transform too.
  t->SetTarget(static_cast<const void*>(c)).SetLink(c);
  return t;
}
}  // namespace

// The end volume is passed on as given, with no range check here; the same goes for the other
// properties below.
TweenerT<float>* DOFade(engine::AudioSource* t, float end, float d) {
  return Property(t, &engine::AudioSource::volume, &engine::AudioSource::set_volume, end, d);
}
TweenerT<float>* DOPitch(engine::AudioSource* t, float end, float d) {
  return Property(t, &engine::AudioSource::pitch, &engine::AudioSource::set_pitch, end, d);
}
TweenerT<float>* DOAspect(engine::Camera* t, float end, float d) {
  return Property(t, &engine::Camera::aspect, &engine::Camera::set_aspect, end, d);
}
TweenerT<float>* DONearClipPlane(engine::Camera* t, float end, float d) {
  return Property(t, &engine::Camera::nearClipPlane, &engine::Camera::set_nearClipPlane, end, d);
}
TweenerT<float>* DOFarClipPlane(engine::Camera* t, float end, float d) {
  return Property(t, &engine::Camera::farClipPlane, &engine::Camera::set_farClipPlane, end, d);
}
TweenerT<float>* DOFieldOfView(engine::Camera* t, float end, float d) {
  return Property(t, &engine::Camera::fieldOfView, &engine::Camera::set_fieldOfView, end, d);
}
TweenerT<float>* DOOrthoSize(engine::Camera* t, float end, float d) {
  return Property(t, &engine::Camera::orthographicSize, &engine::Camera::set_orthographicSize, end, d);
}
// T is Color here, so the whole colour is read and written as one value.
TweenerT<Color>* DOColor(engine::Camera* t, Color end, float d) {
  return Property(t, &engine::Camera::backgroundColor, &engine::Camera::set_backgroundColor, end, d);
}
ShakeTweener* DOShakePosition(engine::Camera* c, float d, Vector3 strength, int vibrato, float randomness,
                              bool fadeOut) {
  return CameraShake(c, false, d, strength, vibrato, randomness, fadeOut);
}
// The strength is in degrees, as it is applied to Euler angles.
ShakeTweener* DOShakeRotation(engine::Camera* c, float d, Vector3 strength, int vibrato, float randomness,
                              bool fadeOut) {
  return CameraShake(c, true, d, strength, vibrato, randomness, fadeOut);
}
TweenerT<float>* DOTime(engine::TrailRenderer* t, float end, float d) {
  return Property(t, &engine::TrailRenderer::time, &engine::TrailRenderer::set_time, end, d);
}

}  // namespace tween
