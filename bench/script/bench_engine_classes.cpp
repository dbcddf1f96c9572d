// The engine classes from Lua, side by side with their peers:
//  - a member call on a bound engine class against a hand-written lua_CFunction doing the same
//    work after a type-tag check (luaL_checkudata on a userdata that points at the same node,
//    whose __index is a function because the class has properties too);
//  - vector arithmetic on Engine.Vector3 values against the same arithmetic on Lua tables with
//    __add and __mul metamethods written in Lua.
// Compare the pairs (bound / hand-written).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "bench/support/LuaLoop.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "script/Script.h"
#include "script/engine/PlatformLists.h"

namespace {

// --- hand-written peer: a node handle with a type tag ---
engine::Node* CheckNode(lua_State* L) { return *static_cast<engine::Node**>(luaL_checkudata(L, 1, "HandNode")); }

int HandCompareTag(lua_State* L) {
  engine::Node* n = CheckNode(L);
  size_t len = 0;
  const char* s = luaL_checklstring(L, 2, &len);
  lua_pushboolean(L, n->CompareTag(std::string(s, len)));
  return 1;
}
int HandSetActive(lua_State* L) {
  engine::Node* n = CheckNode(L);
  n->SetActive(lua_toboolean(L, 2));
  return 0;
}

// A node has properties (layer, activeSelf, ...) besides its methods, so its __index is a
// function, as the bound class's is: properties by name, then the methods table.
int HandIndex(lua_State* L) {
  engine::Node* n = CheckNode(L);
  const char* k = luaL_checkstring(L, 2);
  if (std::strcmp(k, "layer") == 0) {
    lua_pushinteger(L, n->layer());
    return 1;
  }
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  return 1;
}

int HandNewIndex(lua_State* L) {
  engine::Node* n = CheckNode(L);
  const char* k = luaL_checkstring(L, 2);
  if (std::strcmp(k, "layer") == 0) {
    n->set_layer(static_cast<int>(luaL_checkinteger(L, 3)));
    return 0;
  }
  return luaL_error(L, "no member %s", k);
}

void OpenHand(lua_State* L, engine::Node* node) {
  luaL_newmetatable(L, "HandNode");
  lua_newtable(L);
  lua_pushcfunction(L, HandCompareTag);
  lua_setfield(L, -2, "CompareTag");
  lua_pushcfunction(L, HandSetActive);
  lua_setfield(L, -2, "SetActive");
  lua_pushcclosure(L, HandIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, HandNewIndex);
  lua_setfield(L, -2, "__newindex");
  lua_pop(L, 1);
  *static_cast<engine::Node**>(lua_newuserdata(L, sizeof(engine::Node*))) = node;
  luaL_setmetatable(L, "HandNode");
  lua_setglobal(L, "hnode");
}

// The same vector arithmetic on plain tables, as a script would write it without the engine's type.
constexpr const char* kTableVectors = R"(
  local mt = {}
  mt.__index = mt
  local function new(x, y, z) return setmetatable({ x = x, y = y, z = z }, mt) end
  mt.__add = function(a, b) return new(a.x + b.x, a.y + b.y, a.z + b.z) end
  mt.__mul = function(a, d) return new(a.x * d, a.y * d, a.z * d) end
  TVec = new
)";

struct Fixture {
  script::LuaServer server;
  std::shared_ptr<engine::Node> node = engine::Node::Create("Bench");
  std::optional<orvex_bench::LuaLoop> loop;
  explicit Fixture(const char* body) {
    lua_State* L = server.G();
    for (const auto& list : script::PlatformLists()) server.Register(list);
    node->set_tag("Enemy");
    OpenHand(L, node.get());
    script::Push(L, node);
    lua_setglobal(L, "bnode");
    if (luaL_dostring(L, kTableVectors)) {
      std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
      std::abort();
    }
    const std::string code = std::string(
                                 "local hnode, bnode, V3, TVec = hnode, bnode, Engine.Vector3, TVec\n"
                                 "local va, vb, ta, tb = V3(1, 2, 3), V3(4, 5, 6), TVec(1, 2, 3), TVec(4, 5, 6)\n"
                                 "return function(n) local r = 0 for i = 1, n do ") +
                             body + " end return 0 end";
    loop.emplace(L, code);
  }
  ~Fixture() {
    loop.reset();
    engine::Object::DestroyImmediate(node);
  }
  void Run(benchmark::State& state) { loop->Run(state); }
};

ORVEX_BENCH_PAIR(NodeCompareTag, "r = hnode:CompareTag('Enemy')", "r = bnode:CompareTag('Enemy')")
ORVEX_BENCH_PAIR(NodeSetActive, "hnode:SetActive(true)", "bnode:SetActive(true)")
ORVEX_BENCH_PAIR(NodeLayerRead, "r = hnode.layer", "r = bnode.layer")
ORVEX_BENCH_PAIR(NodeLayerWrite, "hnode.layer = 3", "bnode.layer = 3")
// Hand: Lua tables; Bound: Engine.Vector3 with its C++ metamethods.
ORVEX_BENCH_PAIR(VectorAddScale, "r = (ta + tb) * 0.5", "r = (va + vb) * 0.5")
ORVEX_BENCH_PAIR(VectorAdd, "r = ta + tb", "r = va + vb")
ORVEX_BENCH_PAIR(VectorFieldRead, "r = ta.x + tb.y", "r = va.x + vb.y")

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvex_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  engine::Scene::CloseAll();
  return 0;
}
