#pragma once
// The timed Lua loop of the binding benchmarks. A benchmark's chunk returns a function of n that
// runs the statement under test n times; each iteration calls it for kCalls statements, so what is
// measured is the statement, not the call into Lua. ORVEX_BENCH_PAIR(Name, HandBody, BoundBody)
// defines "<Name>_Hand" and "<Name>_Bound" from the including file's `Fixture` (made from a body,
// with Run(state)), the pair RatioReporter sets side by side.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "script/Script.h"

namespace orvex_bench {

class LuaLoop {
 public:
  static constexpr int kCalls = 1000;

  // Runs `code` in L and keeps the function it returns; a chunk that fails stops the program
  // with its message, as a benchmark that cannot run must not report a time.
  LuaLoop(lua_State* L, const std::string& code) : m_L(L) {
    if (luaL_loadstring(L, code.c_str()) || lua_pcall(L, 0, 1, 0)) {
      std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
      std::abort();
    }
    m_Ref = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  ~LuaLoop() { luaL_unref(m_L, LUA_REGISTRYINDEX, m_Ref); }
  LuaLoop(const LuaLoop&) = delete;
  LuaLoop& operator=(const LuaLoop&) = delete;

  void Run(benchmark::State& state) {
    for (auto _ : state) {
      lua_rawgeti(m_L, LUA_REGISTRYINDEX, m_Ref);
      lua_pushinteger(m_L, kCalls);
      lua_call(m_L, 1, 1);
      benchmark::DoNotOptimize(lua_tonumber(m_L, -1));
      lua_pop(m_L, 1);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
  }

 private:
  lua_State* m_L;
  int m_Ref = LUA_NOREF;
};

}  // namespace orvex_bench

#define ORVEX_BENCH_PAIR(Name, HandBody, BoundBody)                     \
  void Name##_Hand(benchmark::State& s) { Fixture(HandBody).Run(s); }   \
  void Name##_Bound(benchmark::State& s) { Fixture(BoundBody).Run(s); } \
  BENCHMARK(Name##_Hand);                                               \
  BENCHMARK(Name##_Bound);
