#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration step for the script name Orvex.FileHelper (first of the custom class list).
void BindFileHelper(script::Binder& b);

}  // namespace Orvex
