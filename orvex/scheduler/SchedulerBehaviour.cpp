#include "orvex/scheduler/SchedulerBehaviour.h"

#include "script/Error.h"

namespace Orvex {

void Scheduler::SchedulerBehaviour::Update() {
  try {
    Scheduler::Step();
  } catch (const script::ScriptError&) {}
}

}  // namespace Orvex
