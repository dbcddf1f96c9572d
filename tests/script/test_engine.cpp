// Engine objects as checked script handles, and the transform extension functions.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "script/Script.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/PlatformLists.h"
#include "tests/support/LuaState.h"

namespace {

class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& list : script::PlatformLists()) server.Register(list);
  }
  test_support::LuaState server;
};

TEST_F(Engine, ScriptCasesPass) {
  EXPECT_NO_THROW(server.doFile("engine"));
  EXPECT_EQ(lua_gettop(server.G()), 0);
}

// Every bound function, called with arguments of the wrong kinds, fails as a script error (or
// copes) and leaves the stack as it found it.
TEST_F(Engine, EveryBindingSurvivesWrongArguments) {
  lua_State* L = server.G();
  // Each function is called once per argument set, and unpacking from 1 to 4 pads short sets with
  // nil, so { 1 } becomes 1, nil, nil, nil. The inner pcall absorbs script errors, so what remains
  // to be seen is a crash or a disturbed stack.
  ASSERT_TRUE(server.doString(R"(
    local argsets = { {}, { nil }, { 1 }, { 1.5 }, { "x" }, { {} }, { 1, 2, 3 }, { "a", {}, 2.5, true } }
    local skip = { Quit = true }
    function probe(t)
      local calls = 0
      for name, f in pairs(t) do
        if type(f) == "function" and not skip[name] then
          for _, a in ipairs(argsets) do
            pcall(f, table.unpack(a, 1, 4))
            calls = calls + 1
          end
        end
      end
      return calls
    end
  )",
                              "probe"));
  int calls = 0;
  for (const script::ClassInfo* c : server.registry().classes()) {
    // A class keeps its functions in two tables, and both are probed. The values are registry
    // references, which is why they are fetched with lua_rawgeti.
    for (int table : {c->classTable, c->members}) {
      const int top = lua_gettop(L);
      lua_getglobal(L, "probe");
      lua_rawgeti(L, LUA_REGISTRYINDEX, table);
      ASSERT_EQ(lua_pcall(L, 1, 1, 0), LUA_OK) << c->name << ": " << lua_tostring(L, -1);
      calls += static_cast<int>(lua_tointeger(L, -1));
      lua_pop(L, 1);
      EXPECT_EQ(lua_gettop(L), top) << c->name;
    }
  }
  // With eight argument sets per function, passing 500 takes at least 63 functions (63 * 8 = 504),
  // so an empty registry cannot pass.
  EXPECT_GT(calls, 500);
}

// A property value outside the enumeration: the getter gives zeros, the setter changes nothing.
TEST_F(Engine, PropertyOutsideTheEnumeration) {
  using Ext = script::BindExtension::TransformExtension;
  lua_State* L = server.G();
  auto node = engine::Node::Create("n");
  node->transform()->set_localPosition(engine::Vector3(1, 2, 3));
  script::Push(L, node->transform());
  EXPECT_EQ(Ext::Get(L, static_cast<Ext::Property>(9)), 3);
  // Get reports three results, which sit at -3 to -1 above the transform.
  for (int i = -3; i <= -1; ++i) EXPECT_EQ(lua_tonumber(L, i), 0);
  // Drops the three zeros but keeps the transform at index 1, so that 7, 8 and 9 land at 2 to 4 as
  // the arguments of Set.
  lua_settop(L, 1);
  lua_pushnumber(L, 7);
  lua_pushnumber(L, 8);
  lua_pushnumber(L, 9);
  EXPECT_EQ(Ext::Set(L, static_cast<Ext::Property>(9)), 0);
  // Still the 1 set at the start; had the value been applied, it would read 7.
  EXPECT_EQ(node->transform()->localPosition().x, 1);
  lua_settop(L, 0);
  engine::Object::DestroyImmediate(node);
}

TEST_F(Engine, HostDestroyedNodeIsAbsentInScripts) {
  lua_State* L = server.G();
  auto node = engine::Node::Create("held");
  script::Push(L, node);
  lua_setglobal(L, "held");
  EXPECT_TRUE(server.doString("assert(IsAlive(held) and held.name == 'held')", "alive"));
  // The script's global and the local node both still refer to the object, so this tests
  // destruction and not collection.
  engine::Object::DestroyImmediate(node);
  EXPECT_TRUE(server.doString(R"(
    assert(not IsAlive(held))
    local ok, err = pcall(function() return held.activeSelf end)
    assert(not ok and err:find("destroyed Engine.Node", 1, true))
  )",
                              "dead"));
}

}  // namespace

namespace {

// A bare Behaviour to attach to a node, so that the script has something to start its routines on.
struct Host : engine::Behaviour {
  ENGINE_OBJECT(Host, engine::Behaviour, "Test.Host")
};
ENGINE_OBJECT_DEFINE(Host)

// Script routines step with the frame loop and wait for what they yield.
TEST_F(Engine, ScriptRoutinesWaitForWhatTheyYield) {
  lua_State* L = server.G();
  auto node = engine::Node::Create("host");
  Host* host = node->AddComponent<Host>();
  auto op = std::make_shared<engine::AsyncOperation>();
  // Host is declared here and never bound, so it is pushed as its base, through which the script
  // calls StartCoroutine.
  script::Push(L, static_cast<engine::Behaviour*>(host));
  lua_setglobal(L, "host");
  script::Push(L, op);
  lua_setglobal(L, "op");
  ASSERT_TRUE(server.doString(R"(
    steps = {}
    local function mark(s) steps[#steps + 1] = s end
    routine = host:StartCoroutine(function()
      mark("start")
      coroutine.yield()
      mark("next frame")
      coroutine.yield(0.25)
      mark("seconds")
      coroutine.yield(op)
      mark("operation")
      local ready = false
      coroutine.yield(function() ready = not ready return ready end)
      mark("predicate")
    end)
    failing = host:StartCoroutine(coroutine.create(function() coroutine.yield() error("routine failed") end))
  )",
                              "routine"));
  // Joins the marks into one string, so each comparison checks their order as well as their
  // number. Every value pushed is popped again, leaving the stack level between steps.
  auto steps = [&] {
    lua_getglobal(L, "steps");
    std::string out;
    for (lua_Integer i = 1, n = static_cast<lua_Integer>(lua_rawlen(L, -1)); i <= n; ++i) {
      lua_rawgeti(L, -1, i);
      out += std::string(lua_tostring(L, -1)) + ";";
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return out;
  };
  // A routine runs up to its first yield inside StartCoroutine, before any frame has passed.
  EXPECT_EQ(steps(), "start;");
  // Must exist before the next step, because the second routine raises its error on its first
  // resume. That error must not hold up the first routine.
  engine::LogCapture log;
  engine::Player::Step(0.1f);
  EXPECT_EQ(steps(), "start;next frame;");
  EXPECT_TRUE(log.Contains("routine failed"));
  // The wait of 0.25 seconds began in the previous frame: two steps bring it to 0.2, still short,
  // and the third to 0.3, which ends it.
  engine::Player::Step(0.1f);
  engine::Player::Step(0.1f);
  EXPECT_EQ(steps(), "start;next frame;");
  engine::Player::Step(0.1f);
  EXPECT_EQ(steps(), "start;next frame;seconds;");
  // The operation is not complete yet, so a further frame must change nothing.
  engine::Player::Step(0.1f);
  EXPECT_EQ(steps(), "start;next frame;seconds;");
  // Completing is followed by a step because the routine is resumed by the frame loop.
  op->Complete();
  engine::Player::Step(0.1f);
  EXPECT_EQ(steps(), "start;next frame;seconds;operation;");
  // The predicate flips its flag to true on its first call, so one poll is enough; three frames
  // leave room without fixing the exact one.
  engine::Player::StepFrames(3, 0.1f);
  EXPECT_EQ(steps(), "start;next frame;seconds;operation;predicate;");
  // A routine that ended in an error counts as done too, just like one that ran to its end.
  EXPECT_TRUE(server.doString("assert(routine.done and failing.done)", "done"));
  engine::Object::DestroyImmediate(node);
}

}  // namespace
