#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration step for ArrowLine (Draw in its two public forms).
void BindArrowLine(script::Binder& b);

}  // namespace Orvex
