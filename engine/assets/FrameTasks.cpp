#include "engine/assets/FrameTasks.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Player.h"

namespace engine::FrameTasks {

namespace {

struct Queue {
  std::vector<std::function<bool()>> tasks;
  bool hooked = false;
};

Queue& Q() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* q = new Queue();
  return *q;
}

void Run() {
  auto& q = Q();
  std::vector<std::function<bool()>> keep;
  // Tasks may add tasks; those run in this same pass.
  for (size_t i = 0; i < q.tasks.size(); ++i) {
    auto task = std::move(q.tasks[i]);
    bool done = true;
    try {
      done = task();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
    if (!done) keep.push_back(std::move(task));
  }
  q.tasks = std::move(keep);
}

void Hook() {
  auto& q = Q();
  if (q.hooked) return;
  q.hooked = true;
  Player::AddHook(FramePhase::EndOfFrame, Run);
  // A world reset drops work meant for the frames of the old world.
  Player::AddResetHook([] { Q().tasks.clear(); });
}

}  // namespace

void AtEndOfFrame(std::function<void()> fn) {
  if (!Player::stepping()) {
    fn();
    return;
  }
  Hook();
  Q().tasks.push_back([fn = std::move(fn)] {
    fn();
    return true;
  });
}

void EveryEndOfFrame(std::function<bool()> fn) {
  Hook();
  Q().tasks.push_back(std::move(fn));
}

}  // namespace engine::FrameTasks
