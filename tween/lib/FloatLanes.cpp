/*
 * Steps many float tweens at once, stored as parallel columns with one block per ease, so that the
 * ease is chosen once per block. Add appends a lane and returns an id made of its block and slot;
 * Remove fills the gap with the block's last lane, so that lane's id changes. Step only computes
 * results and marks each lane's readiness for a later commit, while StepAndShow advances positions
 * and writes targets directly. Lanes close to their end are left for the tween's own step.
 */
#include "tween/lib/FloatLanes.h"

#include <cmath>
#include <utility>

#include "tween/lib/EaseKernels.h"

namespace tween {
namespace {
// Removes in constant time without keeping order. It has to run on every column with the same
// slot, or the columns no longer describe the same lanes.
template <class T>
void MoveLast(std::vector<T>& column, std::size_t into) {
  column[into] = std::move(column.back());
  column.pop_back();
}
}  // namespace

// Every column gets exactly one push, so the slot read from the size beforehand is valid in all of
// them. An ease outside the known kinds goes to the Linear block.
uint32_t FloatLanes::Add(Ease ease, const FloatLaneEntry& e) {
  int kind = static_cast<int>(ease);
  if (kind < 1 || kind >= kKinds) kind = static_cast<int>(Ease::Linear);
  Columns& c = m_Blocks[static_cast<std::size_t>(kind)];
  const std::size_t slot = c.size();
  c.position.push_back(e.position);
  c.next.push_back(e.position);
  c.value.push_back(0);
  c.duration.push_back(e.duration);
  c.margin.push_back(e.margin);
  c.start.push_back(e.start);
  c.change.push_back(e.change);
  c.increments.push_back(e.increments);
  c.amount.push_back(e.amount);
  c.period.push_back(e.period);
  c.timeScale.push_back(e.timeScale);
  c.target.push_back(e.target);
  // A lane with a target never uses its setter, so none is kept.
  c.setter.push_back(e.target ? nullptr : e.setter);
  c.owner.push_back(e.owner);
  c.activeIndex.push_back(e.activeIndex);
  // Without a target a lane counts as loud whatever its quiet setting.
  const bool loud = !e.target || !e.quiet;
  c.flags.push_back(static_cast<uint8_t>(static_cast<uint8_t>(e.updateType) | (e.independent ? kIndependent : 0) |
                                         (e.flipped ? kFlipped : 0) | (e.snapping ? kSnapping : 0) |
                                         (loud ? kLoud : 0)));
  // Not stepped yet: a commit before the next numeric pass would show a stale value.
  c.ready.push_back(kSkip);
  ++m_Count[static_cast<std::size_t>(e.updateType)];
  if (loud) ++m_Loud[static_cast<std::size_t>(e.updateType)];
  // Only a result of 2 raises the shared count, and only a result of 1 in Remove lowers it; the
  // two tests must stay paired.
  if (e.target && m_Targets.Add(e.target) == 2) ++m_SharedTargets;
  return Id(kind, slot);
}

// Returns the lane's current position, which would otherwise be lost with its columns. If another
// lane was moved into the gap, `moved` carries its owner, its active index and its new id, so that
// the caller can update them; otherwise it stays default. Removing slot 2 of 5 moves slot 4 into
// slot 2.
float FloatLanes::Remove(uint32_t id, Moved& moved) {
  Columns& c = Block(id);
  const std::size_t slot = Slot(id);
  const float position = c.position[slot];
  // The counters depend on the old flags and target, so they are adjusted before the moves
  // overwrite this slot.
  --m_Count[c.flags[slot] & kTypeMask];
  if (c.flags[slot] & kLoud) --m_Loud[c.flags[slot] & kTypeMask];
  if (c.target[slot] && m_Targets.Remove(c.target[slot]) == 1) --m_SharedTargets;
  const std::size_t last = c.size() - 1;
  moved = Moved{};
  if (slot != last) moved = Moved{c.owner[last], c.activeIndex[last], id};
  MoveLast(c.position, slot);
  MoveLast(c.next, slot);
  MoveLast(c.value, slot);
  MoveLast(c.duration, slot);
  MoveLast(c.margin, slot);
  MoveLast(c.start, slot);
  MoveLast(c.change, slot);
  MoveLast(c.increments, slot);
  MoveLast(c.amount, slot);
  MoveLast(c.period, slot);
  MoveLast(c.timeScale, slot);
  MoveLast(c.target, slot);
  MoveLast(c.setter, slot);
  MoveLast(c.owner, slot);
  MoveLast(c.activeIndex, slot);
  MoveLast(c.flags, slot);
  MoveLast(c.ready, slot);
  return position;
}

// Ids handed out earlier are meaningless after this, as all blocks are empty and the counters
// start again from zero.
void FloatLanes::Clear() {
  for (Columns& c : m_Blocks) c = Columns();
  m_Count = {};
  m_Loud = {};
  m_Targets.Clear();
  m_SharedTargets = 0;
}

// A lane's value at position p of duration d: one formula for both steps below, so that they
// cannot drift apart.
template <Ease E>
inline float LaneValue(bool flipped, bool snapping, float p, float d, float start, float change, float amount,
                       float period, float increments) {
  float t = p / d;
  if (flipped) t = 1 - t;
  // Increments add whole changes: start 10, change 5, eased 0.5 and 2 increments give 10 + 5 * 2.5
  // = 22.5, which snapping rounds to 23.
  float v = start + change * (EaseAt<E>(t, amount, period) + increments);
  if (snapping) v = std::round(v);
  return v;
}

// The same arithmetic, in the same order, as a tween's own step inside a loop (Tween::Advance,
// ApplyAt and the float tweener's Apply), so that both paths show identical values.
template <Ease E>
void FloatLanes::StepBlock(Columns& c, uint8_t type, float scaled, float unscaled) {
  const std::size_t n = c.size();
  const float* position = c.position.data();
  const float* duration = c.duration.data();
  const float* margin = c.margin.data();
  const float* start = c.start.data();
  const float* change = c.change.data();
  const float* increments = c.increments.data();
  const float* amount = c.amount.data();
  const float* period = c.period.data();
  const float* timeScale = c.timeScale.data();
  const uint8_t* flags = c.flags.data();
  float* next = c.next.data();
  float* value = c.value.data();
  uint8_t* ready = c.ready.data();
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t f = flags[i];
    const float dt = ((f & kIndependent) ? unscaled : scaled) * timeScale[i];
    const float d = duration[i];
    const float p = position[i] + dt;
    // The new position goes to `next` only; `position` keeps the old one, so a lane that is not
    // committed has not advanced.
    next[i] = p;
    value[i] =
        LaneValue<E>(f & kFlipped, f & kSnapping, p, d, start[i], change[i], amount[i], period[i], increments[i]);
    // The value is computed for every lane, and this mark says whether it counts. With duration 1
    // and margin 0.01, position 0.5 is ready, but 0.995 leaves only 0.005 and needs its own step.
    ready[i] = (f & kTypeMask) != type ? kSkip : d - p > margin[i] ? kReady : kOwnStep;
  }
}

void FloatLanes::Step(UpdateType type, float scaled, float unscaled) {
  if (!Has(type)) return;
  for (int kind = 1; kind < kKinds; ++kind) {
    Columns& c = m_Blocks[static_cast<std::size_t>(kind)];
    if (c.size() == 0) continue;
    WithEase(static_cast<Ease>(kind),
             [&](auto e) { StepBlock<decltype(e)::value>(c, static_cast<uint8_t>(type), scaled, unscaled); });
  }
}

// StepBlock's arithmetic, with the value written where the commit would have written it.
template <Ease E>
void FloatLanes::StepAndShowBlock(Columns& c, uint8_t type, float scaled, float unscaled,
                                  std::vector<uint32_t>& ownSteps) {
  const std::size_t n = c.size();
  float* position = c.position.data();
  const float* duration = c.duration.data();
  const float* margin = c.margin.data();
  const float* start = c.start.data();
  const float* change = c.change.data();
  const float* increments = c.increments.data();
  const float* amount = c.amount.data();
  const float* period = c.period.data();
  const float* timeScale = c.timeScale.data();
  const uint8_t* flags = c.flags.data();
  float* const* target = c.target.data();
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t f = flags[i];
    // Lanes of other update types must be skipped before any write, since this pass has no ready
    // mark to hold them back.
    if ((f & kTypeMask) != type) continue;
    const float dt = ((f & kIndependent) ? unscaled : scaled) * timeScale[i];
    const float d = duration[i];
    const float p = position[i] + dt;
    // The negated comparison is the exact opposite of StepBlock's ready test, also for NaN. The
    // position is left untouched, so the tween's own step starts from the old one.
    if (!(d - p > margin[i])) [[unlikely]] {
      ownSteps.push_back(c.activeIndex[i]);
      continue;
    }
    position[i] = p;
    *target[i] =
        LaneValue<E>(f & kFlipped, f & kSnapping, p, d, start[i], change[i], amount[i], period[i], increments[i]);
  }
}

// Every lane of this type needs a target, as values are written through it unchecked. Active
// indices are appended to ownSteps without clearing it, and they come in block order, not sorted.
void FloatLanes::StepAndShow(UpdateType type, float scaled, float unscaled, std::vector<uint32_t>& ownSteps) {
  if (!Has(type)) return;
  for (int kind = 1; kind < kKinds; ++kind) {
    Columns& c = m_Blocks[static_cast<std::size_t>(kind)];
    if (c.size() == 0) continue;
    WithEase(static_cast<Ease>(kind), [&](auto e) {
      StepAndShowBlock<decltype(e)::value>(c, static_cast<uint8_t>(type), scaled, unscaled, ownSteps);
    });
  }
}

}  // namespace tween
