#pragma once
// The one list of script classes: what the runner, the annotation writer, tests and an embedding
// program register, in the fixed order of the script interface.
#include <string>
#include <vector>

#include "script/LuaServer.h"

namespace Orvex {

// The engine's classes, then the framework's and game's classes in their fixed order, then the
// extension functions, then the network classes.
std::vector<script::LuaServer::List> ScriptClassLists();

// Registers every list at once (tools and tests; the game host registers over frames).
void RegisterAllClasses(script::LuaServer& server);

// Writes the LuaLS annotation files and the luacheck standard of every class into dir.
void WriteAnnotations(const std::string& dir);

}  // namespace Orvex
