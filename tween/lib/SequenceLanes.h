#pragma once
// Sequences of a few float tweens on values in memory (a number's rise and fade, say), kept by the
// manager as one record per lane: one step computes the sequence's time and each nested tween's
// value without touching an object. A sequence joins when its step leaves it playing forward inside
// a loop and every item is a float tween on a value in memory, without a delay or callbacks to run
// while it plays; it leaves (its objects getting their state back) before any control or setting
// reaches it or one of its tweens, and when a step would start, end or loop one of them, which
// the objects' own path then does. A nested tween in its last loop with no callbacks ends inside
// the lane: its end only shows its end value.
//
// The manager's walk steps each lane where the sequence's own step would have run, computing and
// writing its values at once. That shows what computing every lane first and committing in the
// walk would: a step reads only its lane's record, which no code can change without taking the
// sequence out of its lane first, and writing a value in memory runs no code.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tween/lib/Enums.h"

namespace tween {

class Tween;

class SequenceLanes {
 public:
  static constexpr int kMaxItems = 4;
  // Sequence lane ids carry this bit, so one id column can name either kind of lane.
  static constexpr uint32_t kTag = 0x80000000u;

  enum class ItemState : uint8_t { Waiting, Playing, Done };
  struct Item {
    Tween* tween = nullptr;
    float at = 0;  // its place on the sequence's timeline
    ItemState state = ItemState::Waiting;
    float position = 0, duration = 0, full = 0, snap = 0;
    int completedLoops = 0, loops = 1;
    float start = 0, change = 0, increments = 0, amount = 0, period = 0;
    Ease ease = Ease::Linear;
    bool flipped = false, snapping = false;
    // In its last loop with no callbacks: its end only shows its end value, so it may end inside
    // the lane (the manager then gives the tween its ended state).
    bool quietEnd = false;
    float* target = nullptr;
  };
  struct Entry {
    Tween* owner = nullptr;
    uint32_t activeIndex = 0;
    float position = 0, duration = 0, margin = 0;
    float length = 0;  // the sequence's own duration, which its eased progress scales
    float time = 0;    // the timeline position last shown
    float amount = 0, period = 0, timeScale = 1;
    Ease ease = Ease::Linear;
    UpdateType updateType = UpdateType::Normal;
    bool independent = false;
    int count = 0;
    std::array<Item, kMaxItems> items{};
  };
  struct Moved {
    Tween* owner = nullptr;
    uint32_t activeIndex = 0;
    uint32_t id = 0;
  };

  uint32_t Add(const Entry& entry);
  // Removes a lane, filling `out` with its current state (positions and time).
  void Remove(uint32_t id, Entry& out, Moved& moved);
  void Clear();
  std::size_t size() const { return m_Lanes.size(); }

  float Position(uint32_t id) const { return m_Lanes[Slot(id)].position; }
  uint32_t ActiveIndex(uint32_t id) const { return m_Lanes[Slot(id)].activeIndex; }
  void SetActiveIndex(uint32_t id, uint32_t index) { m_Lanes[Slot(id)].activeIndex = index; }
  // The position of nested tween `t` of the sequence in lane `id`.
  float ItemPosition(uint32_t id, const Tween* t) const;
  bool Has(UpdateType type) const { return m_Count[static_cast<int>(type)] > 0; }

  // What Step did: kSkip for a lane of another update type, kShown when the lane took its step
  // and wrote its values, kOwnStep when the sequence's own path must take this step (the lane is
  // then left as it was).
  // kShownWithEnds: shown, and the nested tweens in Ended() reached their end in this step.
  enum : uint8_t { kSkip, kShown, kShownWithEnds, kOwnStep };
  uint8_t Step(uint32_t id, UpdateType type, float scaled, float unscaled);
  // The nested tweens that ended inside their lane in the last step that answered kShownWithEnds.
  std::span<Tween* const> Ended() const { return {m_Ended.data(), m_EndedCount}; }

 private:
  static std::size_t Slot(uint32_t id) { return id & ~kTag; }

  // One record per lane, its items inside it: a step reads a sequence's numbers from a few
  // neighbouring cache lines, and adding or removing a lane moves one record.
  struct Lane {
    float position = 0, duration = 0, margin = 0, length = 0, time = 0;
    float amount = 0, period = 0, timeScale = 1;
    Tween* owner = nullptr;
    uint32_t activeIndex = 0;
    Ease ease = Ease::Linear;
    UpdateType updateType = UpdateType::Normal;
    bool independent = false;
    uint8_t count = 0;
    std::array<Item, kMaxItems> items{};
  };

  std::vector<Lane> m_Lanes;
  std::array<int, 3> m_Count{};
  std::array<Tween*, kMaxItems> m_Ended{};
  std::size_t m_EndedCount = 0;
};

}  // namespace tween
