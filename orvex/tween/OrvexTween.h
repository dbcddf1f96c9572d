/*
 * Declares the static entry points through which scripts start tweens and steer running ones; the
 * class has no fields and no instance methods. The control calls pick tweens by a Key, which
 * stands for either a target or an id, while the All forms take no key to select by. The creation
 * calls return a Tweener or Sequence wrapper on which the caller chains settings such as SetEase
 * or SetId. That wrapper is on loan, not owned: drop the pointer once the tween is killed, because
 * the pool may then lend the same wrapper to another tween.
 */
#pragma once
// The scripts' entry to tweening: global controls by target or id, value tweens calling a
// script function, and tweens of engine objects with fixed defaults. Every tween made here comes
// back in a pooled wrapper; the library drives it from then on.
#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/TrailRenderer.h"
#include "orvex/tween/Sequence.h"
#include "orvex/tween/Tweener.h"
#include "tween/lib/Enums.h"
#include "tween/lib/Key.h"
#include "tween/lib/Math.h"

namespace Orvex {

class OrvexTween {
 public:
  using Key = tween::Key;

  static Tweening::Sequence* Sequence();
  static void Clear(bool destroy = false);
  // withCallbacks stays off unless the caller passes it, here and in CompleteAll.
  static int Complete(const Key& targetOrId, bool withCallbacks = false);
  static int CompleteAll(bool withCallbacks = false);
  static int Flip(const Key& targetOrId);
  static int FlipAll();
  static int Goto(const Key& targetOrId, float to, bool andPlay = false);
  static int GotoAll(float to, bool andPlay = false);
  static bool IsTweening(const Key& targetOrId);
  // Kill(id) passes complete as false. When the library kills a tween, its wrapper runs the OnKill
  // callback and goes back to its pool, so a pointer kept from the creation call is stale
  // afterwards.
  static int Kill(const Key& targetOrId, bool complete = false);
  static int KillAll(bool complete = false);
  // Neither parameter has a default here, so KillAll() and KillAll(true) resolve to the form
  // above, and excluding something means spelling out complete as well.
  static int KillAll(bool complete, const std::vector<Key>& idsOrTargetsToExclude);
  static int Pause(const Key& targetOrId);
  static int PauseAll();
  static int TogglePause(const Key& targetOrId);
  static int TogglePauseAll();
  static int Play(const Key& targetOrId);
  // Takes a target and an id as two keys. Play, PlayBackwards, PlayForward and Restart have such a
  // form; the other control calls take a single key.
  static int Play(const Key& target, const Key& id);
  static int PlayAll();
  static int PlayBackwards(const Key& targetOrId);
  static int PlayBackwards(const Key& target, const Key& id);
  static int PlayBackwardsAll();
  static int PlayForward(const Key& targetOrId);
  static int PlayForward(const Key& target, const Key& id);
  static int PlayForwardAll();
  static int Restart(const Key& targetOrId, bool includeDelay = true);
  // From a script, the second argument decides: a boolean never matches a Key and selects the form
  // above, while a string or number lands here as the id. In C++ a string literal converts to bool
  // more readily than to a Key, so for a two-argument call build the Key from a std::string first.
  static int Restart(const Key& target, const Key& id, bool includeDelay = true);
  static int RestartAll(bool includeDelay = true);
  static int Rewind(const Key& targetOrId, bool includeDelay = true);
  static int RewindAll(bool includeDelay = true);
  static int SmoothRewind(const Key& targetOrId);
  static int SmoothRewindAll();
  static int TotalPlayingTweens();

  // An integer from startValue to endValue, calling setter with each value.
  static Tweening::Tweener* ToInt(std::function<void(int)> setter, int startValue, int endValue, float duration);
  // Like ToInt, this has no target parameter; SetId on the returned wrapper gives the tween an id
  // to be controlled by. SetId returns a plain Tween*, so in a C++ chain From, which Tweener
  // declares, has to come before it.
  static Tweening::Tweener* ToFloat(std::function<void(float)> setter, float startValue, float endValue,
                                    float duration);

  // Node transforms (the target); the defaults are the ones scripts get when they leave them out.
  using Transform = engine::Transform;
  // The coordinates are separate floats, which puts duration fifth and snapping sixth; in the
  // single-axis forms below they are third and fourth.
  static Tweening::Tweener* DOMove(Transform* target, float x, float y, float z, float duration, bool snapping = false);
  static Tweening::Tweener* DOMoveX(Transform* target, float endValue, float duration, bool snapping = false);
  static Tweening::Tweener* DOMoveY(Transform* target, float endValue, float duration, bool snapping = false);
  static Tweening::Tweener* DOMoveZ(Transform* target, float endValue, float duration, bool snapping = false);
  static Tweening::Tweener* DOLocalMove(Transform* target, float x, float y, float z, float duration,
                                        bool snapping = false);
  static Tweening::Tweener* DOLocalMoveX(Transform* target, float endValue, float duration, bool snapping = false);
  static Tweening::Tweener* DOLocalMoveY(Transform* target, float endValue, float duration, bool snapping = false);
  static Tweening::Tweener* DOLocalMoveZ(Transform* target, float endValue, float duration, bool snapping = false);
  static Tweening::Tweener* DOScale(Transform* target, float x, float y, float z, float duration);
  // The argument count separates the two forms: DOScale(t, 2, 0.5f) has three and lands here,
  // DOScale(t, 1, 2, 1, 0.5f) has five and scales per axis. Four arguments match neither.
  static Tweening::Tweener* DOScale(Transform* target, float endValue, float duration);
  static Tweening::Tweener* DOScaleX(Transform* target, float endValue, float duration);
  static Tweening::Tweener* DOScaleY(Transform* target, float endValue, float duration);
  static Tweening::Tweener* DOScaleZ(Transform* target, float endValue, float duration);
  static Tweening::Tweener* DORotate(Transform* target, float x, float y, float z, float duration,
                                     tween::RotateMode mode = tween::RotateMode::Fast);
  static Tweening::Tweener* DOLocalRotate(Transform* target, float x, float y, float z, float duration,
                                          tween::RotateMode mode = tween::RotateMode::Fast);
  // Shakes never snap.
  static Tweening::Tweener* DOShakePosition(Transform* target, float duration, float strength = 1, int vibrato = 10,
                                            float randomness = 90, bool fadeOut = true);
  // The three strengths have no defaults, so with fewer than five arguments only the form above
  // fits. With five, the type of the fourth decides in C++: (t, 1.0f, 2.0f, 10, 90.0f) matches the
  // int vibrato and takes the single strength, while (t, 1.0f, 2.0f, 3.0f, 4.0f) matches three
  // floats and comes here.
  static Tweening::Tweener* DOShakePosition(Transform* target, float duration, float strengthX, float strengthY,
                                            float strengthZ, int vibrato = 10, float randomness = 90,
                                            bool fadeOut = true);
  // The default strength is 90 here, against 1 for the position and scale shakes of a transform.
  static Tweening::Tweener* DOShakeRotation(Transform* target, float duration, float strength = 90, int vibrato = 10,
                                            float randomness = 90, bool fadeOut = true);
  static Tweening::Tweener* DOShakeRotation(Transform* target, float duration, float strengthX, float strengthY,
                                            float strengthZ, int vibrato = 10, float randomness = 90,
                                            bool fadeOut = true);
  static Tweening::Tweener* DOShakeScale(Transform* target, float duration, float strength = 1, int vibrato = 10,
                                         float randomness = 90, bool fadeOut = true);
  static Tweening::Tweener* DOShakeScale(Transform* target, float duration, float strengthX, float strengthY,
                                         float strengthZ, int vibrato = 10, float randomness = 90, bool fadeOut = true);
  // The points are taken by value, so a caller that is done with its vector can move it in.
  // Defaults fill in from the right: passing a resolution means passing pathType and pathMode too.
  static Tweening::Tweener* DOPath(Transform* target, std::vector<tween::Vector3> path, float duration,
                                   tween::PathType pathType = tween::PathType::Linear,
                                   tween::PathMode pathMode = tween::PathMode::Full3D, int resolution = 10);
  static Tweening::Tweener* DOLocalPath(Transform* target, std::vector<tween::Vector3> path, float duration,
                                        tween::PathType pathType = tween::PathType::Linear,
                                        tween::PathMode pathMode = tween::PathMode::Full3D, int resolution = 10);

  // Audio sources, cameras and trail renderers (the target).
  using AudioSource = engine::AudioSource;
  using Camera = engine::Camera;
  using TrailRenderer = engine::TrailRenderer;
  static Tweening::Tweener* DOFade(AudioSource* target, float endValue, float duration);
  static Tweening::Tweener* DOPitch(AudioSource* target, float endValue, float duration);
  static Tweening::Tweener* DOAspect(Camera* target, float endValue, float duration);
  static Tweening::Tweener* DONearClipPlane(Camera* target, float endValue, float duration);
  static Tweening::Tweener* DOFarClipPlane(Camera* target, float endValue, float duration);
  static Tweening::Tweener* DOFieldOfView(Camera* target, float endValue, float duration);
  static Tweening::Tweener* DOOrthoSize(Camera* target, float endValue, float duration);
  static Tweening::Tweener* DOColor(Camera* target, tween::Color endValue, float duration);
  static Tweening::Tweener* DOColor(Camera* target, float r, float g, float b, float a, float duration);
  // Cameras and transforms share this name, so the type of the target picks the form and with it
  // the default strength, 3 here and 1 for a transform. DOShakePosition(camera, 0.5f) runs with
  // strength 3, vibrato 10, randomness 90 and fadeOut on.
  static Tweening::Tweener* DOShakePosition(Camera* target, float duration, float strength = 3, int vibrato = 10,
                                            float randomness = 90, bool fadeOut = true);
  static Tweening::Tweener* DOShakePosition(Camera* target, float duration, float strengthX, float strengthY,
                                            float strengthZ, int vibrato = 10, float randomness = 90,
                                            bool fadeOut = true);
  static Tweening::Tweener* DOShakeRotation(Camera* target, float duration, float strength = 90, int vibrato = 10,
                                            float randomness = 90, bool fadeOut = true);
  static Tweening::Tweener* DOShakeRotation(Camera* target, float duration, float strengthX, float strengthY,
                                            float strengthZ, int vibrato = 10, float randomness = 90,
                                            bool fadeOut = true);
  static Tweening::Tweener* DOTime(TrailRenderer* target, float endValue, float duration);
};

}  // namespace Orvex
