#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps for the script names OrvexHelper and LuaDataBridge.
void BindOrvexHelper(script::Binder& b);
void BindLuaDataBridge(script::Binder& b);

}  // namespace Orvex
