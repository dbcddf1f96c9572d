/*
 * Keeps the live tweens in one list, steps them at each update and returns dead ones to pools. Two
 * parallel arrays drive it: m_Active holds the tweens, and m_ActiveLane says at the same index
 * whether a tween takes its own step or is stepped as a compact copy in a lane. Adopt appends to
 * both, Update steps the tweens and moves plain ones into lanes, Unlane brings the step state back
 * before a tween is touched directly, and Compact removes dead and nested entries. The global
 * controls walk the same list and pass each match to the tween's own method.
 */
#include "tween/lib/TweenManager.h"

#include <algorithm>

#include "engine/core/Player.h"
#include "tween/lib/FrameHooks.h"

namespace tween {

TweenManager::TweenManager() { m_Active.reserve(256); }

TweenManager::~TweenManager() { Shutdown(); }

void TweenManager::Shutdown() {
  // Callbacks are not run here: what they refer to may already be gone.
  // Nested tweens go with their sequence; look them all up before freeing anything.
  std::vector<Tween*> roots;
  for (Tween* t : m_Active)
    if (!t->m_Parent) roots.push_back(t);
  // The marks are wiped without Unlane: the tweens are about to be deleted, so their positions no
  // longer matter, and an old mark would refer to lanes emptied below.
  for (Tween* t : m_Active) t->m_Lane = Tween::kNoLane;
  m_Active.clear();
  m_ActiveLane.clear();
  m_Lanes.Clear();
  m_SequenceLanes.Clear();
  m_Dead.clear();
  // Only top-level tweens are passed on, because Destroy also frees what a sequence holds; a
  // nested tween in this list would be deleted twice.
  for (Tween* t : roots) Destroy(t);
  for (auto& pool : m_Pools) {
    for (Tween* t : pool) Destroy(t);
    pool.clear();
  }
  m_Dirty = false;
  RestoreDefaults();
}

TweenManager& TweenManager::Instance() {
  // Never destroyed: its tweens live in the block arena, which a static destructor could free
  // first. The player's teardown empties it instead.
  static TweenManager& instance = []() -> TweenManager& {
    // The initialiser runs once, at the first call, so the frame and shutdown hooks are registered
    // a single time.
    auto* made = new TweenManager();
    AttachToPlayer(*made);
    engine::Player::AddShutdownHook(engine::ShutdownStage::Libraries, [made] { made->Shutdown(); });
    return *made;
  }();
  return instance;
}

// Gives out 0, 1, 2 and so on; Recycle uses the number as an index into m_Pools. The counter is
// shared by all managers and never starts again. The increment is not atomic, so calls must not
// overlap.
int TweenManager::NextPoolSlot() {
  static int next = 0;
  return next++;
}

// Makes a tween live under this manager. The defaults are copied here, so changing one later
// affects only tweens adopted afterwards.
void TweenManager::Adopt(Tween* t) {
  t->m_Manager = this;
  t->m_Killed = false;
  t->m_Ease = defaultEase;
  t->m_Overshoot = defaultOvershoot;
  t->m_Period = defaultPeriod;
  t->m_AutoKill = defaultAutoKill;
  t->m_Recyclable = defaultRecyclable;
  t->m_LoopType = defaultLoopType;
  t->m_UpdateType = defaultUpdateType;
  t->m_IsIndependentUpdate = defaultTimeScaleIndependent;
  m_Active.push_back(t);
  // Both arrays must grow together, since an index has to mean the same tween in each. A new tween
  // takes its own step until TryLane accepts it.
  m_ActiveLane.push_back(FloatLanes::kNone);
}

// The states the common step of Tween::Advance covers, with no update callback or link to check.
bool TweenManager::SteppedAlone(const Tween& t, bool nested) {
  // `nested` names the kind wanted: a tween with a parent passes only when it is true, one without
  // a parent only when it is false.
  return t.m_Lane == Tween::kNoLane && !t.m_Killed && (t.m_Parent != nullptr) == nested && !t.m_IsBackwards &&
         t.m_Started && t.m_StartFired && !(t.m_Extras && (t.m_Extras->onUpdate || t.m_Extras->linked));
}

// Copies the step state into a lane when the coming steps are plain ones. `index` is the tween's
// place in m_Active: the lane keeps it and m_ActiveLane keeps the lane's id, so each can find the
// other. A tween refused here stays as it was and is tried again after its next own step.
void TweenManager::TryLane(Tween* t, size_t index) {
  if (t->m_Kind == Tween::Kind::Sequence) return TryLaneSequence(static_cast<Sequence*>(t), index);
  if (!t->m_Laneable || !SteppedAlone(*t, false) || !t->m_IsPlaying || t->m_IsComplete ||
      t->m_DelayElapsed < t->m_Delay)
    return;
  // m_Laneable makes this cast valid: only float tweeners set it.
  auto* f = static_cast<TweenerT<float>*>(t);
  FloatLaneEntry e;
  e.owner = t;
  e.activeIndex = static_cast<uint32_t>(index);
  e.position = t->m_Position;
  const float d = t->LoopDuration();
  e.duration = d;
  // A tolerance that grows with the loop length and count, as float rounding does. For 2 seconds
  // and 3 loops it is 0.00001 + 0.000006 = 0.000016. An endless tween has -1 loops, which max
  // turns into 1.
  e.margin = 1e-5f + d * 1e-6f * static_cast<float>(std::max(t->m_Loops, 1));
  e.start = f->m_Start;
  e.change = f->m_Change;
  // An incremental tween in its fourth loop has completed 3, so 3 whole changes are added; the
  // other loop types give 0.
  e.increments = static_cast<float>(t->Increments(t->m_CompletedLoops));
  e.amount = t->m_Overshoot;
  e.period = t->m_Period;
  e.timeScale = t->m_TimeScale;
  e.target = f->m_Value;
  e.setter = &f->m_Setter;
  e.updateType = t->m_UpdateType;
  e.independent = t->m_IsIndependentUpdate;
  // The lowest bit of the completed loops gives the direction of a yoyo: after 0 or 2 loops it
  // runs forwards, after 1 or 3 backwards.
  e.flipped = t->m_LoopType == LoopType::Yoyo && (t->m_CompletedLoops & 1);
  e.snapping = f->m_Snapping;
  // Quiet means that a step writes straight to memory and no callback is set, not even one that a
  // plain step would not run, such as onKill.
  e.quiet = f->m_Value && !t->HasCallbacks();
  const uint32_t lane = m_Lanes.Add(t->m_Ease, e);
  t->m_Lane = lane;
  m_ActiveLane[index] = lane;
}

// Takes a sequence and its tweens into a lane together or not at all. The entry is built in a
// local variable, so any return before Add leaves the sequence and its items unchanged.
void TweenManager::TryLaneSequence(Sequence* s, size_t index) {
  if (!SteppedAlone(*s, false) || !s->m_IsPlaying || s->m_IsComplete || s->m_DelayElapsed < s->m_Delay) return;
  // The upper limit also bounds the index into e.items below.
  if (s->m_Items.empty() || s->m_Items.size() > SequenceLanes::kMaxItems) return;
  // Inside one loop, going forward, with the timeline already shown in it.
  if ((s->m_LoopType == LoopType::Yoyo && (s->m_CompletedLoops & 1)) || s->m_Loop != s->m_CompletedLoops) return;
  SequenceLanes::Entry e;
  e.owner = s;
  e.activeIndex = static_cast<uint32_t>(index);
  e.position = s->m_Position;
  const float d = s->LoopDuration();
  e.duration = d;
  e.margin = 1e-5f + d * 1e-6f * static_cast<float>(std::max(s->m_Loops, 1));
  e.length = s->m_Duration;
  e.time = s->m_Time;
  e.amount = s->m_Overshoot;
  e.period = s->m_Period;
  e.timeScale = s->m_TimeScale;
  e.ease = s->m_Ease;
  e.updateType = s->m_UpdateType;
  e.independent = s->m_IsIndependentUpdate;
  e.count = static_cast<int>(s->m_Items.size());
  for (size_t k = 0; k < s->m_Items.size(); ++k) {
    const Sequence::Item& item = s->m_Items[k];
    Tween* t = item.tween;
    // Float tweens on values in memory only: a commit then runs no code.
    if (!t || !t->m_Laneable || t->m_Delay != 0 || t->m_Loops < 0) return;
    auto* f = static_cast<TweenerT<float>*>(t);
    if (!f->m_Value) return;
    SequenceLanes::Item& it = e.items[k];
    it.tween = t;
    it.at = item.start;
    // A waiting item needs only its tween and start time. Its start value is captured when it
    // first plays, so there is nothing else to copy yet.
    if (!t->m_Started) {
      if (t->m_Lane != Tween::kNoLane || t->m_Killed) return;
      it.state = SequenceLanes::ItemState::Waiting;
      continue;
    }
    if (!SteppedAlone(*t, true)) return;
    const float di = t->LoopDuration();
    it.duration = di;
    it.loops = t->m_Loops;
    it.full = di * static_cast<float>(t->m_Loops);
    // The snap distance is at least 0.00001 and becomes relative for items longer than 10 seconds.
    // An item of 4 loops of 0.5 seconds has full = 2, whose relative part of 0.000002 is too small
    // to count.
    it.snap = std::max(1e-5f, it.full * 1e-6f);
    it.completedLoops = t->m_CompletedLoops;
    if (t->m_IsComplete) {
      // Done has to mean that every loop was played; a complete tween with another loop count
      // keeps the whole sequence out.
      if (t->m_CompletedLoops != t->m_Loops) return;
      it.state = SequenceLanes::ItemState::Done;
      continue;
    }
    it.state = SequenceLanes::ItemState::Playing;
    it.position = t->m_Position;
    it.start = f->m_Start;
    it.change = f->m_Change;
    it.increments = static_cast<float>(t->Increments(t->m_CompletedLoops));
    it.amount = t->m_Overshoot;
    it.period = t->m_Period;
    it.ease = t->m_Ease;
    it.flipped = t->m_LoopType == LoopType::Yoyo && (t->m_CompletedLoops & 1);
    it.snapping = f->m_Snapping;
    it.target = f->m_Value;
  }
  const uint32_t lane = m_SequenceLanes.Add(e);
  s->m_Lane = lane;
  // Every item was checked to have a tween, so none is null here. They share one mark that carries
  // no index: LanePosition finds an item through its parent's lane and the tween's address.
  for (size_t k = 0; k < s->m_Items.size(); ++k) s->m_Items[k].tween->m_Lane = Tween::kInSequenceLane;
  m_ActiveLane[index] = lane;
}

// The tween must be in a lane. The nested mark is tested first because it has all bits but the
// lowest set, and so could pass for a tagged sequence lane.
float TweenManager::LanePosition(const Tween& t) const {
  if (t.m_Lane == Tween::kInSequenceLane) return m_SequenceLanes.ItemPosition(t.m_Parent->m_Lane, &t);
  if (t.m_Lane & SequenceLanes::kTag) return m_SequenceLanes.Position(t.m_Lane);
  return m_Lanes.Position(t.m_Lane);
}

void TweenManager::Unlane(Tween& t) {
  if (t.m_Lane == Tween::kInSequenceLane) {
    // Whatever touches a nested tween may change its sequence's step: the whole sequence leaves.
    Unlane(*t.m_Parent);
    return;
  }
  if (t.m_Lane & SequenceLanes::kTag) {
    auto& s = static_cast<Sequence&>(t);
    const uint32_t lane = t.m_Lane;
    // The index has to be read before Remove, which gives up the slot that holds it.
    m_ActiveLane[m_SequenceLanes.ActiveIndex(lane)] = FloatLanes::kNone;
    SequenceLanes::Entry state;
    SequenceLanes::Moved moved;
    m_SequenceLanes.Remove(lane, state, moved);
    s.m_Position = state.position;
    s.m_Time = state.time;
    s.m_Lane = Tween::kNoLane;
    for (int k = 0; k < state.count; ++k) {
      const SequenceLanes::Item& it = state.items[static_cast<size_t>(k)];
      it.tween->m_Lane = Tween::kNoLane;
      // Only playing items had their position copied in, so only they take one back; for the
      // others the tween's own value still stands.
      if (it.state == SequenceLanes::ItemState::Playing) it.tween->m_Position = it.position;
    }
    // Removing an entry can move another one into its place under a new id. Both the owner and
    // m_ActiveLane must learn that id, or later lookups would reach the wrong lane. The moved
    // sequence's items need no change, as their shared mark holds no id.
    if (moved.owner) {
      moved.owner->m_Lane = moved.id;
      m_ActiveLane[moved.activeIndex] = moved.id;
    }
    return;
  }
  const uint32_t lane = t.m_Lane;
  m_ActiveLane[m_Lanes.ActiveIndex(lane)] = FloatLanes::kNone;
  FloatLanes::Moved moved;
  // Only the position comes back. The other values copied by TryLane are still in the tween,
  // because each setting or control takes it out of the lane first.
  t.m_Position = m_Lanes.Remove(lane, moved);
  t.m_Lane = Tween::kNoLane;
  if (moved.owner) {
    moved.owner->m_Lane = moved.id;
    m_ActiveLane[moved.activeIndex] = moved.id;
  }
}

RotationTweener* TweenManager::ToRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                                          Vector3 endEuler, float duration, RotateMode mode) {
  auto* t = Acquire<RotationTweener>();
  t->Setup(std::move(getter), std::move(setter), endEuler, duration, mode);
  return t;
}

ShakeTweener* TweenManager::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                                  Vector3 strength, int vibrato, float randomness, bool fadeOut, bool snapping) {
  auto* t = Acquire<ShakeTweener>();
  t->Setup(std::move(getter), std::move(setter), duration, strength, vibrato, randomness, fadeOut, snapping);
  // The shake's own offsets carry its rhythm; an ease would bunch them up.
  t->SetEase(Ease::Linear);
  return t;
}

PathTweener* TweenManager::ToPath(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                  std::vector<Vector3> points, float duration, PathType type, PathMode mode,
                                  int resolution) {
  auto* t = Acquire<PathTweener>();
  t->Setup(std::move(getter), std::move(setter), std::move(points), duration, type, mode, resolution);
  return t;
}

Sequence* TweenManager::CreateSequence() {
  auto* s = Acquire<Sequence>();
  // This replaces the default ease. With an ease such as QuadOut the timeline itself would be
  // bent, on top of the ease of each tween placed on it.
  s->SetEase(Ease::Linear);
  return s;
}

// Steps the playing top-level tweens of one update type. Lanes compute first, then a walk in list
// order shows their values and lets the remaining tweens take their own step, so callbacks run in
// that order too.
void TweenManager::Update(UpdateType type, float deltaTime, float unscaledDeltaTime) {
  constexpr size_t kLaneAhead = 64;
  Scope scope(*this);
  // Tweens made during this update wait for the next one.
  const size_t count = m_Active.size();
  // Both deltas carry the library's time scale; independent tweens only avoid the scaling already
  // in deltaTime. With timeScale 2, an unscaled delta of 0.02 and an own scale of 1.5, an
  // independent tween advances 0.06 seconds.
  const float scaled = deltaTime * timeScale, unscaled = unscaledDeltaTime * timeScale;
  // Every live tween in a lane and none of them able to run code: no one can see the order of
  // the writes, so the lanes write as they compute, and the tweens that reach a loop's end take
  // their own step afterwards.
  if (count == m_Lanes.size() && m_Lanes.Quiet(type)) {
    m_OwnSteps.clear();
    m_OwnSteps.reserve(count);  // room for every lane at once: the pass itself never allocates
    m_Lanes.StepAndShow(type, scaled, unscaled, m_OwnSteps);
    for (const uint32_t i : m_OwnSteps) {
      Tween* t = m_Active[i];
      // Leaving the lane comes first, so that Advance starts from the lane's position and not from
      // the old one in the tween. The index stays valid, because removing a lane changes lane ids,
      // not places in m_Active.
      t->Unlane();
      t->Advance((t->m_IsIndependentUpdate ? unscaled : scaled) * t->m_TimeScale);
      TryLane(t, i);
    }
    return;
  }
  // The numeric pass over the lanes; the walk below shows their values in the usual order.
  m_Lanes.Step(type, scaled, unscaled);
  m_SequenceLanes.Step(type, scaled, unscaled);
  // Without lanes of this type the step states are not this update's: every lane is skipped.
  const bool floats = m_Lanes.Has(type), sequences = m_SequenceLanes.Has(type);
  // Indexes are used because a callback may create tweens and so reallocate the list.
  for (size_t i = 0; i < count; ++i) {
    // The id is read afresh at each place: an earlier tween's callback may have taken this one out
    // of its lane, or a removal may have given it another id. The second test is needed because
    // kNone can carry the tag bit as well.
    if (const uint32_t lane = m_ActiveLane[i]; lane & SequenceLanes::kTag && lane != FloatLanes::kNone) {
      const uint8_t state = sequences ? m_SequenceLanes.StepState(lane) : SequenceLanes::kSkip;
      if (state == SequenceLanes::kSkip) continue;
      if (state == SequenceLanes::kReady) {
        m_SequenceLanes.Commit(lane);
        continue;
      }
      // Neither skipped nor ready: the sequence leaves its lane and goes on to its own step below,
      // within this same update.
      m_Active[i]->Unlane();
    } else if (lane != FloatLanes::kNone) {
      const uint8_t state = floats ? m_Lanes.StepState(lane) : FloatLanes::kSkip;
      if (state == FloatLanes::kSkip) continue;
      if (state == FloatLanes::kReady) {
        m_Lanes.Commit(lane);
        continue;
      }
      // The step reaches the loop's end: the tween's own path handles it.
      m_Active[i]->Unlane();
    }
    // Thousands of tweens do not fit the cache: ask for the ones a few steps ahead early.
    // A lane's commit is quicker than a tween's step, so its memory is asked for further ahead.
    if (i + kLaneAhead < count)
      if (const uint32_t ahead = m_ActiveLane[i + kLaneAhead]; !(ahead & SequenceLanes::kTag)) m_Lanes.Prefetch(ahead);
    if (i + 8 < count) {
      // Only a tween outside the lanes needs its object soon. The three requests, 64 bytes apart,
      // reach across its first 192 bytes.
      if (m_ActiveLane[i + 8] == FloatLanes::kNone) {
        const char* object = reinterpret_cast<const char*>(m_Active[i + 8]);
        __builtin_prefetch(object);
        __builtin_prefetch(object + 64);
        __builtin_prefetch(object + 128);
      }
    }
    Tween* t = m_Active[i];
    // Tweens killed or nested earlier in this walk still have their entries, which stay until
    // Compact, so they are passed over here.
    if (t->m_Killed || t->m_Parent || !t->m_IsPlaying || t->m_UpdateType != type) continue;
    t->Advance((t->m_IsIndependentUpdate ? unscaled : scaled) * t->m_TimeScale);
    // Advance may have paused, completed or killed the tween; the tests in TryLane then keep it
    // out.
    TryLane(t, i);
  }
}

// Closes the gaps in place and keeps the order. With A, a dead B and C, `kept` is 1 when C is
// reached, so C moves from index 2 to 1 in both arrays.
void TweenManager::Compact() {
  m_Dirty = false;
  size_t kept = 0;
  for (size_t i = 0; i < m_Active.size(); ++i) {
    Tween* t = m_Active[i];
    const uint32_t lane = m_ActiveLane[i];
    // A tween in a lane is alive and at the top: no need to look at it.
    if (lane == FloatLanes::kNone) {
      // This test must come before the one for dead tweens: a killed nested tween belongs to its
      // sequence, and putting it in m_Dead as well would recycle it twice.
      if (t->m_Parent) continue;  // now played by its sequence
      if (t->m_Killed) {
        m_Dead.push_back(t);
        continue;
      }
    } else if (lane & SequenceLanes::kTag) {
      // Unlane clears m_ActiveLane through the index stored in the lane, so a moved entry has to
      // be told its new place.
      m_SequenceLanes.SetActiveIndex(lane, static_cast<uint32_t>(kept));
    } else {
      m_Lanes.SetActiveIndex(lane, static_cast<uint32_t>(kept));
    }
    m_ActiveLane[kept] = lane;
    m_Active[kept++] = t;
  }
  m_Active.resize(kept);
  m_ActiveLane.resize(kept);
  // Recycled only once out of the list: a dead sequence resets its nested tweens, which may
  // still have entries above.
  for (Tween* t : m_Dead) Recycle(t);
  m_Dead.clear();
}

void TweenManager::Recycle(Tween* t) {
  // Read before Reset, which puts the tween back to the state of a new one. Reset also runs ahead
  // of a delete, since a sequence deals with its nested tweens there.
  const bool keep = t->m_Recyclable;
  t->Reset();
  if (keep)
    m_Pools[t->m_PoolSlot].push_back(t);
  else
    delete t;
}

// Frees nested tweens before the sequence that holds them, at any depth. Call it for top-level
// tweens only; items without a tween are passed over.
void TweenManager::Destroy(Tween* t) {
  if (t->m_Kind == Tween::Kind::Sequence)
    for (auto& item : static_cast<Sequence*>(t)->m_Items)
      if (item.tween) Destroy(item.tween);
  delete t;
}

size_t TweenManager::PooledCount() const {
  size_t n = 0;
  for (const auto& pool : m_Pools) n += pool.size();
  return n;
}

// ---- global controls ----

int TweenManager::ForEach(const std::function<bool(Tween&)>& match, const std::function<bool(Tween&)>& action) {
  // Visits living top-level tweens and returns how many of them `action` reported as changed, not
  // how many matched. Tweens made by a callback during the walk are not visited. An exception from
  // `match` or `action` ends the walk, so later tweens stay untouched.
  Scope scope(*this);
  int affected = 0;
  const size_t count = m_Active.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = m_Active[i];
    if (t->m_Killed || t->m_Parent || !match(*t)) continue;
    if (action(*t)) ++affected;
  }
  return affected;
}

int TweenManager::ForKey(const Key& key, const std::function<bool(Tween&)>& action) {
  // Matches expects a real key, so a none key selects nothing instead of reaching the tweens.
  if (key.IsNone()) return 0;
  return ForEach([&](Tween& t) { return t.Matches(key); }, action);
}

int TweenManager::ForAll(const std::function<bool(Tween&)>& action) {
  return ForEach([](Tween&) { return true; }, action);
}

// Both keys must fit here, the first as target and the second as id, while ForKey accepts a key in
// either role.
int TweenManager::ForTargetAndId(const Key& target, const Key& id, const std::function<bool(Tween&)>& action) {
  return ForEach([&](Tween& t) { return t.target() == target && t.id() == id; }, action);
}

namespace {
// Kill returns nothing, so each tween handed to it counts as affected.
bool KillOne(Tween& t, bool complete) {
  t.Kill(complete);
  return true;
}
}  // namespace

int TweenManager::Complete(const Key& k, bool cb) {
  return ForKey(k, [&](Tween& t) { return t.Complete(cb); });
}
int TweenManager::CompleteAll(bool cb) {
  return ForAll([&](Tween& t) { return t.Complete(cb); });
}
int TweenManager::Flip(const Key& k) {
  return ForKey(k, [](Tween& t) { return t.Flip(); });
}
int TweenManager::FlipAll() {
  return ForAll([](Tween& t) { return t.Flip(); });
}
int TweenManager::Goto(const Key& k, float to, bool andPlay) {
  return ForKey(k, [&](Tween& t) { return t.Goto(to, andPlay); });
}
int TweenManager::GotoAll(float to, bool andPlay) {
  return ForAll([&](Tween& t) { return t.Goto(to, andPlay); });
}

// Paused tweens count too: only dead and nested ones are ruled out.
bool TweenManager::IsTweening(const Key& key) const {
  if (key.IsNone()) return false;
  return std::any_of(m_Active.begin(), m_Active.end(),
                     [&](const Tween* t) { return !t->m_Killed && !t->m_Parent && t->Matches(key); });
}

int TweenManager::Kill(const Key& k, bool complete) {
  return ForKey(k, [&](Tween& t) { return KillOne(t, complete); });
}
int TweenManager::KillAll(bool complete) {
  return ForAll([&](Tween& t) { return KillOne(t, complete); });
}
// A tween is spared if its target or id equals any key in the list; an empty list spares none.
int TweenManager::KillAll(bool complete, const std::vector<Key>& exclude) {
  return ForEach(
      [&](Tween& t) {
        return std::none_of(exclude.begin(), exclude.end(), [&](const Key& k) { return t.Matches(k); });
      },
      [&](Tween& t) { return KillOne(t, complete); });
}
int TweenManager::Pause(const Key& k) {
  return ForKey(k, [](Tween& t) { return t.Pause(); });
}
int TweenManager::PauseAll() {
  return ForAll([](Tween& t) { return t.Pause(); });
}
int TweenManager::TogglePause(const Key& k) {
  return ForKey(k, [](Tween& t) { return t.TogglePause(); });
}
int TweenManager::TogglePauseAll() {
  return ForAll([](Tween& t) { return t.TogglePause(); });
}
int TweenManager::Play(const Key& k) {
  return ForKey(k, [](Tween& t) { return t.Play(); });
}
int TweenManager::Play(const Key& target, const Key& id) {
  return ForTargetAndId(target, id, [](Tween& t) { return t.Play(); });
}
int TweenManager::PlayAll() {
  return ForAll([](Tween& t) { return t.Play(); });
}
int TweenManager::PlayBackwards(const Key& k) {
  return ForKey(k, [](Tween& t) { return t.PlayBackwards(); });
}
int TweenManager::PlayBackwards(const Key& target, const Key& id) {
  return ForTargetAndId(target, id, [](Tween& t) { return t.PlayBackwards(); });
}
int TweenManager::PlayBackwardsAll() {
  return ForAll([](Tween& t) { return t.PlayBackwards(); });
}
int TweenManager::PlayForward(const Key& k) {
  return ForKey(k, [](Tween& t) { return t.PlayForward(); });
}
int TweenManager::PlayForward(const Key& target, const Key& id) {
  return ForTargetAndId(target, id, [](Tween& t) { return t.PlayForward(); });
}
int TweenManager::PlayForwardAll() {
  return ForAll([](Tween& t) { return t.PlayForward(); });
}
int TweenManager::Restart(const Key& k, bool includeDelay) {
  return ForKey(k, [&](Tween& t) { return t.Restart(includeDelay); });
}
int TweenManager::Restart(const Key& target, const Key& id, bool includeDelay) {
  return ForTargetAndId(target, id, [&](Tween& t) { return t.Restart(includeDelay); });
}
int TweenManager::RestartAll(bool includeDelay) {
  return ForAll([&](Tween& t) { return t.Restart(includeDelay); });
}
int TweenManager::Rewind(const Key& k, bool includeDelay) {
  return ForKey(k, [&](Tween& t) { return t.Rewind(includeDelay); });
}
int TweenManager::RewindAll(bool includeDelay) {
  return ForAll([&](Tween& t) { return t.Rewind(includeDelay); });
}
int TweenManager::SmoothRewind(const Key& k) {
  return ForKey(k, [](Tween& t) { return t.SmoothRewind(); });
}
int TweenManager::SmoothRewindAll() {
  return ForAll([](Tween& t) { return t.SmoothRewind(); });
}

// A sequence counts as one however many tweens it holds, because nested ones are left out.
int TweenManager::TotalPlayingTweens() const {
  return static_cast<int>(std::count_if(m_Active.begin(), m_Active.end(),
                                        [](const Tween* t) { return !t->m_Killed && !t->m_Parent && t->m_IsPlaying; }));
}

int TweenManager::TotalActiveTweens() const {
  return static_cast<int>(
      std::count_if(m_Active.begin(), m_Active.end(), [](const Tween* t) { return !t->m_Killed && !t->m_Parent; }));
}

// The defaults matter only to tweens adopted later, but timeScale is read at each update and so
// changes the speed of living tweens as well.
void TweenManager::RestoreDefaults() {
  defaultEase = Ease::QuadOut;
  defaultOvershoot = kDefaultOvershoot;
  defaultPeriod = 0;
  defaultAutoKill = true;
  defaultRecyclable = true;
  defaultLoopType = LoopType::Restart;
  defaultUpdateType = UpdateType::Normal;
  defaultTimeScaleIndependent = false;
  timeScale = 1;
}

// Kills every living top-level tween and restores the defaults; `destroy` also frees the pooled
// tweens.
void TweenManager::Clear(bool destroy) {
  std::exception_ptr error;
  {
    Scope scope(*this);
    // Every tween dies even if a kill callback throws; the first error is raised afterwards.
    const size_t count = m_Active.size();
    for (size_t i = 0; i < count; ++i) {
      Tween* t = m_Active[i];
      if (t->m_Killed || t->m_Parent) continue;
      try {
        t->Kill();
      } catch (...) {
        if (!error) error = std::current_exception();
      }
    }
  }
  RestoreDefaults();
  // When Clear is called from inside another walk over the list, the depth is not 0 and the pools
  // are left as they are.
  if (destroy && m_Depth == 0) {
    for (auto& pool : m_Pools) {
      for (Tween* t : pool) Destroy(t);
      pool.clear();
      pool.shrink_to_fit();
    }
  }
  // Raised last, so that the defaults and pools are dealt with even when a callback threw.
  if (error) std::rethrow_exception(error);
}

}  // namespace tween
