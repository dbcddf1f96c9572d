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
  m_Active.clear();
  m_Dead.clear();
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
    auto* made = new TweenManager();
    AttachToPlayer(*made);
    engine::Player::AddShutdownHook(engine::ShutdownStage::Libraries, [made] { made->Shutdown(); });
    return *made;
  }();
  return instance;
}

int TweenManager::NextPoolSlot() {
  static int next = 0;
  return next++;
}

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
  s->SetEase(Ease::Linear);
  return s;
}

void TweenManager::Update(UpdateType type, float deltaTime, float unscaledDeltaTime) {
  Scope scope(*this);
  // Tweens made during this update wait for the next one.
  const size_t count = m_Active.size();
  const float scaled = deltaTime * timeScale, unscaled = unscaledDeltaTime * timeScale;
  for (size_t i = 0; i < count; ++i) {
    // Thousands of tweens do not fit the cache: ask for the ones a few steps ahead early.
    if (i + 8 < count) {
      const char* ahead = reinterpret_cast<const char*>(m_Active[i + 8]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
      __builtin_prefetch(ahead + 128);
    }
    Tween* t = m_Active[i];
    if (t->m_Killed || t->m_Parent || !t->m_IsPlaying || t->m_UpdateType != type) continue;
    t->Advance((t->m_IsIndependentUpdate ? unscaled : scaled) * t->m_TimeScale);
  }
}

void TweenManager::Compact() {
  m_Dirty = false;
  size_t kept = 0;
  for (size_t i = 0; i < m_Active.size(); ++i) {
    Tween* t = m_Active[i];
    if (t->m_Parent) continue;  // now played by its sequence
    if (t->m_Killed) {
      m_Dead.push_back(t);
      continue;
    }
    m_Active[kept++] = t;
  }
  m_Active.resize(kept);
  // Recycled only once out of the list: a dead sequence resets its nested tweens, which may
  // still have entries above.
  for (Tween* t : m_Dead) Recycle(t);
  m_Dead.clear();
}

void TweenManager::Recycle(Tween* t) {
  const bool keep = t->m_Recyclable;
  t->Reset();
  if (keep)
    m_Pools[t->m_PoolSlot].push_back(t);
  else
    delete t;
}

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
  if (key.IsNone()) return 0;
  return ForEach([&](Tween& t) { return t.Matches(key); }, action);
}

int TweenManager::ForAll(const std::function<bool(Tween&)>& action) {
  return ForEach([](Tween&) { return true; }, action);
}

int TweenManager::ForTargetAndId(const Key& target, const Key& id, const std::function<bool(Tween&)>& action) {
  return ForEach([&](Tween& t) { return t.target() == target && t.id() == id; }, action);
}

namespace {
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

int TweenManager::TotalPlayingTweens() const {
  return static_cast<int>(std::count_if(m_Active.begin(), m_Active.end(),
                                        [](const Tween* t) { return !t->m_Killed && !t->m_Parent && t->m_IsPlaying; }));
}

int TweenManager::TotalActiveTweens() const {
  return static_cast<int>(
      std::count_if(m_Active.begin(), m_Active.end(), [](const Tween* t) { return !t->m_Killed && !t->m_Parent; }));
}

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
  if (destroy && m_Depth == 0) {
    for (auto& pool : m_Pools) {
      for (Tween* t : pool) Destroy(t);
      pool.clear();
      pool.shrink_to_fit();
    }
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace tween
