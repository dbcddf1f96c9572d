#pragma once
// Internal to the engine: the registry of enabled behaviours that the frame loop runs (creation
// order), and the list of behaviours waiting for Start. Behaviour and Player use it; other code
// has no need to.
#include <cstddef>
#include <functional>

namespace engine {

class Behaviour;

class LifeCycle {
 public:
  static void Register(Behaviour* b);
  static void Unregister(Behaviour* b);
  static void RunStart();
  static void RunUpdate();
  static void RunLateUpdate();
  static void RunRenderObject();
  // Every enabled behaviour (started or not), in creation order.
  static void ForEachEnabled(const std::function<void(Behaviour&)>& fn);
  static std::size_t enabledCount();
  static std::size_t pendingStartCount();
  // Runs a life-cycle call; an exception is logged, not propagated.
  static void Safe(Behaviour& b, void (Behaviour::*call)());
  static void SafeCall(const std::function<void()>& fn);

 private:
  static bool InPhase(const Behaviour& b, int phase);
};

}  // namespace engine
