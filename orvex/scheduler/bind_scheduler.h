#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps for the script names Orvex.Disposable, Orvex.Scheduler,
// Orvex.Scheduler.Proxy and Orvex.TimeHelper, in that order of the custom class list.
void BindDisposable(script::Binder& b);
void BindScheduler(script::Binder& b);
void BindSchedulerProxy(script::Binder& b);
void BindTimeHelper(script::Binder& b);

}  // namespace Orvex
