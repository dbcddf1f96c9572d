#pragma once
// The script reference, generated from the registration itself: LuaLS annotation files
// (---@class, ---@field, ---@param, ---@overload) so editors complete and check scripts, and a
// luacheck standard with the same globals and fields so luacheck flags misspelled names.
#include <map>
#include <string>

#include "script/Registry.h"

namespace script {

// File name -> contents: one annotation file per top-level script name ("Orvex.lua", ...).
std::map<std::string, std::string> LuaLsAnnotations(const Registry& registry);
// A .luacheckrc defining the standard "orvex" (every registered global with its fields) and
// using it together with Lua 5.3's own globals.
std::string LuacheckConfig(const Registry& registry);
// Writes both into dir (created when missing): the annotation files and ".luacheckrc".
void WriteAnnotations(const Registry& registry, const std::string& dir);

}  // namespace script
