#pragma once
// Tweens of audio-source, camera and trail-renderer properties, made in the shared manager. Each
// is targeted at its component and dies when the component is destroyed; a null or destroyed
// component gets none (null result).
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/TrailRenderer.h"
#include "tween/lib/TweenManager.h"

namespace tween {

// Volume (a fade) and pitch of an audio source.
TweenerT<float>* DOFade(engine::AudioSource* target, float endValue, float duration);
TweenerT<float>* DOPitch(engine::AudioSource* target, float endValue, float duration);

TweenerT<float>* DOAspect(engine::Camera* target, float endValue, float duration);
TweenerT<float>* DONearClipPlane(engine::Camera* target, float endValue, float duration);
TweenerT<float>* DOFarClipPlane(engine::Camera* target, float endValue, float duration);
TweenerT<float>* DOFieldOfView(engine::Camera* target, float endValue, float duration);
TweenerT<float>* DOOrthoSize(engine::Camera* target, float endValue, float duration);
// The camera's background colour.
TweenerT<Color>* DOColor(engine::Camera* target, Color endValue, float duration);
// Shakes of the camera's local position and rotation (its transform), targeted at the camera.
ShakeTweener* DOShakePosition(engine::Camera* target, float duration, Vector3 strength = {3, 3, 3}, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);
ShakeTweener* DOShakeRotation(engine::Camera* target, float duration, Vector3 strength = {90, 90, 90}, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);

// A trail renderer's time (the trail's length in seconds).
TweenerT<float>* DOTime(engine::TrailRenderer* target, float endValue, float duration);

}  // namespace tween
