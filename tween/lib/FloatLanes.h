#pragma once
// Float tweens in the middle of a loop, kept by the manager as columns of numbers in one block per
// ease kind, so that a step is one tight loop per kind over contiguous memory. A tween joins its
// lane when a step leaves it playing forward inside a loop with nothing to call but its setter, and
// leaves it (taking its position back) before any control or setting reads or changes it, or when
// its next step would cross the end of its loop.
//
// A step has two passes: Step computes every lane's next position and value without showing
// anything; the manager then walks its tweens in their usual order and commits each lane tween's
// value (writing its target or calling its setter) where the slow path would have advanced it.
// Setters, callbacks and controls therefore run in exactly the order they always did.
//
// When no code can run during an update (every live tween in a lane, every lane of the update's
// type writing a value in memory with no callbacks, and no value written by two lanes), the order
// of the writes cannot be seen: StepAndShow then computes and writes each value in one pass.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "tween/lib/Enums.h"
#include "tween/lib/PointerCounts.h"

namespace tween {

class Tween;

// What a tween hands over when it joins a lane.
struct FloatLaneEntry {
  Tween* owner = nullptr;
  uint32_t activeIndex = 0;  // its place in the manager's list of live tweens
  float position = 0;        // seconds into the current loop
  float duration = 0;        // of one loop, never zero
  float margin = 0;          // a step must stay further than this from the loop's end
  float start = 0, change = 0;
  float increments = 0;  // whole changes added by incremental loops before this one
  float amount = 0, period = 0;
  float timeScale = 1;
  float* target = nullptr;  // written directly, or
  // called with the value; it stays in the tween, which may kill itself from inside it
  const std::function<void(float)>* setter = nullptr;

  UpdateType updateType = UpdateType::Normal;
  bool independent = false;  // ignores the game's time scale
  bool flipped = false;      // an odd yoyo loop: plays from 1 to 0
  bool snapping = false;
  // Writes a value in memory and has no callbacks: its step, its own included, runs no code.
  bool quiet = false;
};

class FloatLanes {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  using Setter = std::function<void(float)>;

  // Answers the new lane's id.
  uint32_t Add(Ease ease, const FloatLaneEntry& entry);
  // The tween whose entry moved into the removed one's place, so its id can be updated.
  struct Moved {
    Tween* owner = nullptr;
    uint32_t activeIndex = 0;
    uint32_t id = kNone;
  };
  // Removes a lane; answers its position and reports the entry moved into its place, if any.
  float Remove(uint32_t id, Moved& moved);
  void Clear();

  float Position(uint32_t id) const { return Block(id).position[Slot(id)]; }
  uint32_t ActiveIndex(uint32_t id) const { return Block(id).activeIndex[Slot(id)]; }
  void SetActiveIndex(uint32_t id, uint32_t index) { Block(id).activeIndex[Slot(id)] = index; }
  bool Has(UpdateType type) const { return m_Count[static_cast<int>(type)] > 0; }
  std::size_t size() const { return static_cast<std::size_t>(m_Count[0] + m_Count[1] + m_Count[2]); }
  // No lane of `type` can run code, and no two lanes write one value.
  bool Quiet(UpdateType type) const { return m_Loud[static_cast<int>(type)] == 0 && m_SharedTargets == 0; }

  // The numeric pass: every lane of `type` gets its next position and value, and whether the step
  // stays inside the loop (StepState). Nothing is shown or committed.
  void Step(UpdateType type, float scaled, float unscaled);
  // After Step: kSkip for a lane of another update type, kReady to commit, kOwnStep when the
  // tween's own path must take this step. Every numeric pass rewrites every lane's state and the
  // walk reads it only after one (the manager skips lanes of a type that has none), so a commit
  // leaves it as it is.
  enum : uint8_t { kSkip, kReady, kOwnStep };
  uint8_t StepState(uint32_t id) const { return Block(id).ready[Slot(id)]; }
  // For an update where Quiet(type) holds: each lane of `type` that stays inside its loop takes
  // its step and writes its value at once; the live-list index of each one that must take its
  // own step is appended to `ownSteps`, its lane left as it was. The step states are not written:
  // they are read only after Step.
  void StepAndShow(UpdateType type, float scaled, float unscaled, std::vector<uint32_t>& ownSteps);
  // Takes the computed position and shows the value. The setter may run any code, this
  // lane's removal included.
  void Commit(uint32_t id) {
    Columns& c = Block(id);
    const std::size_t slot = Slot(id);
    c.position[slot] = c.next[slot];
    const float v = c.value[slot];
    if (float* target = c.target[slot])
      *target = v;
    else if (const Setter* setter = c.setter[slot]; *setter)
      (*setter)(v);  // may remove lanes, this one included
  }
  // Asks early for a setter, which lives in its tween's object; values in memory are left to the
  // processor, as they usually lie side by side.
  void Prefetch(uint32_t id) const {
    if (const Setter* setter = Block(id).setter[Slot(id)]) __builtin_prefetch(setter);
  }

 private:
  static constexpr int kKinds = 36;  // indexed by the ease's number, 1 to 35
  struct Columns {
    std::vector<float> position, next, value;
    std::vector<float> duration, margin, start, change, increments, amount, period, timeScale;
    std::vector<float*> target;
    std::vector<const Setter*> setter;
    std::vector<Tween*> owner;
    std::vector<uint32_t> activeIndex;
    std::vector<uint8_t> flags, ready;
    std::size_t size() const { return position.size(); }
  };
  // The update type in the low bits of a lane's flags, then what changes its arithmetic.
  static constexpr uint8_t kTypeMask = 3, kIndependent = 4, kFlipped = 8, kSnapping = 16, kLoud = 32;
  static uint32_t Id(int kind, std::size_t slot) {
    return static_cast<uint32_t>(kind) << 24 | static_cast<uint32_t>(slot);
  }
  static std::size_t Slot(uint32_t id) { return id & 0xFFFFFFu; }
  const Columns& Block(uint32_t id) const { return m_Blocks[id >> 24]; }
  Columns& Block(uint32_t id) { return m_Blocks[id >> 24]; }
  template <Ease E>
  static void StepBlock(Columns& c, uint8_t type, float scaled, float unscaled);
  template <Ease E>
  static void StepAndShowBlock(Columns& c, uint8_t type, float scaled, float unscaled, std::vector<uint32_t>& ownSteps);

  std::array<Columns, kKinds> m_Blocks;
  std::array<int, 3> m_Count{};
  // Lanes that may run code (a setter, or callbacks on their own step), by update type.
  std::array<int, 3> m_Loud{};
  // The lanes' targets, and how many of them more than one lane writes.
  PointerCounts m_Targets;
  std::size_t m_SharedTargets = 0;
};

}  // namespace tween
