// Binding overhead: each case runs the same Lua loop against a bound member and against a
// hand-written lua_CFunction doing the same work. Compare the pairs (bound / hand-written).
#include <benchmark/benchmark.h>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/LuaLoop.h"
#include "bench/support/RatioReporter.h"
#include "script/Script.h"

namespace {

// The default x = 1 and y = 2 make the benchmarked Dot(i, 2) return i + 4, so i = 3 gives 7.
struct Point {
  double x = 1, y = 2;
  double Dot(double a, double b) const { return x * a + y * b; }
  static double Add(double a, double b) { return a + b; }
};

// --- hand-written peer ---
Point* CheckPoint(lua_State* L) { return static_cast<Point*>(luaL_checkudata(L, 1, "HandPoint")); }

int HandAdd(lua_State* L) {
  lua_pushnumber(L, Point::Add(luaL_checknumber(L, 1), luaL_checknumber(L, 2)));
  return 1;
}
int HandDot(lua_State* L) {
  Point* p = CheckPoint(L);
  lua_pushnumber(L, p->Dot(luaL_checknumber(L, 2), luaL_checknumber(L, 3)));
  return 1;
}
// A class with both methods and properties needs an __index function.
int HandIndex(lua_State* L) {
  Point* p = CheckPoint(L);
  const char* k = luaL_checkstring(L, 2);
  if (std::strcmp(k, "x") == 0) {
    lua_pushnumber(L, p->x);
    return 1;
  }
  // Not a property, so the key is looked up in the methods table that OpenHand stored as upvalue
  // 1. The raw get yields nil for an unknown name, and a method call pays for the failed strcmp
  // first.
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  return 1;
}
int HandNewIndex(lua_State* L) {
  Point* p = CheckPoint(L);
  const char* k = luaL_checkstring(L, 2);
  if (std::strcmp(k, "x") == 0) {
    p->x = luaL_checknumber(L, 3);
    return 0;
  }
  return luaL_error(L, "no member %s", k);
}
int HandNew(lua_State* L) {
  // Builds the Point inside memory that Lua owns and collects. Point has a trivial destructor, so
  // the metatable needs no __gc.
  new (lua_newuserdata(L, sizeof(Point))) Point();
  luaL_setmetatable(L, "HandPoint");
  return 1;
}

// Repeats HandDot because luaL_checkudata compares against the metatable registered under the
// given name, so a HandPlain object would fail the HandPoint check.
int HandPlainDot(lua_State* L) {
  Point* p = static_cast<Point*>(luaL_checkudata(L, 1, "HandPlain"));
  lua_pushnumber(L, p->Dot(luaL_checknumber(L, 2), luaL_checknumber(L, 3)));
  return 1;
}
int HandPlainNew(lua_State* L) {
  new (lua_newuserdata(L, sizeof(Point))) Point();
  luaL_setmetatable(L, "HandPlain");
  return 1;
}

struct Plain : Point {};
// Two levels below Point: its x is a base member found through the class chain.
struct Mid : Point {};
struct Deep : Mid {};

void OpenHand(lua_State* L) {
  luaL_newmetatable(L, "HandPoint");
  lua_newtable(L);
  lua_pushcfunction(L, HandDot);
  lua_setfield(L, -2, "Dot");
  // The closure takes the methods table off the stack as its upvalue, which leaves the metatable
  // at -2 for the setfield that follows.
  lua_pushcclosure(L, HandIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, HandNewIndex);
  lua_setfield(L, -2, "__newindex");
  lua_pop(L, 1);
  // The same class without properties: __index is the methods table.
  luaL_newmetatable(L, "HandPlain");
  lua_newtable(L);
  lua_pushcfunction(L, HandPlainDot);
  lua_setfield(L, -2, "Dot");
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  lua_register(L, "HandAdd", HandAdd);
  lua_register(L, "HandPlainNew", HandPlainNew);
  lua_register(L, "HandNew", HandNew);
}

void OpenBound(lua_State* L) {
  script::Binder b(L);
  b.Class<Point>("Bound.Point")
      .Constructor<>()
      .Function("Add", &Point::Add)
      .Method("Dot", &Point::Dot)
      .Property("x", &Point::x, &Point::x);
  b.Class<Plain>("Bound.Plain").Constructor<>().Method("Dot", &Plain::Dot);
  b.Class<Mid>("Bound.Mid").Base<Point>();
  b.Class<Deep>("Bound.Deep").Base<Mid>().Constructor<>();
}

struct Fixture {
  script::LuaServer server;
  std::optional<orvex_bench::LuaLoop> loop;
  Fixture(const char* body) {
    OpenHand(server.G());
    OpenBound(server.G());
    std::string code = std::string(
                           "local hp, bp = HandNew(), Bound.Point() local Add, HandAdd = Bound.Point.Add, HandAdd\n"
                           "local hq, bq = HandPlainNew(), Bound.Plain()\n"
                           "local bd = Bound.Deep()\n"
                           "return function(n) local r = 0 for i = 1, n do ") +
                       body + " end return r end";
    loop.emplace(server.G(), code);
  }
  void Run(benchmark::State& state) { loop->Run(state); }
};

ORVEX_BENCH_PAIR(FreeFunction, "r = HandAdd(i, 2)", "r = Add(i, 2)")
ORVEX_BENCH_PAIR(MethodCall, "r = hp:Dot(i, 2)", "r = bp:Dot(i, 2)")
ORVEX_BENCH_PAIR(MethodCallNoProperties, "r = hq:Dot(i, 2)", "r = bq:Dot(i, 2)")
ORVEX_BENCH_PAIR(PropertyGet, "r = hp.x", "r = bp.x")
ORVEX_BENCH_PAIR(PropertySet, "hp.x = i", "bp.x = i")
// The hand-written class has x itself; the bound object gets it from a base two levels up.
ORVEX_BENCH_PAIR(InheritedPropertyGet, "r = hp.x", "r = bd.x")
ORVEX_BENCH_PAIR(InheritedPropertySet, "hp.x = i", "bd.x = i")

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvex_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
