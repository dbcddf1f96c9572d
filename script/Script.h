#pragma once
// Everything a bind_<folder>.cpp needs.
#include "script/Bind.h"
#include "script/Call.h"
#include "script/Convert.h"
#include "script/Error.h"
#include "script/Handles.h"
#include "script/LuaServer.h"
#include "script/ScriptLog.h"
#include "script/StackGuard.h"
