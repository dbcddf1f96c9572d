#pragma once
// The registration lists the binding layer itself provides, for hosts and tools.
#include <vector>

#include "script/LuaServer.h"

namespace script {

// Engine core classes, engine UI classes (when the engine UI is built), the collection and
// string rows (ListInt, DictIntStr, String) and the extension steps, in that order. A host puts
// its own custom list between the engine lists and the extensions, with the collection rows at
// their place in it.
std::vector<LuaServer::List> PlatformLists();

}  // namespace script
