#include "tween/lib/SequenceLanes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tween/lib/EaseKernels.h"

namespace tween {

namespace {
// Evaluate, inlined: the kinds of a lane's sequence and tweens repeat from entry to entry, so the
// switch is cheap where a call per value is not.
[[gnu::always_inline]] inline float EaseOf(uint8_t kind, float t, float amount, float period) {
  return WithEase(static_cast<Ease>(kind), [&](auto e) { return EaseAt<decltype(e)::value>(t, amount, period); });
}
}  // namespace

uint32_t SequenceLanes::Add(const Entry& e) {
  const std::size_t slot = size();
  Lane& lane = m_Lanes.emplace_back();
  lane.position = e.position;
  lane.duration = e.duration;
  lane.margin = e.margin;
  lane.length = e.length;
  lane.time = e.time;
  lane.amount = e.amount;
  lane.period = e.period;
  lane.timeScale = e.timeScale;
  lane.owner = e.owner;
  lane.activeIndex = e.activeIndex;
  lane.ease = e.ease;
  lane.updateType = e.updateType;
  lane.independent = e.independent;
  lane.count = static_cast<uint8_t>(e.count);
  lane.items = e.items;  // past the sequence's own: placeholders that no step reads
  ++m_Count[static_cast<std::size_t>(e.updateType)];
  return kTag | static_cast<uint32_t>(slot);
}

void SequenceLanes::Remove(uint32_t id, Entry& out, Moved& moved) {
  const std::size_t slot = Slot(id);
  const Lane& lane = m_Lanes[slot];
  out.owner = lane.owner;
  out.position = lane.position;
  out.time = lane.time;
  out.count = lane.count;
  for (std::size_t k = 0; k < static_cast<std::size_t>(out.count); ++k) {
    Item& it = out.items[k];
    it.tween = lane.items[k].tween;
    it.state = lane.items[k].state;
    it.position = lane.items[k].position;
  }
  --m_Count[static_cast<std::size_t>(lane.updateType)];
  const std::size_t last = size() - 1;
  moved = Moved{};
  if (slot != last) {
    moved = Moved{m_Lanes[last].owner, m_Lanes[last].activeIndex, id};
    m_Lanes[slot] = m_Lanes[last];
  }
  m_Lanes.pop_back();
}

void SequenceLanes::Clear() {
  m_Lanes.clear();
  m_Count = {};
}

float SequenceLanes::ItemPosition(uint32_t id, const Tween* t) const {
  const Lane& lane = m_Lanes[Slot(id)];
  for (std::size_t k = 0; k < lane.count; ++k)
    if (lane.items[k].tween == t) return lane.items[k].position;
  return 0;
}

// The arithmetic of Tween::Advance's common step and Sequence::Apply for the sequence, then of
// Tween::MoveNested and MoveInsideLoop for each nested tween, in the same order, so both paths
// show identical values. Anything those would do beyond moving inside a loop leaves the step to
// the objects; nothing is written until every item is known to stay inside its loop.
uint8_t SequenceLanes::Step(uint32_t id, UpdateType type, float scaled, float unscaled) {
  Lane& lane = m_Lanes[Slot(id)];
  if (lane.updateType != type) return kSkip;
  const float dt = (lane.independent ? unscaled : scaled) * lane.timeScale;
  const float d = lane.duration;
  const float p = lane.position + dt;
  if (!(d - p > lane.margin)) return kOwnStep;
  const float eased = EaseOf(static_cast<uint8_t>(lane.ease), p / d, lane.amount, lane.period);
  const float time = std::clamp(eased, 0.f, 1.f) * lane.length;
  if (!(time >= lane.time)) return kOwnStep;  // a timeline going back is the objects' to show
  std::array<float, kMaxItems> positions, values;
  unsigned ends = 0;  // the items that reach their end in this step
  for (std::size_t k = 0; k < lane.count; ++k) {
    const Item& c = lane.items[k];
    if (c.state == ItemState::Done) continue;
    if (c.state == ItemState::Waiting) {
      if (!(time < c.at)) return kOwnStep;  // reaching its start starts it, with its callbacks
      continue;
    }
    const float total = time - c.at;
    const float full = c.full;
    const float di = c.duration;
    if (total < 0) return kOwnStep;
    if (total >= full || full - total <= c.snap) {
      // Its end: the value of its last loop at 1, as the end of its own move shows it.
      if (!c.quietEnd) return kOwnStep;
      float v = c.start + c.change * (EaseOf(static_cast<uint8_t>(c.ease), c.flipped ? 0.f : 1.f, c.amount, c.period) +
                                      c.increments);
      if (c.snapping) v = std::round(v);
      positions[k] = 0;
      values[k] = v;
      ends |= 1u << k;
      continue;
    }
    const float q = total / di;
    // total is not negative here, so truncation is the floor (and costs no rounding call).
    const int loop = static_cast<int>(q);
    if (loop != c.completedLoops || loop >= c.loops) return kOwnStep;
    const float position = total - static_cast<float>(loop) * di;
    // In the first loop the position is `total` itself, so its quotient is already known.
    float t = std::min(loop == 0 ? q : position / di, 1.f);
    if (c.flipped) t = 1 - t;
    float v = c.start + c.change * (EaseOf(static_cast<uint8_t>(c.ease), t, c.amount, c.period) + c.increments);
    if (c.snapping) v = std::round(v);
    positions[k] = position;
    values[k] = v;
  }
  lane.position = p;
  lane.time = time;
  for (std::size_t k = 0; k < lane.count; ++k) {
    Item& c = lane.items[k];
    if (c.state != ItemState::Playing) continue;
    c.position = positions[k];
    *c.target = values[k];
  }
  if (!ends) return kShown;
  m_EndedCount = 0;
  for (std::size_t k = 0; k < lane.count; ++k) {
    if (!(ends & (1u << k))) continue;
    Item& c = lane.items[k];
    c.state = ItemState::Done;
    c.completedLoops = c.loops;
    m_Ended[m_EndedCount++] = c.tween;
  }
  return kShownWithEnds;
}

}  // namespace tween
