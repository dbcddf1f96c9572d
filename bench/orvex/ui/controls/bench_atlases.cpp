// GetSprite on a packed atlas of 500 names, plain and through a three-deep replacement chain, side
// by side with std::unordered_map::find and absl::flat_hash_map::find over the same keys; the same
// lookup from Lua against a hand-written lua_CFunction; the after-load map build for 10^4 names;
// and an EventTriggerListener event without a callback, with a C++ one and with a script one.
#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/support/MedianTimes.h"
#include "engine/core/Node.h"
#include "engine/ui/EventSystem.h"
#include "orvex/ui/controls/EventTriggerListener.h"
#include "orvex/ui/controls/UIAtlas.h"
#include "orvex/ui/controls/bind_controls.h"
#include "script/Script.h"
#include "script/engine/EngineClasses.h"

namespace {

using Orvex::UIAtlas;
using SpritePtr = std::shared_ptr<engine::Sprite>;

struct Names {
  std::vector<std::string> names;
  std::vector<SpritePtr> sprites;
  // Names and sprites are parallel lists: names[i] belongs to sprites[i]. Each entry gets a Sprite
  // object of its own, so no two names share a pointer.
  explicit Names(int n) {
    char buf[32];
    for (int i = 0; i < n; ++i) {
      // Zero padding to four digits keeps names the same length up to index 9999: 7 gives
      // icon_item_0007. That takes 15 bytes with the terminator, well inside buf.
      std::snprintf(buf, sizeof buf, "icon_item_%04d", i);
      names.emplace_back(buf);
      sprites.push_back(std::make_shared<engine::Sprite>());
    }
  }
};

// Built on the first call and kept until the program ends, so setup is paid once and the returned
// reference stays valid across benchmarks.
const Names& Names500() {
  static const Names n(500);
  return n;
}

// An atlas on a node of its own, as templates hold them.
struct AtlasNode {
  std::shared_ptr<engine::Node> node = engine::Node::CreateDetached("Atlas");
  std::shared_ptr<UIAtlas> atlas;
  // The lists come in by value and are moved on, so a caller passing the shared Names500 lists
  // gives up a copy and the originals stay whole.
  AtlasNode(std::vector<std::string> names, std::vector<SpritePtr> sprites) {
    atlas = node->AddComponent<UIAtlas>()->SharedFromThis<UIAtlas>();
    atlas->SetSprites(std::move(names), std::move(sprites));
  }
};

// The lookup keys in a shuffled order, so that the loop does not walk the map's buckets in order.
std::vector<std::string> Keys() {
  std::vector<std::string> keys = Names500().names;
  // Swapping only permutes, so each name still occurs exactly once. The partner index is computed,
  // not random: i = 1 swaps with 7919 % 500 = 419, i = 2 with 338. Every benchmark and every run
  // therefore sees the same order.
  for (size_t i = 0; i < keys.size(); ++i) std::swap(keys[i], keys[(i * 7919) % keys.size()]);
  return keys;
}

void GetSprite(benchmark::State& state) {
  const auto& n = Names500();
  AtlasNode a(n.names, n.sprites);
  const auto keys = Keys();
  size_t i = 0;
  for (auto _ : state) {
    // The index wraps after the last key, so any number of iterations cycles through the names,
    // and all of these lookups are hits.
    auto s = a.atlas->GetSprite(keys[i++ % keys.size()]);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(GetSprite);

void GetSpriteThroughThreeReplacements(benchmark::State& state) {
  const auto& n = Names500();
  // a, b and c hold only "x", which is not among the keys, so a sprite can come only from d, three
  // hops along a, b, c, d. All four are locals and outlive the timed loop.
  AtlasNode a({"x"}, {n.sprites[0]}), b({"x"}, {n.sprites[0]}), c({"x"}, {n.sprites[0]}), d(n.names, n.sprites);
  a.atlas->replacement = b.atlas;
  b.atlas->replacement = c.atlas;
  c.atlas->replacement = d.atlas;
  const auto keys = Keys();
  size_t i = 0;
  for (auto _ : state) {
    auto s = a.atlas->GetSprite(keys[i++ % keys.size()]);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(GetSpriteThroughThreeReplacements);

// The peers hand out the same thing GetSprite does: a reference to the sprite, copied.
void StdUnorderedMapFind(benchmark::State& state) {
  const auto& n = Names500();
  std::unordered_map<std::string, SpritePtr> map;
  // The test runs before the decrement, so the body sees 499 down to 0 and the unsigned index is
  // never used after wrapping. Going backwards lets the first of two equal names win, since
  // operator[] overwrites; with these unique names the order changes nothing in the content.
  for (size_t k = n.names.size(); k-- > 0;) map[n.names[k]] = n.sprites[k];
  const auto keys = Keys();
  size_t i = 0;
  for (auto _ : state) {
    auto it = map.find(keys[i++ % keys.size()]);
    // Copying the shared_ptr raises the reference count, and the end of the iteration lowers it
    // again; both are part of the measured time.
    SpritePtr s = it == map.end() ? nullptr : it->second;
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(StdUnorderedMapFind);

void AbslFlatHashMapFind(benchmark::State& state) {
  const auto& n = Names500();
  absl::flat_hash_map<std::string, SpritePtr> map;
  // Filled in the same order and read with the same key sequence as the std map, so the container
  // is the only difference between the two timings.
  for (size_t k = n.names.size(); k-- > 0;) map[n.names[k]] = n.sprites[k];
  const auto keys = Keys();
  size_t i = 0;
  for (auto _ : state) {
    auto it = map.find(keys[i++ % keys.size()]);
    SpritePtr s = it == map.end() ? nullptr : it->second;
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(AbslFlatHashMapFind);

void AfterLoadMapBuild10k(benchmark::State& state) {
  // Static because the library may call this function several times while it looks for an
  // iteration count; the 10 000 sprites are then made only once.
  static const Names n(10000);
  AtlasNode a(n.names, n.sprites);
  for (auto _ : state) {
    a.atlas->OnAfterDeserialize();
    benchmark::DoNotOptimize(a.atlas->spriteDict().size());
  }
  // Counts names rather than rebuilds, so the reported rate is names per second.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(AfterLoadMapBuild10k);

// --- From Lua ---
// The binding floor: the same map lookup in a hand-written function, pushing each sprite as one
// userdata per sprite (kept in a weak table, as any binding that gives objects an identity must).
const char kSpriteCache = 0;  // its address keys the weak cache in the registry

// Takes the atlas userdata and a name, and returns the sprite's userdata or nil when the name is
// unknown. A sprite whose userdata is still in the cache gets that same userdata back, so script
// comparisons by identity hold.
int HandGetSprite(lua_State* L) {
  auto* atlas = *static_cast<UIAtlas**>(luaL_checkudata(L, 1, "HandAtlas"));
  size_t len = 0;
  const char* name = luaL_checklstring(L, 2, &len);
  const auto& dict = atlas->spriteDict();
  auto it = dict.find(std::string_view(name, len));
  if (it == dict.end()) {
    lua_pushnil(L);
    return 1;
  }
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kSpriteCache);
  lua_rawgetp(L, -1, it->second.get());
  // On a hit the userdata is already on top of the stack. On a miss the nil is popped, leaving the
  // cache table below the new userdata; the copy pushed next is consumed by rawsetp, for which the
  // cache sits at -3. Either way the result ends on top, as return 1 requires.
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    // Constructs the pointer in memory owned by Lua. The metatable with __gc is attached only
    // afterwards, so the finalizer cannot meet an unconstructed pointer.
    new (lua_newuserdata(L, sizeof(SpritePtr))) SpritePtr(it->second);
    luaL_setmetatable(L, "HandSprite");
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, it->second.get());
  }
  return 1;
}
// Runs only the destructor, which releases the sprite reference; the block itself belongs to Lua
// and is freed by the collector.
int HandSpriteGc(lua_State* L) {
  static_cast<SpritePtr*>(lua_touserdata(L, 1))->~SpritePtr();
  return 0;
}

struct LuaFixture {
  script::LuaServer server;
  AtlasNode a{Names500().names, Names500().sprites};
  int ref = LUA_NOREF;
  explicit LuaFixture(const char* body) {
    lua_State* L = server.G();
    server.Register(script::EngineCoreClasses());
    server.Register(script::EngineUIClasses());
    server.Register({"custom", {&Orvex::BindUIAtlasBase, &Orvex::BindUIAtlas}});
    luaL_newmetatable(L, "HandAtlas");
    lua_newtable(L);
    lua_pushcfunction(L, &HandGetSprite);
    lua_setfield(L, -2, "GetSprite");
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    luaL_newmetatable(L, "HandSprite");
    lua_pushcfunction(L, &HandSpriteGc);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
    lua_newtable(L);
    // The second table becomes the cache's metatable. Weak values let a userdata be collected once
    // no script holds it, after which the next lookup builds a new one; strong values would keep
    // every sprite alive.
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kSpriteCache);
    *static_cast<UIAtlas**>(lua_newuserdata(L, sizeof(UIAtlas*))) = a.atlas.get();
    // The block holds a bare pointer and its metatable has no __gc, so the userdata does not own
    // the atlas; the fixture's member a has to keep it alive while scripts run.
    luaL_setmetatable(L, "HandAtlas");
    lua_setglobal(L, "hand");
    script::Traits<std::shared_ptr<UIAtlas>>::Push(L, a.atlas);
    lua_setglobal(L, "bound");
    // The locals become upvalues, which spares the loop a global lookup per call. 7919 shares no
    // factor with 500, so the 500 keys are all different: i = 1 gives icon_item_0419.
    const std::string code =
        "local hand, bound = hand, bound\n"
        "local keys = {} for i = 0, 499 do keys[#keys + 1] = string.format('icon_item_%04d', (i * 7919) % 500) end\n"
        "return function(n) local r for i = 1, n do r = " +
        std::string(body) + " end return r end";
    // The call runs only if loading returned 0. After either failure the error message is on top
    // of the stack.
    if (luaL_loadstring(L, code.c_str()) || lua_pcall(L, 0, 1, 0)) {
      std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
      std::abort();
    }
    ref = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  void Run(benchmark::State& state) {
    lua_State* L = server.G();
    // Must not exceed the 500 entries of the script's keys table, since keys[501] is nil and the
    // lookup would raise an error in an unprotected call. Batching also spreads the cost of
    // entering Lua over 500 lookups.
    constexpr int kCalls = 500;
    for (auto _ : state) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
      lua_pushinteger(L, kCalls);
      lua_call(L, 1, 1);
      // Drops the one result of the call; without it the Lua stack would grow with each iteration.
      lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
  }
};

void LuaGetSprite_Hand(benchmark::State& s) { LuaFixture("hand:GetSprite(keys[i])").Run(s); }
void LuaGetSprite_Bound(benchmark::State& s) { LuaFixture("bound:GetSprite(keys[i])").Run(s); }
BENCHMARK(LuaGetSprite_Hand);
BENCHMARK(LuaGetSprite_Bound);

// --- The listener ---
struct ListenerFixture {
  std::shared_ptr<engine::Node> node = engine::Node::CreateDetached("Listener");
  // Depends on node being declared first, because default member initializers run in declaration
  // order.
  EventTriggerListener* listener = node->AddComponent<EventTriggerListener>();
  engine::PointerEventData data{nullptr};
};

void ListenerEventWithoutCallback(benchmark::State& state) {
  ListenerFixture f;
  for (auto _ : state) f.listener->OnPointerClick(f.data);
}
BENCHMARK(ListenerEventWithoutCallback);

void ListenerEventWithCallback(benchmark::State& state) {
  ListenerFixture f;
  int n = 0;
  // The counter is captured by reference, so n has to live as long as events are sent; passing it
  // to DoNotOptimize after the loop keeps the increments observable.
  f.listener->onPointerClick = [&n](engine::PointerEventData&) { ++n; };
  for (auto _ : state) f.listener->OnPointerClick(f.data);
  benchmark::DoNotOptimize(n);
}
BENCHMARK(ListenerEventWithCallback);

void ListenerEventWithScriptCallback(benchmark::State& state) {
  ListenerFixture f;
  script::LuaServer server;
  server.Register(script::EngineCoreClasses());
  server.Register(script::EngineUIClasses());
  server.Register({"custom", {&Orvex::BindEventTriggerListener}});
  lua_State* L = server.G();
  script::Traits<EventTriggerListener*>::Push(L, f.listener);
  lua_setglobal(L, "listener");
  // n is a Lua global, so each event also pays for a global read and write. A failed chunk aborts,
  // as the loop would otherwise time a listener without a callback.
  if (!server.doString("n = 0 listener.onPointerClick = function(e) n = n + 1 end", "bench")) std::abort();
  for (auto _ : state) f.listener->OnPointerClick(f.data);
}
BENCHMARK(ListenerEventWithScriptCallback);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvex_bench::MedianTimes reporter(orvex_bench::MedianTimes::Clock::Cpu);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // After the table: the atlas's times as ratios to the peers'.
  auto ratio = [&](const char* a, const char* b) {
    const auto& t = reporter.nsPerIteration;
    // A benchmark left out by a filter has no entry, and its ratio is then skipped. Above 1 the
    // first name is the slower: 120 ns against 40 ns prints 3.00.
    if (t.count(a) && t.count(b)) std::printf("%-36s / %-22s %.2f\n", a, b, t.at(a) / t.at(b));
  };
  std::printf("\nratios (CPU time):\n");
  ratio("GetSprite", "StdUnorderedMapFind");
  ratio("GetSprite", "AbslFlatHashMapFind");
  ratio("GetSpriteThroughThreeReplacements", "StdUnorderedMapFind");
  ratio("LuaGetSprite_Bound", "LuaGetSprite_Hand");
  benchmark::Shutdown();
  return 0;
}
