#pragma once

#include <vector>

#include "script/LuaServer.h"

namespace orvex_runner {

// The registration lists the runner hands to the script host: the engine's classes, then the
// framework's and game's classes in their fixed order, then the extension functions.
std::vector<script::LuaServer::List> ScriptClassLists();

}  // namespace orvex_runner
