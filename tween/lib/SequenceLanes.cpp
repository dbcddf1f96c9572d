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

template <class F>
void SequenceLanes::EachColumn(F&& f) {
  SeqColumns& s = m_Seq;
  for (auto* c : {&s.position, &s.next, &s.duration, &s.margin, &s.length, &s.time, &s.nextTime, &s.amount, &s.period,
                  &s.timeScale})
    f(*c);
  for (auto* c : {&s.ease, &s.updateType, &s.independent, &s.count, &s.ready}) f(*c);
  f(s.owner);
  f(s.activeIndex);
  for (ItemColumns& i : m_Items) {
    for (auto* c : {&i.at, &i.position, &i.next, &i.value, &i.duration, &i.full, &i.snap, &i.start, &i.change,
                    &i.increments, &i.amount, &i.period})
      f(*c);
    f(i.completedLoops);
    f(i.loops);
    for (auto* c : {&i.state, &i.ease, &i.flipped, &i.snapping}) f(*c);
    f(i.target);
    f(i.tween);
  }
}

uint32_t SequenceLanes::Add(const Entry& e) {
  const std::size_t slot = size();
  SeqColumns& s = m_Seq;
  s.position.push_back(e.position);
  s.next.push_back(e.position);
  s.duration.push_back(e.duration);
  s.margin.push_back(e.margin);
  s.length.push_back(e.length);
  s.time.push_back(e.time);
  s.nextTime.push_back(e.time);
  s.amount.push_back(e.amount);
  s.period.push_back(e.period);
  s.timeScale.push_back(e.timeScale);
  s.ease.push_back(static_cast<uint8_t>(e.ease));
  s.updateType.push_back(static_cast<uint8_t>(e.updateType));
  s.independent.push_back(e.independent);
  s.count.push_back(static_cast<uint8_t>(e.count));
  s.ready.push_back(kSkip);  // not stepped yet
  s.owner.push_back(e.owner);
  s.activeIndex.push_back(e.activeIndex);
  for (int k = 0; k < kMaxItems; ++k) {
    // Columns past the sequence's own items hold placeholders that no step reads.
    const Item& it = e.items[static_cast<std::size_t>(k)];
    ItemColumns& c = m_Items[static_cast<std::size_t>(k)];
    c.at.push_back(it.at);
    c.position.push_back(it.position);
    c.next.push_back(it.position);
    c.value.push_back(0);
    c.duration.push_back(it.duration);
    c.full.push_back(it.full);
    c.snap.push_back(it.snap);
    c.start.push_back(it.start);
    c.change.push_back(it.change);
    c.increments.push_back(it.increments);
    c.amount.push_back(it.amount);
    c.period.push_back(it.period);
    c.completedLoops.push_back(it.completedLoops);
    c.loops.push_back(it.loops);
    c.state.push_back(static_cast<uint8_t>(it.state));
    c.ease.push_back(static_cast<uint8_t>(it.ease));
    c.flipped.push_back(it.flipped);
    c.snapping.push_back(it.snapping);
    c.target.push_back(it.target);
    c.tween.push_back(it.tween);
  }
  ++m_Count[static_cast<std::size_t>(e.updateType)];
  return kTag | static_cast<uint32_t>(slot);
}

void SequenceLanes::Remove(uint32_t id, Entry& out, Moved& moved) {
  const std::size_t slot = Slot(id);
  out.owner = m_Seq.owner[slot];
  out.position = m_Seq.position[slot];
  out.time = m_Seq.time[slot];
  out.count = m_Seq.count[slot];
  for (int k = 0; k < out.count; ++k) {
    const ItemColumns& c = m_Items[static_cast<std::size_t>(k)];
    Item& it = out.items[static_cast<std::size_t>(k)];
    it.tween = c.tween[slot];
    it.state = static_cast<ItemState>(c.state[slot]);
    it.position = c.position[slot];
  }
  --m_Count[m_Seq.updateType[slot]];
  const std::size_t last = size() - 1;
  moved = Moved{};
  if (slot != last) moved = Moved{m_Seq.owner[last], m_Seq.activeIndex[last], id};
  EachColumn([slot](auto& column) {
    column[slot] = std::move(column.back());
    column.pop_back();
  });
}

void SequenceLanes::Clear() {
  EachColumn([](auto& column) { column.clear(); });
  m_Count = {};
}

float SequenceLanes::ItemPosition(uint32_t id, const Tween* t) const {
  const std::size_t slot = Slot(id);
  for (int k = 0; k < m_Seq.count[slot]; ++k)
    if (m_Items[static_cast<std::size_t>(k)].tween[slot] == t)
      return m_Items[static_cast<std::size_t>(k)].position[slot];
  return 0;
}

// The arithmetic of Tween::Advance's common step and Sequence::Apply for the sequence, then of
// Tween::MoveNested and MoveInsideLoop for each nested tween, in the same order, so both paths
// show identical values. Anything those would do beyond moving inside a loop leaves the step to the objects.
void SequenceLanes::Step(UpdateType type, float scaled, float unscaled) {
  if (!Has(type)) return;
  SeqColumns& s = m_Seq;
  const std::size_t n = size();
  for (std::size_t i = 0; i < n; ++i) {
    if (s.updateType[i] != static_cast<uint8_t>(type)) {
      s.ready[i] = kSkip;
      continue;
    }
    const float dt = (s.independent[i] ? unscaled : scaled) * s.timeScale[i];
    const float d = s.duration[i];
    const float p = s.position[i] + dt;
    bool ok = d - p > s.margin[i];
    const float eased = EaseOf(s.ease[i], p / d, s.amount[i], s.period[i]);
    const float time = std::clamp(eased, 0.f, 1.f) * s.length[i];
    ok = ok && time >= s.time[i];  // a timeline going back is the objects' to show
    s.next[i] = p;
    s.nextTime[i] = time;
    for (int k = 0; k < s.count[i] && ok; ++k) {
      ItemColumns& c = m_Items[static_cast<std::size_t>(k)];
      const auto state = static_cast<ItemState>(c.state[i]);
      if (state == ItemState::Done) continue;
      if (state == ItemState::Waiting) {
        ok = time < c.at[i];  // reaching its start starts it, with its callbacks
        continue;
      }
      const float total = time - c.at[i];
      const float full = c.full[i];
      const float di = c.duration[i];
      if (total < 0 || total >= full || full - total <= c.snap[i]) {
        ok = false;
        break;
      }
      const float q = total / di;
      // total is not negative here, so truncation is the floor (and costs no rounding call).
      const int loop = static_cast<int>(q);
      if (loop != c.completedLoops[i] || loop >= c.loops[i]) {
        ok = false;
        break;
      }
      const float position = total - static_cast<float>(loop) * di;
      // In the first loop the position is `total` itself, so its quotient is already known.
      float t = std::min(loop == 0 ? q : position / di, 1.f);
      if (c.flipped[i]) t = 1 - t;
      float v = c.start[i] + c.change[i] * (EaseOf(c.ease[i], t, c.amount[i], c.period[i]) + c.increments[i]);
      if (c.snapping[i]) v = std::round(v);
      c.next[i] = position;
      c.value[i] = v;
    }
    s.ready[i] = ok ? kReady : kOwnStep;
  }
}

void SequenceLanes::Commit(uint32_t id) {
  const std::size_t slot = Slot(id);
  SeqColumns& s = m_Seq;
  s.position[slot] = s.next[slot];
  s.time[slot] = s.nextTime[slot];
  for (int k = 0; k < s.count[slot]; ++k) {
    ItemColumns& c = m_Items[static_cast<std::size_t>(k)];
    if (c.state[slot] != static_cast<uint8_t>(ItemState::Playing)) continue;
    c.position[slot] = c.next[slot];
    *c.target[slot] = c.value[slot];
  }
}

}  // namespace tween
