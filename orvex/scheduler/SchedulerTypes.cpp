// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/scheduler/SchedulerBehaviour.h"

ENGINE_OBJECT_DEFINE(Orvex::Scheduler::SchedulerBehaviour)
