#pragma once
// Script surface of the UI controls.
#include "script/Bind.h"

namespace Orvex {

void BindUIRect(script::Binder& b);  // Orvex.UIRect

}  // namespace Orvex
