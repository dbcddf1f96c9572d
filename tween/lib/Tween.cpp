/*
 * Keeps a tween's time, loops and state, and turns each change of time into a value for the
 * derived class to apply. Advance takes the frame steps and MoveNested the moves made by a parent
 * sequence; both start the tween if needed and pass through MoveTo or a shortcut for moves inside
 * one loop. ApplyAt then eases the progress and calls Apply. Callbacks and setters can kill the
 * tween at almost any point, so m_Killed is tested again after each of them. Controls and settings
 * that touch timing first call Unlane, because a tween in a lane has its current position there
 * and not in m_Position.
 */
#include "tween/lib/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tween/lib/TweenManager.h"

namespace tween {
namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A huge step over tiny loops would otherwise spin; the loops beyond this are skipped silently.
constexpr int kMaxLoopStepsPerMove = 1000;
// An instant tween still has an inside, so that rewinding shows its start and any step ends it.
constexpr float kMinLoopDuration = 1e-6f;
}  // namespace

// Read when the tween completes, so it can be changed at any time before that.
Tween& Tween::SetAutoKill(bool autoKillOnCompletion) {
  m_AutoKill = autoKillOnCompletion;
  return *this;
}
Tween& Tween::SetDelay(float delay) {
  Unlane();
  m_Delay = std::max(0.f, delay);
  return *this;
}
// The manager's defaults are read now; changing them later does not affect this tween.
Tween& Tween::SetEase(Ease ease) { return SetEase(ease, m_Manager->defaultOvershoot, m_Manager->defaultPeriod); }
Tween& Tween::SetEase(Ease ease, float overshoot) { return SetEase(ease, overshoot, m_Manager->defaultPeriod); }
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  Unlane();
  // An ease outside the known range falls back to Linear, so Evaluate gets a valid one.
  m_Ease = IsValidEase(static_cast<int>(ease)) ? ease : Ease::Linear;
  m_Overshoot = amplitude;
  m_Period = period;
  return *this;
}
Tween& Tween::SetId(Key id) { return Set(&Extras::id, std::move(id)); }
Tween& Tween::SetTarget(Key target) { return Set(&Extras::target, std::move(target)); }

Tween& Tween::SetLink(engine::Object* object) {
  Unlane();
  // With no extras there is no link to remove, so none are allocated for a null object.
  if (!object && !m_Extras) return *this;
  extras().link.set(object);
  m_Extras->linked = object != nullptr;
  return *this;
}

// Id, target, link and callbacks live in a block made on first use, so plain tweens do not pay for
// it.
Tween::Extras& Tween::extras() {
  if (!m_Extras) m_Extras = std::make_unique<Extras>();
  return *m_Extras;
}

// The shared empty key lets this return a reference without creating the extras.
const Key& Tween::id() const {
  static const Key none;
  return m_Extras ? m_Extras->id : none;
}

const Key& Tween::target() const {
  static const Key none;
  return m_Extras ? m_Extras->target : none;
}

// An empty key matches nothing; otherwise it would select the tweens that have no id or target.
bool Tween::Matches(const Key& k) const {
  return m_Extras && !k.IsNone() && (m_Extras->target == k || m_Extras->id == k);
}
Tween& Tween::SetLoops(int loops) { return SetLoops(loops, m_LoopType); }
Tween& Tween::SetLoops(int loops, LoopType loopType) {
  Unlane();
  // A nested tween keeps its loops, since its length inside the sequence (NestedDuration) depends
  // on them.
  if (m_Parent) return *this;
  // Any negative count means endless and is stored as -1; 0 becomes 1.
  m_Loops = loops < 0 ? -1 : std::max(loops, 1);
  m_LoopType = loopType;
  return *this;
}
Tween& Tween::SetRecyclable(bool recyclable) {
  m_Recyclable = recyclable;
  return *this;
}
// Ignored once the tween has started, because Startup has already run by then.
Tween& Tween::SetRelative(bool isRelative) {
  if (!m_Started) m_IsRelative = isRelative;
  return *this;
}
Tween& Tween::SetSpeedBased(bool isSpeedBased) {
  if (!m_Started) m_IsSpeedBased = isSpeedBased;
  return *this;
}
Tween& Tween::SetUpdate(bool isIndependentUpdate) { return SetUpdate(m_UpdateType, isIndependentUpdate); }
Tween& Tween::SetUpdate(UpdateType updateType, bool isIndependentUpdate) {
  Unlane();
  m_UpdateType = updateType;
  m_IsIndependentUpdate = isIndependentUpdate;
  return *this;
}

// Endless tweens answer -1, so callers must test for it before doing arithmetic.
float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return m_Duration;
  return m_Loops < 0 ? -1.f : m_Duration * static_cast<float>(m_Loops);
}

// Never zero, so dividing by it to get progress is defined even for an instant tween.
float Tween::LoopDuration() const { return std::max(m_Duration, kMinLoopDuration); }

// Time since the start without the delay: 2 loops of 0.5 done and 0.2 into the third gives 1.2. It
// reads m_Position directly, so the tween must be out of its lane.
float Tween::TimelinePosition() const { return static_cast<float>(m_CompletedLoops) * LoopDuration() + m_Position; }

void Tween::set_timeScale(float value) {
  Unlane();
  m_TimeScale = value;
}

// Asks the lane for the position instead of leaving it, so reading does not cost the tween its
// place.
float Tween::Position() const { return m_Lane == kNoLane ? m_Position : m_Manager->LanePosition(*this); }

void Tween::LeaveLane() { m_Manager->Unlane(*this); }

float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops) return static_cast<float>(m_CompletedLoops) * m_Duration + Position();
  // A completed tween has position 0 with its loops all counted, so the duration is answered
  // instead.
  return m_IsComplete ? m_Duration : Position();
}

void Tween::Fire(TweenCallback Extras::*slot) {
  if (!m_Extras || !(m_Extras.get()->*slot)) return;
  // A copy, so a callback that replaces itself does not destroy the running function.
  const TweenCallback run = m_Extras.get()->*slot;
  run();
}

void Tween::Reset() {
  // Leaving the lane writes state back into the object, so it has to come before the fields are
  // cleared.
  Unlane();
  m_Parent = nullptr;
  m_Duration = 0;
  m_IsRelative = m_IsSpeedBased = false;
  // Stays dead while pooled, so a stale pointer reads as inactive until the object is reused.
  m_Killed = true;
  m_Delay = m_DelayElapsed = m_Position = 0;
  m_CompletedLoops = 0;
  m_Loops = 1;
  m_TimeScale = 1;
  m_IsPlaying = true;
  m_IsBackwards = m_IsComplete = m_Started = m_StartFired = false;
  // Emptied but kept, so a reused tween need not allocate the block again.
  if (m_Extras) *m_Extras = Extras();
}

// ---- time ----

void Tween::Advance(float dt) {
  if (!m_IsPlaying || m_Killed) return;
  if (!m_IsBackwards && m_StartFired && !m_IsComplete && m_DelayElapsed >= m_Delay) {
    // The common step: forward, inside the current loop, clear of the completion snap.
    const float d = LoopDuration();
    const float p = m_Position + dt;
    // The margin is at least as wide as the snap in MoveTo, so a step that would be snapped to the
    // end never takes this shortcut. With d = 1 and one loop it is 1.1e-5 against 1e-5.
    if (d - p > 1e-5f + d * 1e-6f * static_cast<float>(std::max(m_Loops, 1))) {
      m_Position = p;
      ApplyAt(m_CompletedLoops, p / d, true);
      if (!m_Killed) Fire(&Extras::onUpdate);
      return;
    }
  }
  if (m_IsBackwards) {
    // Playing backwards ignores the delay; MoveTo stops the tween when it reaches zero.
    if (MoveTo(TimelinePosition() - dt, true)) Completed();
    return;
  }
  if (m_DelayElapsed < m_Delay) {
    m_DelayElapsed += dt;
    if (m_DelayElapsed < m_Delay) return;
    // Time left over from the delay is played at once: delay 0.5, elapsed 0.4 and a step of 0.3
    // move the tween by 0.2.
    dt = m_DelayElapsed - m_Delay;
    m_DelayElapsed = m_Delay;
  }
  EnsureStarted(true);
  // onStart or onPlay may have killed or paused the tween; then this step is not taken.
  if (m_Killed || !m_IsPlaying) return;
  if (MoveTo(TimelinePosition() + dt, true)) Completed();
}

// Startup and the start callbacks have separate flags: a silent start, as in Goto, runs Startup
// alone and leaves onStart for the first step with callbacks. If the linked object is gone neither
// happens, and a nested tween is left for its sequence to deal with.
void Tween::EnsureStarted(bool callbacks) {
  if (LinkGone()) {
    if (!m_Parent) Kill();
    return;
  }
  if (!m_Started) {
    // Set before the call, so code run by Startup that gets back here does not start the tween
    // twice.
    m_Started = true;
    Startup();
  }
  if (callbacks && !m_StartFired) {
    m_StartFired = true;
    Fire(&Extras::onStart);
    // A nested tween gets onStart but no onPlay.
    if (m_Killed || m_Parent) return;
    Fire(&Extras::onPlay);
  }
}

void Tween::ApplyAt(int loopIndex, float t, bool callbacks) {
  if (LinkGone()) {
    if (!m_Parent) Kill();
    return;
  }
  // Odd loops run back to front: in the second loop, progress 0.25 is eased as 0.75.
  if (m_LoopType == LoopType::Yoyo && (loopIndex & 1)) t = 1 - t;
  Apply(loopIndex, Evaluate(m_Ease, t, m_Overshoot, m_Period), callbacks);
}

// Moves to an absolute time, clamped to the tween's length, stopping at each loop boundary on the
// way so that end values are shown and onStepComplete fires per loop. Returns true just when this
// move made the tween complete; the caller then handles completion. With d = 0.5 and 3 loops, a
// total of 1.2 gives loop 2 and position 0.2.
bool Tween::MoveTo(float total, bool callbacks) {
  const bool endless = m_Loops < 0;
  const float d = LoopDuration();
  const float full = endless ? kInfinity : d * static_cast<float>(m_Loops);
  // Steps of a fixed frame time rarely add up to the duration exactly in floats.
  if (!endless && total < full && full - total <= std::max(1e-5f, full * 1e-6f)) total = full;
  total = std::clamp(total, 0.f, full);
  const bool wasComplete = m_IsComplete;

  int target = (!endless && total >= full) ? m_Loops : static_cast<int>(std::floor(total / d));
  if (!endless) target = std::min(target, m_Loops);
  const float current = TimelinePosition();
  int steps = 0;
  if (total >= current) {
    while (m_CompletedLoops < target) {
      ApplyAt(m_CompletedLoops, 1.f, callbacks);
      if (m_Killed) return false;
      ++m_CompletedLoops;
      m_Position = 0;
      if (callbacks) {
        Fire(&Extras::onStepComplete);
        if (m_Killed) return false;
      }
      // Jumps to the last boundary, which is still taken normally: a move of 5000 loops steps
      // through 1000, skips to 4999 and steps once more.
      if (++steps >= kMaxLoopStepsPerMove && m_CompletedLoops < target - 1) m_CompletedLoops = target - 1;
    }
  } else {
    while (m_CompletedLoops > target) {
      // Going back from the completed state enters the last loop by its end, so no boundary is
      // crossed. From 3 of 3 loops back to 1.5, the count goes 3 to 2 silently, then 2 to 1 with a
      // callback.
      const bool fromEnd = !endless && m_CompletedLoops == m_Loops;
      if (!fromEnd) {
        ApplyAt(m_CompletedLoops, 0.f, callbacks);
        if (m_Killed) return false;
      }
      --m_CompletedLoops;
      if (callbacks && !fromEnd) {
        Fire(&Extras::onStepComplete);
        if (m_Killed) return false;
      }
      if (++steps >= kMaxLoopStepsPerMove && m_CompletedLoops > target + 1) m_CompletedLoops = target + 1;
    }
  }
  const bool complete = !endless && target == m_Loops;
  m_CompletedLoops = target;
  m_Position = complete ? 0.f : total - static_cast<float>(target) * d;
  if (!complete) {
    ApplyAt(target, std::min(m_Position / d, 1.f), callbacks);
    if (m_Killed) return false;
  }
  m_IsComplete = complete;
  if (callbacks) {
    Fire(&Extras::onUpdate);
    if (m_Killed) return false;
  }
  // Arriving at the start while playing backwards pauses the tween instead of completing it. For a
  // nested tween that is up to the sequence.
  if (total <= 0 && m_IsBackwards && m_IsPlaying && !m_Parent) {
    m_IsPlaying = false;
    if (callbacks) Fire(&Extras::onRewind);
  }
  return complete && !wasComplete && !m_Killed;
}

void Tween::Completed() {
  m_IsPlaying = false;
  Fire(&Extras::onComplete);
  // onComplete may have restarted the tween or changed its settings, so auto-kill is decided after
  // it. Nested tweens live as long as their sequence.
  if (!m_Killed && m_AutoKill && !m_Parent) Kill();
}

// The room a tween takes in a sequence: delay 0.5 and 3 loops of 1 give 3.5. An endless one counts
// as a single loop.
float Tween::NestedDuration() const { return m_Delay + LoopDuration() * static_cast<float>(std::max(m_Loops, 1)); }

void Tween::MoveNested(float local, bool callbacks) {
  if (m_Killed) return;
  if (local < m_Delay) {
    m_DelayElapsed = std::max(local, 0.f);
    // The sequence went back to before this tween's beginning, so its start value is shown again,
    // once.
    if (m_Started && (TimelinePosition() > 0 || m_IsComplete)) MoveTo(0, callbacks);
    return;
  }
  m_DelayElapsed = m_Delay;
  EnsureStarted(callbacks);
  if (m_Killed) return;
  if (MoveInsideLoop(local - m_Delay, callbacks)) return;
  // Fires onComplete directly and not through Completed, which would also clear the playing flag.
  if (MoveTo(local - m_Delay, callbacks) && callbacks) Fire(&Extras::onComplete);
}

bool Tween::MoveInsideLoop(float total, bool callbacks) {
  // What MoveTo does when the move ends inside the loop it starts in, short of the snap to the
  // end: no loop is passed, nothing completes. Anything else is left to MoveTo.
  if (m_Loops < 0 || total < 0) return false;
  const float d = LoopDuration();
  const float full = d * static_cast<float>(m_Loops);
  if (total >= full || full - total <= std::max(1e-5f, full * 1e-6f)) return false;
  const int target = static_cast<int>(std::floor(total / d));
  // A completed tween also fails this test, its loop count being m_Loops, so stepping back from
  // the end goes to MoveTo.
  if (target != m_CompletedLoops || target >= m_Loops) return false;
  m_Position = total - static_cast<float>(target) * d;
  ApplyAt(target, std::min(m_Position / d, 1.f), callbacks);
  if (m_Killed) return true;
  m_IsComplete = false;
  if (callbacks) Fire(&Extras::onUpdate);
  if (m_Killed) return true;
  if (total <= 0 && m_IsBackwards && m_IsPlaying && !m_Parent) {
    m_IsPlaying = false;
    if (callbacks) Fire(&Extras::onRewind);
  }
  return true;
}

// ---- controls ----

bool Tween::Play() {
  Unlane();
  if (m_Killed || m_Parent || m_IsPlaying) return false;
  // At the end going forward, or below at the start going backwards, there is nothing left to
  // play.
  if (m_IsComplete && !m_IsBackwards) return false;
  if (m_IsBackwards && TimelinePosition() <= 0 && m_Started) return false;
  TweenManager::Scope scope(*m_Manager);
  m_IsPlaying = true;
  // Before the first step onPlay is left to EnsureStarted, which fires it after onStart; firing
  // here too would run it twice.
  if (m_StartFired) Fire(&Extras::onPlay);
  return true;
}

bool Tween::Pause() {
  Unlane();
  if (m_Killed || m_Parent || !m_IsPlaying) return false;
  TweenManager::Scope scope(*m_Manager);
  m_IsPlaying = false;
  Fire(&Extras::onPause);
  return true;
}

bool Tween::TogglePause() { return m_IsPlaying ? Pause() : Play(); }

bool Tween::PlayBackwards() {
  Unlane();
  if (m_Killed || m_Parent) return false;
  const bool turned = !m_IsBackwards;
  m_IsBackwards = true;
  // Play comes first so it runs even when the direction changed; it answers false for a tween
  // already playing, where a turn still counts as success.
  return Play() || turned;
}

bool Tween::PlayForward() {
  Unlane();
  if (m_Killed || m_Parent) return false;
  const bool turned = m_IsBackwards;
  m_IsBackwards = false;
  return Play() || turned;
}

bool Tween::Flip() {
  Unlane();
  if (m_Killed || m_Parent) return false;
  m_IsBackwards = !m_IsBackwards;
  return true;
}

// Goes back to the start silently and plays forward. Startup is not repeated, but onStart fires
// again at the next step.
bool Tween::Restart(bool includeDelay) {
  Unlane();
  if (m_Killed || m_Parent) return false;
  TweenManager::Scope scope(*m_Manager);
  m_IsBackwards = false;
  if (m_Started) MoveTo(0, false);
  if (m_Killed) return true;
  OnRewound();
  m_IsComplete = false;
  m_DelayElapsed = includeDelay ? 0.f : m_Delay;
  m_StartFired = false;
  m_IsPlaying = true;
  return true;
}

bool Tween::Rewind(bool includeDelay) {
  Unlane();
  if (m_Killed || m_Parent) return false;
  TweenManager::Scope scope(*m_Manager);
  // Must be worked out before MoveTo, which resets the position and the completed state.
  const bool moved = m_Started && (TimelinePosition() > 0 || m_IsComplete);
  const bool changed = moved || m_IsPlaying || m_DelayElapsed > 0;
  m_IsBackwards = false;
  if (m_Started) MoveTo(0, false);
  if (m_Killed) return true;
  OnRewound();
  m_IsComplete = false;
  m_IsPlaying = false;
  m_DelayElapsed = includeDelay ? 0.f : m_Delay;
  m_StartFired = false;
  // onRewind needs a real move, while the result is also true if the tween was merely playing or
  // had used some of its delay.
  if (moved) Fire(&Extras::onRewind);
  return changed;
}

bool Tween::SmoothRewind() {
  Unlane();
  if (m_Killed || m_Parent) return false;
  // With nothing to play back, it rewinds at once; otherwise the tween plays backwards from here
  // and MoveTo stops it at the start.
  if (!m_Started || (TimelinePosition() <= 0 && !m_IsComplete)) return Rewind();
  m_DelayElapsed = m_Delay;
  m_IsBackwards = true;
  m_IsPlaying = true;
  return true;
}

bool Tween::Complete(bool withCallbacks) {
  Unlane();
  if (m_Killed || m_Parent || m_Loops < 0 || m_IsComplete) return false;
  TweenManager::Scope scope(*m_Manager);
  m_DelayElapsed = m_Delay;
  EnsureStarted(withCallbacks);
  if (m_Killed) return true;
  m_IsBackwards = false;
  MoveTo(LoopDuration() * static_cast<float>(m_Loops), withCallbacks);
  // onComplete fires even when withCallbacks is false, which silences just the callbacks of the
  // move itself.
  if (!m_Killed) Completed();
  return true;
}

bool Tween::Goto(float to, bool andPlay) {
  Unlane();
  if (m_Killed || m_Parent) return false;
  TweenManager::Scope scope(*m_Manager);
  m_DelayElapsed = m_Delay;
  EnsureStarted(false);
  if (m_Killed) return true;
  if (MoveTo(to, false)) {
    Completed();
    return true;
  }
  // Paused first because Play refuses a tween that is already playing; this way onPlay fires
  // again.
  m_IsPlaying = false;
  if (andPlay) Play();
  return true;
}

void Tween::Kill(bool complete) {
  Unlane();
  if (m_Killed || m_Parent) return;
  TweenManager::Scope scope(*m_Manager);
  if (complete) {
    if (m_Loops < 0) {
      m_DelayElapsed = m_Delay;
      EnsureStarted(true);
      // An endless tween finishes its current loop: it stops just short of the boundary, as a full
      // loop would roll into the next one, and the exact end value is then applied.
      if (!m_Killed) MoveTo((static_cast<float>(m_CompletedLoops) + 0.999f) * LoopDuration(), true);
      if (!m_Killed) ApplyAt(m_CompletedLoops, 1.f, true);
    } else {
      Complete(true);
    }
    // Completing already killed a tween with auto-kill on, so onKill must not run again.
    if (m_Killed) return;
  }
  std::exception_ptr error;
  KillSelf(error);
  if (error) std::rethrow_exception(error);
}

void Tween::KillSelf(std::exception_ptr& error) {
  Unlane();
  // Marked before any callback runs, so a Kill from inside onKill returns at once.
  m_Killed = true;
  m_IsPlaying = false;
  m_Manager->NoteKilled();
  KillNested(error);
  TweenCallback onKill;
  // Moved out, so it runs at most once and stays alive while running even if the extras are
  // changed.
  if (m_Extras) onKill = std::move(m_Extras->onKill);
  if (m_Extras) m_Extras->onKill = nullptr;
  if (!onKill) return;
  try {
    onKill();
  } catch (...) {
    // Just the first error is kept, and Kill rethrows it after the killing is finished.
    if (!error) error = std::current_exception();
  }
}

}  // namespace tween
