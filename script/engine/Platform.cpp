/*
 * Collects the registration lists into one vector in a fixed order; build switches decide whether
 * the core, UI and extension lists are in it, while the collections always are.
 */
#include "script/engine/Platform.h"

#include "script/Collections.h"
#include "script/engine/EngineClasses.h"

namespace script {

std::vector<LuaServer::List> PlatformLists() {
  std::vector<LuaServer::List> lists;
#ifdef ORVEX_SCRIPT_ENGINE_CORE
  lists.push_back(EngineCoreClasses());
#endif
#ifdef ORVEX_SCRIPT_ENGINE_UI
  lists.push_back(EngineUIClasses());
#endif
  lists.push_back({"collections", {&BindListInt, &BindDictIntStr, &BindString}});
#ifdef ORVEX_SCRIPT_ENGINE_CORE
  lists.push_back(ExtensionSteps());
#endif
  return lists;
}

}  // namespace script
