#pragma once

#include "script/Bind.h"

namespace Orvex::External {

// Registration steps for the script names Orvex.External.OrvexSDK (with its Server record and
// GamePhase enumeration) and Orvex.External.OrvexSDKUtil.
void BindOrvexSDK(script::Binder& b);
void BindOrvexSDKUtil(script::Binder& b);

}  // namespace Orvex::External
