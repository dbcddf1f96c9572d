/*
 * Runs the Lua script "locale" against the bound Language and Locale classes and then checks from
 * C++ what it left in its globals. The test first writes the locale files and the languageNames
 * table, since the script runs to its end in one call. Results are read back as text, while script
 * log lines are gathered by the fixture.
 */
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>

#include "engine/core/Log.h"
#include "orvex/locale/Language.h"
#include "orvex/locale/Locale.h"
#include "orvex/locale/bind_locale.h"
#include "script/LuaServer.h"
#include "script/ScriptLog.h"
#include "tests/orvex/locale/Support.h"
#include "tests/support/LuaState.h"

namespace locale_test {
namespace {

// Gives each test its own Lua state with the two classes registered, and collects script log lines
// for as long as the test runs. The log handler holds a pointer to the fixture, so it has to be
// cleared before the fixture is destroyed.
class ScriptTest : public LocaleWorld {
 protected:
  void SetUp() override {
    LocaleWorld::SetUp();
    // The text arrives as a view, so each line is copied into a string of its own.
    script::SetLogHandler([this](script::LogLevel, std::string_view text) { logged.emplace_back(text); });
    server.Register({"custom classes", {&Orvex::BindLanguage, &Orvex::BindLocale}});
  }
  void TearDown() override {
    script::SetLogHandler(nullptr);
    LocaleWorld::TearDown();
  }
  std::string Field(const char* global, const char* key) { return server.GlobalText(global, key); }
  test_support::LuaState server;
  std::vector<std::string> logged;
};

TEST_F(ScriptTest, ScriptsSeeTheCodesTheTablesAndTheAnnouncement) {
  WriteFile("Lua/b1.txt", "hello=b1\nonly=one\n");
  WriteFile("Lua/b2.txt", "hello=b2\n");
  lua_State* L = server.G();
  // Builds a Lua array counted from 1. With the name on top the table sits at -2, and lua_rawseti
  // pops the name, so the table is on top again for the next round.
  lua_createtable(L, 0, 0);
  int i = 1;
  for (const auto& e : Orvex::Language::all) {
    lua_pushlstring(L, e.name.data(), e.name.size());
    lua_rawseti(L, -2, i++);
  }
  lua_setglobal(L, "languageNames");
  const int top = lua_gettop(L);
  server.doFile("locale");
  // An equal height shows that running the script left nothing behind on the stack.
  EXPECT_EQ(lua_gettop(L), top);

  i = 1;
  lua_getglobal(L, "codes");
  for (const auto& e : Orvex::Language::all) {
    lua_rawgeti(L, -1, i++);
    // lua_tostring gives null for nil, which a std::string cannot be built from, so a missing code
    // is compared as "nil".
    EXPECT_EQ(std::string(lua_tostring(L, -1) ? lua_tostring(L, -1) : "nil"), e.code) << e.name;
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  EXPECT_NE(Field("results", "writeCode").find("read-only"), std::string::npos) << Field("results", "writeCode");

  struct Case {
    const char* key;
    std::string expected;
  } cases[] = {
      {"englishAfter", "en"},
      {"language", "lua-a"},
      {"plain", "Hello {0}"},
      {"formatted", "Hello Ann"},
      {"numberKey", "8"},
      {"count", "3 of 10"},
      {"kinds", "2.5|True|False||"},
      {"absent", "absent"},
      {"afterBadValue", "Hello {0}"},
      {"fromFiles", "b2/one"},
      {"listForm", "b1"},
      {"failingHandler", "true"},
      {"languageAfterFailure", "lua-a"},
      {"noLanguage", "nil"},
      // The second assignment replaced the first; nil removed the failing one before the last switches.
      {"heard", "second:Hello {0},second:b2,second:b1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Field("results", c.key), c.expected) << c.key;
  // Only a part of each message is compared, as the rest may carry a position or other detail.
  struct Contains {
    const char* key;
    const char* part;
  } errors[] = {
      {"beyond", "Index (zero based) must be greater than or equal to zero"},
      {"badValue", "bad argument #2"},
      {"nilLanguage", "language"},
      {"nilLoad", "language"},
  };
  for (const auto& e : errors)
    EXPECT_NE(Field("results", e.key).find(e.part), std::string::npos) << e.key << ": " << Field("results", e.key);
  // The handler's message and the traceback must stand in the same log entry, not merely both
  // appear somewhere.
  bool tracebackLogged = false;
  for (const auto& line : logged)
    tracebackLogged |=
        line.find("handler broke") != std::string::npos && line.find("stack traceback") != std::string::npos;
  EXPECT_TRUE(tracebackLogged);
}

}  // namespace
}  // namespace locale_test
