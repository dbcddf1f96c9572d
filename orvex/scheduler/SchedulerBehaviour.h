#pragma once

#include "engine/core/Behaviour.h"
#include "orvex/scheduler/Scheduler.h"

namespace Orvex {

// Runs the scheduler's per-frame step, from the framework node, every frame.
class Scheduler::SchedulerBehaviour : public engine::Behaviour {
  ENGINE_OBJECT(SchedulerBehaviour, engine::Behaviour, "Orvex.Scheduler.SchedulerBehaviour")

 public:
  // An error thrown by a task leaves the step (the tasks after it wait for the next frame) and
  // is logged once: a script error already was, with its traceback, by the call into the script.
  void Update() override;
};

}  // namespace Orvex
