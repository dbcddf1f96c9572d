#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration step for ScreenNumberManager (its ScreenNumber instances stay out of scripts).
void BindScreenNumberManager(script::Binder& b);

}  // namespace Orvex
