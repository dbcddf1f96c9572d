// Binding conventions driven by real Lua chunks (lua/*.lua) against small host classes.
#include <gtest/gtest.h>

#include "script/Script.h"
#include "tests/script/TestClasses.h"
#include "tests/support/LuaState.h"

namespace {

class Binding : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Binder b(server.G());
    script_test::BindTestClasses(b);
  }
  test_support::LuaState server;
};

TEST_F(Binding, ScriptCasesPass) { server.Run("binding"); }

TEST_F(Binding, HostFailureDoesNotStopTheState) {
  lua_State* L = server.G();
  // Fail throws std::out_of_range inside the host. The binding turns it into a script error, which
  // doString reports as false instead of letting the exception through.
  EXPECT_FALSE(server.doString("Test.Counter():Fail('boom')", "chunk"));
  EXPECT_TRUE(server.doString("assert(Test.Counter(2).value == 2)", "chunk"));
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(Binding, TracebackNamesFileAndLine) {
  std::string logged;
  // The handler refers to the local string logged, so it has to be removed before this test
  // returns.
  script::SetLogHandler([&](script::LogLevel, std::string_view t) { logged = t; });
  try {
    server.doFile("failing");
    FAIL() << "expected a script error";
  } catch (const script::ScriptError& e) {
    // The exception text must hold both the position and the stack, because it is all that a
    // caller of doFile gets to see.
    EXPECT_NE(std::string(e.what()).find("failing.lua:3:"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("stack traceback"), std::string::npos) << e.what();
  }
  script::SetLogHandler(nullptr);
  EXPECT_NE(logged.find("failing.lua:3:"), std::string::npos);
}

// Tables and functions passed to the host and dropped again leave no registry reference behind.
TEST_F(Binding, RegistryReferencesDoNotGrow) {
  lua_State* L = server.G();
  const long before = server.registry().liveReferences();
  ASSERT_TRUE(server.doString(R"(
    local H = Test.Holder
    for i = 1, 10000 do
      H.KeepTable({ i })
      H.KeepFunction(function() return i end)
      H.Pass({}, print)
      if i % 100 == 0 then H.Drop() end
    end
    H.Drop()
    collectgarbage()
  )",
                              "refs"));
  EXPECT_EQ(server.registry().liveReferences(), before);
  lua_pushnil(L);
  const size_t registrySize = lua_rawlen(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);
  ASSERT_TRUE(server.doString("for i = 1, 10000 do Test.Holder.KeepTable({}) Test.Holder.Drop() end", "refs"));
  EXPECT_LE(lua_rawlen(L, LUA_REGISTRYINDEX), registrySize + 2);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(Binding, HandlesOutliveTheirState) {
  script::Table t;
  script::Function f;
  {
    script::LuaServer other;
    // The chunk leaves the table at -2 and print at -1, which are the positions read below.
    luaL_dostring(other.G(), "return {}, print");
    t = script::Table::FromStack(other.G(), -2);
    f = script::Function::FromStack(other.G(), -1);
    EXPECT_TRUE(t && f);
  }
  // The handles were declared outside the block, so they are tested, and later destroyed, after
  // their state has closed. They must turn false by then rather than point into freed memory.
  EXPECT_FALSE(t);
  EXPECT_FALSE(f);
}

TEST_F(Binding, CollectedObjectsRunTheirHook) {
  // Static, so the hook can count without capturing anything. It is set to 0 again below in case
  // the test is repeated in one process.
  static int collected = 0;
  struct Owned {};
  script::Binder b(server.G());
  b.Class<Owned>("Test.Owned").Constructor<>().OnCollect([](Owned&) { ++collected; });
  collected = 0;
  // Each object loses its only reference when its round ends, and the explicit full collection
  // makes the hooks run before the count is read.
  ASSERT_TRUE(server.doString("for i = 1, 5 do local o = Test.Owned() end collectgarbage()", "gc"));
  EXPECT_EQ(collected, 5);
}

// Every new object takes an entry in the table that keeps one userdata per object. Once the
// objects are collected, full collections give that room back, however many passed through; an
// object still held keeps its one userdata.
TEST_F(Binding, IdentityTableGivesBackTheRoomOfCollectedObjects) {
  struct Case {
    const char* name;
    const char* chunk;
  };
  const Case cases[] = {
      {"held together, then dropped", "local keep = {} for i = 1, 20000 do keep[i] = Test.Zoo.MakeDog() end"},
      {"made and dropped one by one", "for i = 1, 200000 do local dog = Test.Zoo.MakeDog() end"},
  };
  lua_State* L = server.G();
  auto settledKb = [&] {
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0;
  };
  ASSERT_TRUE(server.doString("held = Test.Counter.Shared()", "hold"));
  for (const Case& c : cases) {
    const double before = settledKb();
    ASSERT_TRUE(server.doString(c.chunk, c.name));
    EXPECT_LT(settledKb() - before, 8.0) << c.name;
    EXPECT_TRUE(server.doString("assert(rawequal(held, Test.Counter.Shared()))", c.name)) << c.name;
  }
}

TEST_F(Binding, BaseRegisteredAfterDerived) {
  struct Shape {
    int sides = 3;
    int Sides() const { return sides; }
  };
  struct Square : Shape {
    Square() { sides = 4; }
  };
  script::Binder b(server.G());
  // Shape is unknown to the registry at this point; the link has to be completed when it is
  // registered on the next line.
  b.Class<Square>("Late.Square").Base<Shape>().Constructor<>();
  b.Class<Shape>("Late.Shape").Method("Sides", &Shape::Sides).Property("sides", &Shape::sides);
  // Expecting 4 rather than the default 3 shows that the inherited members read the actual Square.
  EXPECT_TRUE(server.doString("local s = Late.Square() assert(s:Sides() == 4 and s.sides == 4)", "late"));
}

// Members reach objects of derived classes however the classes were registered: bases after the
// classes derived from them, members added to a base once the chain is complete (as extensions
// are), and a derived class's own member hiding its base's of the same name.
struct Part {
  int id = 1;
  int hp = 10;
  script::Function hit;
  std::string Name() const { return "part"; }
  void Hit(int by) {
    hp -= by;
    if (hit) hit.Call(hp);
  }
};
struct Unit : Part {
  int speed = 3;
};
struct Hero : Unit {
  int level = 7;
  std::string Name() const { return "hero"; }
};
struct Minion : Part {};

int LateMember(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  return 1;
}

TEST_F(Binding, MembersReachDerivedClassesInAnyRegistrationOrder) {
  script::Binder b(server.G());
  b.Class<Hero>("Fold.Hero")
      .Base<Unit>()
      .Constructor<>()
      .Property("level", &Hero::level, &Hero::level)
      .Method("Name", &Hero::Name);
  b.Class<Unit>("Fold.Unit").Base<Part>().Constructor<>().Property("speed", &Unit::speed, &Unit::speed);
  b.Class<Part>("Fold.Part")
      .Constructor<>()
      .Property("id", &Part::id)
      .Property("hp", &Part::hp, &Part::hp)
      .Method("Name", &Part::Name)
      .Method("Hit", &Part::Hit)
      .Event("onHit", [](Part& p, script::Function f) { p.hit = std::move(f); });
  b.Class<Minion>("Fold.Minion").Base<Part>().Constructor<>();
  // Added to the root last.
  b.AddClosure("Fold.Part", "Late", &LateMember, 42);
  b.Class<Part>("Fold.Part").Property("armour", [](const Part& p) { return p.hp * 2; });
  lua_State* L = server.G();
  const int top = lua_gettop(L);
  EXPECT_NO_THROW(server.doFile("folded_members"));
  EXPECT_EQ(lua_gettop(L), top);
}

}  // namespace
