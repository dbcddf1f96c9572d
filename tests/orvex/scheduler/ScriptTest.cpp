/*
 * Drives the scheduler from Lua and checks the effects from C++. The fixture registers the
 * bindings in a fresh Lua state and points the scheduler at two clocks the tests own; Frame moves
 * those clocks and runs one step. Script callbacks report back through the global log table or
 * through variables that a later doString asserts on, and script error text arrives in errors
 * through the log handler.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "orvex/scheduler/Scheduler.h"
#include "orvex/scheduler/bind_scheduler.h"
#include "script/Script.h"
#include "script/ScriptLog.h"
#include "tests/support/LuaState.h"

namespace {

float g_Game = 0;
float g_Real = 0;

class SchedulerScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Orvex::Scheduler::SetClocks(&g_Game, &g_Real);
    Orvex::Scheduler::RemoveAll();
    g_Game = g_Real = 0;
    script::SetLogHandler([this](script::LogLevel, std::string_view text) { errors.emplace_back(text); });
    server.Register(
        {"custom",
         {&Orvex::BindDisposable, &Orvex::BindScheduler, &Orvex::BindSchedulerProxy, &Orvex::BindTimeHelper}});
  }
  void TearDown() override {
    Orvex::Scheduler::RemoveAll();
    // The handler captures this, and errors is destroyed before server, so it must be detached
    // before the members go.
    script::SetLogHandler(nullptr);
  }
  void Frame(float dt, bool gameClockRuns = true) {
    if (gameClockRuns) g_Game += dt;
    g_Real += dt;
    Orvex::Scheduler::Step();
  }
  std::vector<std::string> Log() { return test_support::GlobalStrings(server.G(), "log"); }
  int Count(const std::string& entry) {
    int n = 0;
    // Whole entries are compared, so "timeout" does not count "timeout 0.25".
    for (auto& e : Log()) n += e == entry;
    return n;
  }

  // The scripts are in fixtures/.
  test_support::LuaState server{{std::filesystem::path(ORVEX_TEST_DIR) / "fixtures"}};
  std::vector<std::string> errors;
};

TEST_F(SchedulerScriptTest, ScriptSurface) {
  ASSERT_NO_THROW(server.doFile("scheduler_script")) << (errors.empty() ? "" : errors.back());
  const int top = lua_gettop(server.G());
  Frame(0.25f, false);  // the game clock stands still, the real clock moves
  EXPECT_EQ(Count("tick"), 1);
  EXPECT_EQ(Count("timeout"), 1);
  EXPECT_EQ(Count("timeout 0.25"), 0);
  EXPECT_EQ(Count("real timeout 0.25"), 1);
  // Eight more frames bring the game clock to 2 s and the real clock to 2.25 s.
  for (int i = 0; i < 8; ++i) Frame(0.25f);
  EXPECT_EQ(Count("timeout 0.25"), 1);
  EXPECT_EQ(Count("interval"), 2);
  EXPECT_EQ(Count("real interval"), 1);
  EXPECT_EQ(Count("delayed interval"), 1);
  EXPECT_EQ(Count("delayed real interval"), 1);
  EXPECT_EQ(Count("tick"), 9);
  EXPECT_EQ(Count("never"), 0);
  const int adopted = Count("adopted");
  EXPECT_GT(adopted, 0);

  ASSERT_TRUE(server.doString("assert(removeTick() == true) assert(removeTick() == false)", "check")) << errors.back();
  ASSERT_TRUE(server.doString("releaseProxy()", "release"));
  for (int i = 0; i < 4; ++i) Frame(0.25f);
  EXPECT_EQ(Count("tick"), 9);
  EXPECT_EQ(Count("adopted"), adopted);  // the adopted task went with the proxy
  EXPECT_EQ(Count("proxy timeout"), 0);
  EXPECT_EQ(Orvex::Scheduler::taskCount(), 0u);
  // Equal tops mean that the callbacks and the doString calls left nothing on the Lua stack.
  EXPECT_EQ(lua_gettop(server.G()), top);
}

TEST_F(SchedulerScriptTest, ScriptErrorsInTasksLeaveTheStepAndTheTaskStaysScheduled) {
  // n grows before the error is raised, so n == 2 after two frames shows that the failing task
  // kept its schedule and ran again at 2 s.
  ASSERT_TRUE(
      server.doString("n = 0 Orvex.Scheduler.Interval(function() n = n + 1 error('bad task') end, 1)", "schedule"));
  EXPECT_ANY_THROW(Frame(1));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("bad task"), std::string::npos);
  EXPECT_ANY_THROW(Frame(1));
  EXPECT_TRUE(server.doString("assert(n == 2)", "check"));
  EXPECT_EQ(Orvex::Scheduler::taskCount(), 1u);
}

TEST_F(SchedulerScriptTest, ForgottenProxyIsReclaimedByTheCollector) {
  // Leaving the do block ends the scope of p, the script's only reference to the proxy. Lua
  // finalizes an object in one collection and frees its memory in a later one, hence two calls.
  ASSERT_TRUE(
      server.doString("runs = 0 do local p = Orvex.Scheduler.Proxy.Get() "
                      "p:Interval(function() runs = runs + 1 end, 1) end collectgarbage() collectgarbage()",
                      "forget"));
  Frame(1);
  Frame(1);
  EXPECT_TRUE(server.doString("assert(runs == 0, runs)", "check")) << (errors.empty() ? "" : errors.back());
  EXPECT_EQ(Orvex::Scheduler::taskCount(), 0u);
}

TEST_F(SchedulerScriptTest, WrongArgumentsFail) {
  EXPECT_FALSE(server.doString("Orvex.Scheduler.Timeout(42)", "bad"));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("No matched override function to call"), std::string::npos) << errors.back();
}

}  // namespace
