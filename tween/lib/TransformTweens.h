/*
 * Declares one-call helpers that animate a transform's position, rotation, scale or path. Each
 * returns the concrete tweener, so callers can chain further settings on it, but must first allow
 * for the null result. Start values are not arguments: the tween gets them through the getter it
 * is built with.
 */
#pragma once
// Tweens of node transforms, made in the shared manager. Each is targeted at the transform and
// dies when the transform is destroyed; a null or destroyed transform gets none (null result).
#include <vector>

#include "engine/core/Transform.h"
#include "tween/lib/TweenManager.h"

namespace tween {

// World position. With snapping on, the values written are rounded.
TweenerT<Vector3>* DOMove(engine::Transform* target, Vector3 endValue, float duration, bool snapping = false);
TweenerT<float>* DOMoveX(engine::Transform* target, float endValue, float duration, bool snapping = false);
TweenerT<float>* DOMoveY(engine::Transform* target, float endValue, float duration, bool snapping = false);
TweenerT<float>* DOMoveZ(engine::Transform* target, float endValue, float duration, bool snapping = false);
// Position relative to the parent; otherwise the same as the world versions above.
TweenerT<Vector3>* DOLocalMove(engine::Transform* target, Vector3 endValue, float duration, bool snapping = false);
TweenerT<float>* DOLocalMoveX(engine::Transform* target, float endValue, float duration, bool snapping = false);
TweenerT<float>* DOLocalMoveY(engine::Transform* target, float endValue, float duration, bool snapping = false);
TweenerT<float>* DOLocalMoveZ(engine::Transform* target, float endValue, float duration, bool snapping = false);

TweenerT<Vector3>* DOScale(engine::Transform* target, Vector3 endValue, float duration);
// One number for the three axes, so 2 means {2, 2, 2}.
TweenerT<Vector3>* DOScale(engine::Transform* target, float endValue, float duration);
TweenerT<float>* DOScaleX(engine::Transform* target, float endValue, float duration);
TweenerT<float>* DOScaleY(engine::Transform* target, float endValue, float duration);
TweenerT<float>* DOScaleZ(engine::Transform* target, float endValue, float duration);

// The end value is in Euler angles, though the transform is read and written as a quaternion.
RotationTweener* DORotate(engine::Transform* target, Vector3 endValue, float duration,
                          RotateMode mode = RotateMode::Fast);
RotationTweener* DOLocalRotate(engine::Transform* target, Vector3 endValue, float duration,
                               RotateMode mode = RotateMode::Fast);

// Shakes of the local position, the local rotation (as Euler angles) and the local scale.
ShakeTweener* DOShakePosition(engine::Transform* target, float duration, Vector3 strength = {1, 1, 1}, int vibrato = 10,
                              float randomness = 90, bool snapping = false, bool fadeOut = true);
// Strength is the largest offset per axis, here in Euler angles, hence the larger default than for
// position and scale.
ShakeTweener* DOShakeRotation(engine::Transform* target, float duration, Vector3 strength = {90, 90, 90},
                              int vibrato = 10, float randomness = 90, bool fadeOut = true);
ShakeTweener* DOShakeScale(engine::Transform* target, float duration, Vector3 strength = {1, 1, 1}, int vibrato = 10,
                           float randomness = 90, bool fadeOut = true);

// The points are world positions, and the list is the tween's own copy unless the caller moves it
// in.
PathTweener* DOPath(engine::Transform* target, std::vector<Vector3> path, float duration,
                    PathType pathType = PathType::Linear, PathMode pathMode = PathMode::Full3D, int resolution = 10);
// The points are read and written as local positions.
PathTweener* DOLocalPath(engine::Transform* target, std::vector<Vector3> path, float duration,
                         PathType pathType = PathType::Linear, PathMode pathMode = PathMode::Full3D,
                         int resolution = 10);

}  // namespace tween
