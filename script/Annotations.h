#pragma once
// The script reference, generated from the registration itself: LuaLS annotation files
// (---@class, ---@field, ---@param, ---@overload) so editors complete and check scripts, and a
// luacheck standard with the same globals and fields so luacheck flags misspelled names.
#include <map>
#include <string>
#include <vector>

#include "script/Registry.h"

namespace script {

// A global the host sets up for scripts besides the registered classes (App, __ANDROID, ...).
struct ScriptGlobal {
  std::string name;
  std::string type;  // LuaLS type syntax
  std::string doc;
  bool table = false;  // a table scripts fill in (any field may be set); otherwise read-only
};

// File name -> contents: one annotation file per top-level script name ("Orvex.lua", ...), and
// "globals.lua" with the binding layer's globals and the host's.
std::map<std::string, std::string> LuaLsAnnotations(const Registry& registry,
                                                    const std::vector<ScriptGlobal>& globals = {});
// A .luacheckrc defining the standard "orvex" (every registered global with its fields, the
// host's globals as tables scripts may fill) and using it together with Lua 5.3's own globals.
std::string LuacheckConfig(const Registry& registry, const std::vector<ScriptGlobal>& globals = {});
// Writes both into dir (created when missing): the annotation files and ".luacheckrc".
void WriteAnnotations(const Registry& registry, const std::string& dir, const std::vector<ScriptGlobal>& globals = {});

}  // namespace script
