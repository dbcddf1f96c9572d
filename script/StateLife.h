#pragma once
// The life of a Lua state, shared by the registry and every handle, so a handle outliving the
// state does not touch freed memory. Lua-free, like the handles that carry it.
#include <atomic>

struct lua_State;

namespace script {

struct StateLife {
  lua_State* L = nullptr;
  std::atomic<long> liveRefs{0};
};

}  // namespace script
