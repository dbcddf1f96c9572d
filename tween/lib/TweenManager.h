#pragma once
// Owns every tween: creates them (from pools), advances them per update type, and offers the
// global controls by target or id. Controls answer how many tweens they changed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Random.h"
#include "tween/lib/FloatLanes.h"
#include "tween/lib/PathTweener.h"
#include "tween/lib/RotationTweener.h"
#include "tween/lib/Sequence.h"
#include "tween/lib/SequenceLanes.h"
#include "tween/lib/ShakeTweener.h"
#include "tween/lib/Tweener.h"

namespace tween {

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The library's shared instance, which the frame loop drives.
  static TweenManager& Instance();

  // Settings new tweens start with; Clear() restores them.
  Ease defaultEase = Ease::QuadOut;
  float defaultOvershoot = kDefaultOvershoot;
  float defaultPeriod = 0;
  bool defaultAutoKill = true;
  bool defaultRecyclable = true;
  LoopType defaultLoopType = LoopType::Restart;
  UpdateType defaultUpdateType = UpdateType::Normal;
  bool defaultTimeScaleIndependent = false;
  // Multiplies the time of every tween.
  float timeScale = 1;

  // The shakes' random source; seed it for repeatable shakes.
  engine::RandomSource& random() { return m_Random; }
  void SetRandomSeed(uint32_t seed) { m_Random.InitState(seed); }

  // ---- creation; every tween starts playing on its first update ----
  template <class T>
  TweenerT<T>* To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    auto* t = Acquire<TweenerT<T>>();
    t->Setup(std::move(getter), std::move(setter), endValue, duration);
    return t;
  }
  // A tween of a value in memory, read at the start and written at every step: the cheapest form,
  // which the manager steps in its float lanes. The value must outlive the tween.
  template <class T>
  TweenerT<T>* To(T* value, T endValue, float duration) {
    auto* t = Acquire<TweenerT<T>>();
    t->Setup(value, endValue, duration);
    return t;
  }
  RotationTweener* ToRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                              Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
  // Shakes a vector (a position, a scale, or Euler angles) around its value at the start.
  ShakeTweener* Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                      Vector3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true,
                      bool snapping = false);
  // Moves along `points` from the value at the start.
  PathTweener* ToPath(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> points,
                      float duration, PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                      int resolution = 10);
  Sequence* CreateSequence();

  // ---- driving ----
  // Advances the tweens of one update type: `deltaTime` on the game clock, `unscaledDeltaTime`
  // for tweens independent of the game's time scale.
  void Update(UpdateType type, float deltaTime, float unscaledDeltaTime);

  // ---- global controls ----
  int Complete(const Key& targetOrId, bool withCallbacks = false);
  int CompleteAll(bool withCallbacks = false);
  int Flip(const Key& targetOrId);
  int FlipAll();
  int Goto(const Key& targetOrId, float to, bool andPlay = false);
  int GotoAll(float to, bool andPlay = false);
  // True when a live tween has that target or id.
  bool IsTweening(const Key& targetOrId) const;
  int Kill(const Key& targetOrId, bool complete = false);
  int KillAll(bool complete = false);
  int KillAll(bool complete, const std::vector<Key>& idsOrTargetsToExclude);
  int Pause(const Key& targetOrId);
  int PauseAll();
  int TogglePause(const Key& targetOrId);
  int TogglePauseAll();
  int Play(const Key& targetOrId);
  int Play(const Key& target, const Key& id);
  int PlayAll();
  int PlayBackwards(const Key& targetOrId);
  int PlayBackwards(const Key& target, const Key& id);
  int PlayBackwardsAll();
  int PlayForward(const Key& targetOrId);
  int PlayForward(const Key& target, const Key& id);
  int PlayForwardAll();
  int Restart(const Key& targetOrId, bool includeDelay = true);
  int Restart(const Key& target, const Key& id, bool includeDelay = true);
  int RestartAll(bool includeDelay = true);
  int Rewind(const Key& targetOrId, bool includeDelay = true);
  int RewindAll(bool includeDelay = true);
  int SmoothRewind(const Key& targetOrId);
  int SmoothRewindAll();
  int TotalPlayingTweens() const;
  int TotalActiveTweens() const;
  // Kills every tween (their kill callbacks run) and restores the settings; `destroy` also
  // frees the pooled tweens.
  void Clear(bool destroy = false);

  // Frees every tween, live or pooled, without running callbacks, and restores the settings: the
  // process's teardown (and the destructor of a manager of one's own). Not from inside a tween.
  void Shutdown();

  // Idle tweens kept for reuse.
  size_t PooledCount() const;
  // Tweens stepped in the float lanes at the moment.
  size_t LanedCount() const { return m_Lanes.size() + m_SequenceLanes.size(); }

  // Holds off recycling while a control or callback may still touch a killed tween.
  class Scope {
   public:
    explicit Scope(TweenManager& manager) : m_Manager(manager) { ++m_Manager.m_Depth; }
    ~Scope() {
      if (--m_Manager.m_Depth == 0 && m_Manager.m_Dirty) m_Manager.Compact();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TweenManager& m_Manager;
  };

 private:
  friend class Tween;
  friend class Sequence;

  template <class T>
  T* Acquire() {
    const int slot = PoolSlotOf<T>();
    if (static_cast<int>(m_Pools.size()) <= slot) m_Pools.resize(slot + 1);
    T* t;
    auto& pool = m_Pools[slot];
    if (!pool.empty()) {
      t = static_cast<T*>(pool.back());
      pool.pop_back();
    } else {
      t = new T();
    }
    t->m_PoolSlot = slot;
    Adopt(t);
    return t;
  }
  static int NextPoolSlot();
  template <class T>
  static int PoolSlotOf() {
    static const int slot = NextPoolSlot();
    return slot;
  }

  void Adopt(Tween* t);
  // Puts the tween at `index` of the live list into a float lane when its step allows it.
  void TryLane(Tween* t, size_t index);
  void Unlane(Tween& t);
  float LanePosition(const Tween& t) const;
  void TryLaneSequence(Sequence* s, size_t index);
  static bool SteppedAlone(const Tween& t, bool nested);
  void NoteKilled() { m_Dirty = true; }
  void NoteNested() { m_Dirty = true; }
  void Compact();
  void Recycle(Tween* t);
  static void Destroy(Tween* t);
  // Runs `action` on each live top-level tween that `match` accepts; counts the true answers.
  int ForEach(const std::function<bool(Tween&)>& match, const std::function<bool(Tween&)>& action);
  int ForKey(const Key& targetOrId, const std::function<bool(Tween&)>& action);
  int ForAll(const std::function<bool(Tween&)>& action);
  int ForTargetAndId(const Key& target, const Key& id, const std::function<bool(Tween&)>& action);
  void RestoreDefaults();

  std::vector<Tween*> m_Active;
  // Beside each live tween: its float lane, or none.
  std::vector<uint32_t> m_ActiveLane;
  FloatLanes m_Lanes;
  // The live-list indices of the laned tweens that take their own step in a quiet update; kept
  // for the next one, so a warm update allocates nothing.
  std::vector<uint32_t> m_OwnSteps;
  SequenceLanes m_SequenceLanes;
  std::vector<Tween*> m_Dead;
  std::vector<std::vector<Tween*>> m_Pools;
  engine::RandomSource m_Random{0x5EED};
  int m_Depth = 0;
  bool m_Dirty = false;
};

}  // namespace tween
