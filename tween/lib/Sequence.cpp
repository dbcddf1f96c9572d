/*
 * Plays tweens and callbacks from one list ordered by start time. Adding a tween goes through
 * Adopt, which makes this its parent, and then places it and lengthens the timeline. Apply turns
 * eased progress into sequence time, and MoveItems brings the nested tweens there and runs the
 * callbacks passed since m_Time.
 */
#include "tween/lib/Sequence.h"

#include <algorithm>

#include "tween/lib/TweenManager.h"

namespace tween {

bool Sequence::Adopt(Tween* t) {
  // A lane steps from its own copy of the items, so the sequence leaves it before the timeline
  // changes.
  Unlane();
  if (!t || t == this || t->m_Killed || t->m_Parent || t->m_Manager != m_Manager || m_Killed) return false;
  // Adopting an ancestor would close a ring of parents.
  for (const Sequence* s = m_Parent; s; s = s->m_Parent)
    if (s == t) return false;
  t->Unlane();
  t->m_Parent = this;
  if (t->m_Loops < 0) t->m_Loops = 1;
  m_Manager->NoteNested();
  return true;
}

void Sequence::Place(float start, Tween* t, TweenCallback callback) {
  start = std::max(start, 0.f);
  // Searching past equal starts keeps the order of adding: a new item at 1 among 1, 1, 2 becomes
  // the third.
  const auto at =
      std::upper_bound(m_Items.begin(), m_Items.end(), start, [](float s, const Item& item) { return s < item.start; });
  m_Items.insert(at, Item{start, t, std::move(callback)});
  m_LastStart = start;
  // In a 5-second sequence a 1-second tween at 2 leaves the length at 5; at 4.5 it makes it 5.5.
  m_Duration = std::max(m_Duration, start + (t ? t->NestedDuration() : 0.f));
}

void Sequence::Shift(float by) {
  for (Item& item : m_Items) item.start += by;
  m_Duration += by;
}

Sequence& Sequence::Append(Tween* t) {
  if (Adopt(t)) Place(m_Duration, t, nullptr);
  return *this;
}

Sequence& Sequence::Join(Tween* t) {
  if (Adopt(t)) Place(m_LastStart, t, nullptr);
  return *this;
}

Sequence& Sequence::Prepend(Tween* t) {
  if (!Adopt(t)) return *this;
  Shift(t->NestedDuration());
  m_Items.insert(m_Items.begin(), Item{0.f, t, nullptr});
  m_LastStart = 0;
  return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween* t) {
  if (Adopt(t)) Place(atPosition, t, nullptr);
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback action) {
  Unlane();
  if (!m_Killed) Place(m_Duration, nullptr, std::move(action));
  return *this;
}

Sequence& Sequence::PrependCallback(TweenCallback action) {
  Unlane();
  if (m_Killed) return *this;
  m_Items.insert(m_Items.begin(), Item{0.f, nullptr, std::move(action)});
  m_LastStart = 0;
  return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, TweenCallback action) {
  Unlane();
  if (!m_Killed) Place(atPosition, nullptr, std::move(action));
  return *this;
}

Sequence& Sequence::AppendInterval(float interval) {
  Unlane();
  if (m_Killed || interval <= 0) return *this;
  // With length 3 and an interval of 2, a following Join starts at 3 and an Append at 5.
  m_LastStart = m_Duration;
  m_Duration += interval;
  return *this;
}

Sequence& Sequence::PrependInterval(float interval) {
  Unlane();
  if (m_Killed || interval <= 0) return *this;
  Shift(interval);
  m_LastStart = 0;
  return *this;
}

void Sequence::Apply(int loopIndex, float eased, bool callbacks) {
  const float time = std::clamp(eased, 0.f, 1.f) * m_Duration;
  if (loopIndex != m_Loop) {
    // Outside yoyo loops the timeline jumps: back to the start going forward, to the end going back.
    if (loopType() != LoopType::Yoyo) {
      if (loopIndex > m_Loop) {
        MoveItems(m_Time, 0, false);
        // Below zero, so that the move that follows counts a callback at 0 as passed.
        m_Time = -1;
      } else {
        MoveItems(std::max(m_Time, 0.f), m_Duration, false);
        m_Time = m_Duration + 1;
      }
      if (m_Killed) return;
    }
    m_Loop = loopIndex;
  }
  const float from = m_Time;
  // Stored before the items move, so that a rewind from inside a callback is not overwritten
  // afterwards.
  m_Time = time;
  MoveItems(from, time, callbacks);
}

// Forward moves run callbacks in (from, to], backward ones in [to, from). Steps 0.9 to 1 and 1 to
// 1.1 therefore run a callback at 1 once, in the first.
void Sequence::MoveItems(float from, float to, bool callbacks) {
  // Items are read by index: a callback may add to the sequence.
  if (to >= from) {
    for (size_t i = 0; i < m_Items.size() && !m_Killed; ++i) {
      const float start = m_Items[i].start;
      if (Tween* t = m_Items[i].tween) {
        if (to >= start || t->m_Started) t->MoveNested(to - start, callbacks);
      } else if (callbacks && start > from && start <= to && m_Items[i].callback) {
        // Run from a copy, because adding items may reallocate the list and destroy the function
        // while it runs.
        const TweenCallback run = m_Items[i].callback;
        run();
      }
    }
  } else {
    for (size_t i = m_Items.size(); i-- > 0 && !m_Killed;) {
      if (i >= m_Items.size()) continue;
      const float start = m_Items[i].start;
      if (Tween* t = m_Items[i].tween) {
        if (t->m_Started) t->MoveNested(to - start, callbacks);
      } else if (callbacks && start >= to && start < from && m_Items[i].callback) {
        const TweenCallback run = m_Items[i].callback;
        run();
      }
    }
  }
}

void Sequence::KillNested(std::exception_ptr& error) {
  for (size_t i = 0; i < m_Items.size(); ++i)
    if (Tween* t = m_Items[i].tween; t && !t->m_Killed) t->KillSelf(error);
}

void Sequence::OnRewound() {
  m_Time = -1;
  m_Loop = 0;
}

void Sequence::Reset() {
  // The items are the record of which tweens to recycle, so this comes before the list is cleared.
  for (Item& item : m_Items)
    if (item.tween) m_Manager->Recycle(item.tween);
  m_Items.clear();
  m_LastStart = 0;
  m_Time = -1;
  m_Loop = 0;
  Tween::Reset();
}

}  // namespace tween
