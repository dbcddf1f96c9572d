#pragma once
// A tween: a timeline of an optional delay followed by one or more loops of `duration` seconds.
// Tweeners animate a value; sequences place other tweens and callbacks on one timeline.
// The manager owns every tween. After a tween's death its object goes back to a pool and is
// handed out again for a later tween, so keep a pointer only while the tween lives (OnKill says
// when that ends), or find tweens again through their target or id.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/WeakRef.h"
#include "tween/lib/BlockArena.h"
#include "tween/lib/Ease.h"
#include "tween/lib/Key.h"

namespace tween {

class TweenManager;
class Sequence;

using TweenCallback = std::function<void()>;
using WaypointCallback = std::function<void(int)>;

class Tween {
 public:
  enum class Kind : uint8_t { Tweener, Sequence };

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;
  TWEEN_ARENA_ALLOCATED

  Kind kind() const { return m_Kind; }
  TweenManager& manager() const { return *m_Manager; }

  // Settings; each returns the tween so calls chain. Timing settings take effect from the next
  // update; a tween placed in a sequence keeps the timing it had when it was added.
  Tween& SetAutoKill(bool autoKillOnCompletion = true);
  Tween& SetDelay(float delay);
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshoot);
  Tween& SetEase(Ease ease, float amplitude, float period);
  Tween& SetId(Key id);
  Tween& SetTarget(Key target);
  // loops: -1 repeats for ever; 0 counts as 1.
  Tween& SetLoops(int loops);
  Tween& SetLoops(int loops, LoopType loopType);
  Tween& SetRecyclable(bool recyclable = true);
  Tween& SetRelative(bool isRelative = true);
  Tween& SetSpeedBased(bool isSpeedBased = true);
  Tween& SetUpdate(bool isIndependentUpdate);
  Tween& SetUpdate(UpdateType updateType, bool isIndependentUpdate = false);
  // Ties the tween to an engine object: once the object is destroyed the tween stops touching
  // it and dies (a nested tween just stops).
  Tween& SetLink(engine::Object* object);

  // OnKill is one slot: setting it replaces the previous callback. It runs exactly once, when
  // the tween dies in any way.
  Tween& OnComplete(TweenCallback action) { return Set(&Extras::onComplete, std::move(action)); }
  Tween& OnKill(TweenCallback action) { return Set(&Extras::onKill, std::move(action)); }
  Tween& OnPause(TweenCallback action) { return Set(&Extras::onPause, std::move(action)); }
  Tween& OnPlay(TweenCallback action) { return Set(&Extras::onPlay, std::move(action)); }
  Tween& OnRewind(TweenCallback action) { return Set(&Extras::onRewind, std::move(action)); }
  Tween& OnStart(TweenCallback action) { return Set(&Extras::onStart, std::move(action)); }
  Tween& OnStepComplete(TweenCallback action) { return Set(&Extras::onStepComplete, std::move(action)); }
  Tween& OnUpdate(TweenCallback action) { return Set(&Extras::onUpdate, std::move(action)); }
  Tween& OnWaypointChange(WaypointCallback action) { return Set(&Extras::onWaypointChange, std::move(action)); }

  // Multiplies this tween's own time, on top of the library's global time scale.
  float timeScale() const { return m_TimeScale; }
  void set_timeScale(float value);

  float delay() const { return m_Delay; }
  int loops() const { return m_Loops; }
  LoopType loopType() const { return m_LoopType; }
  Ease ease() const { return m_Ease; }
  float easeOvershootOrAmplitude() const { return m_Overshoot; }
  float easePeriod() const { return m_Period; }
  const Key& id() const;
  const Key& target() const;
  // True when `targetOrId` (not none) is this tween's target or id.
  bool Matches(const Key& targetOrId) const;
  bool autoKill() const { return m_AutoKill; }
  bool recyclable() const { return m_Recyclable; }
  bool isRelative() const { return m_IsRelative; }
  bool isSpeedBased() const { return m_IsSpeedBased; }
  UpdateType updateType() const { return m_UpdateType; }
  bool isIndependentUpdate() const { return m_IsIndependentUpdate; }

  bool IsActive() const { return !m_Killed; }
  bool IsPlaying() const { return m_IsPlaying && !m_Killed; }
  bool IsComplete() const { return m_IsComplete; }
  bool IsBackwards() const { return m_IsBackwards; }
  bool IsNested() const { return m_Parent != nullptr; }
  // Seconds of one loop, or of all loops (-1 when endless).
  float Duration(bool includeLoops = true) const;
  // Seconds played after the delay, within the current loop or over all loops.
  float Elapsed(bool includeLoops = true) const;
  float ElapsedDelay() const { return m_DelayElapsed; }
  int CompletedLoops() const { return m_CompletedLoops; }

  // Controls; each answers whether it changed the tween. A nested tween is controlled through
  // its sequence, so these do nothing on it.
  bool Play();
  bool Pause();
  bool TogglePause();
  bool PlayBackwards();
  bool PlayForward();
  bool Flip();
  bool Restart(bool includeDelay = true);
  bool Rewind(bool includeDelay = true);
  // Plays backwards from where it is to the start.
  bool SmoothRewind();
  // Jumps to the end (the value receives its end value) and runs OnComplete; `withCallbacks`
  // also runs the callbacks passed on the way (sequence callbacks, steps, nested tweens).
  // An endless tween cannot complete.
  bool Complete(bool withCallbacks = true);
  // Goes to a time position after the delay (loops included), then plays or pauses.
  bool Goto(float to, bool andPlay = false);
  // `complete` completes it first (an endless one jumps to the end of its loop).
  void Kill(bool complete = false);

 protected:
  explicit Tween(Kind kind) : m_Kind(kind) {}

  // Captures start values when the tween first leaves its delay.
  virtual void Startup() {}
  // Shows the tween at `eased` progress of loop `loopIndex` (yoyo and ease already applied).
  virtual void Apply(int loopIndex, float eased, bool callbacks) = 0;
  // How many whole changes an incremental loop has added before loop `loopIndex`.
  int Increments(int loopIndex) const { return m_LoopType == LoopType::Incremental ? loopIndex : 0; }
  // Back to the state of a new tween, ready for the pool.
  virtual void Reset();
  virtual void KillNested(std::exception_ptr& error) { (void)error; }
  virtual void OnRewound() {}
  // What most tweens never set lives apart, so that stepping many tweens touches little memory.
  // A pooled tween keeps its block for the next use.
  struct Extras {
    Key id, target;
    TweenCallback onComplete, onKill, onPause, onPlay, onRewind, onStart, onStepComplete, onUpdate;
    WaypointCallback onWaypointChange;
    engine::WeakRef<engine::Object> link;
    bool linked = false;
  };
  static bool IsSet(const Key& k) { return !k.IsNone(); }
  template <class F>
  static bool IsSet(const F& f) {
    return static_cast<bool>(f);
  }
  template <class F>
  Tween& Set(F Extras::*slot, F value) {
    Unlane();
    if (IsSet(value) || m_Extras) extras().*slot = std::move(value);
    return *this;
  }
  Extras& extras();
  void Fire(TweenCallback Extras::*slot);
  // Whether any callback is set: without one, a step runs no code but a setter's.
  bool HasCallbacks() const {
    const Extras* x = m_Extras.get();
    return x && (x->onComplete || x->onKill || x->onPause || x->onPlay || x->onRewind || x->onStart ||
                 x->onStepComplete || x->onUpdate || x->onWaypointChange);
  }
  const WaypointCallback* waypointCallback() const {
    return m_Extras && m_Extras->onWaypointChange ? &m_Extras->onWaypointChange : nullptr;
  }

  // Leaves the manager's float lane, if the tween is in one, taking its position back: the
  // step state is then the object's own again. Every setting and control calls it first.
  void Unlane() {
    if (m_Lane != kNoLane) LeaveLane();
  }
  static constexpr uint32_t kNoLane = UINT32_MAX;
  // A nested tween stepped inside its sequence's lane.
  static constexpr uint32_t kInSequenceLane = UINT32_MAX - 1;

  TweenManager* m_Manager = nullptr;
  Sequence* m_Parent = nullptr;
  float m_Duration = 0;
  bool m_IsRelative = false;
  bool m_IsSpeedBased = false;
  bool m_Killed = false;
  bool m_Started = false;
  // Set by float tweeners: what the manager may step in a lane.
  bool m_Laneable = false;

 private:
  friend class TweenManager;
  friend class Sequence;

  void Advance(float deltaTime);
  void EnsureStarted(bool callbacks);
  // Moves to `total` seconds after the delay; answers whether the tween has just completed.
  bool MoveTo(float total, bool callbacks);
  // MoveTo's common case, cheaper; answers false, changing nothing, when it does not apply.
  bool MoveInsideLoop(float total, bool callbacks);
  void ApplyAt(int loopIndex, float t, bool callbacks);
  bool LinkGone() const { return m_Extras && m_Extras->linked && !m_Extras->link.alive(); }
  void Completed();
  // Placement inside a sequence: `local` counts from the tween's own start, delay included.
  void MoveNested(float local, bool callbacks);
  float NestedDuration() const;
  float LoopDuration() const;
  float TimelinePosition() const;
  void KillSelf(std::exception_ptr& error);
  void LeaveLane();
  // Seconds into the current loop, wherever the step state is kept.
  float Position() const;

  Kind m_Kind;
  LoopType m_LoopType = LoopType::Restart;
  Ease m_Ease = Ease::QuadOut;
  UpdateType m_UpdateType = UpdateType::Normal;
  int m_PoolSlot = -1;
  uint32_t m_Lane = kNoLane;
  float m_Delay = 0;
  float m_DelayElapsed = 0;
  float m_Position = 0;
  int m_CompletedLoops = 0;
  int m_Loops = 1;
  float m_Overshoot = kDefaultOvershoot;
  float m_Period = 0;
  float m_TimeScale = 1;
  bool m_IsIndependentUpdate = false;
  bool m_AutoKill = true;
  bool m_Recyclable = true;
  bool m_IsPlaying = true;
  bool m_IsBackwards = false;
  bool m_IsComplete = false;
  bool m_StartFired = false;
  std::unique_ptr<Extras> m_Extras;
};

}  // namespace tween
