// The script reference generated from the registration: LuaLS annotation files that Lua's own
// compiler accepts, and a luacheck standard that passes correct scripts and flags misspellings.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "script/Annotations.h"
#include "script/Script.h"
#include "script/engine/PlatformLists.h"
#include "tests/script/TestClasses.h"
#include "tests/support/RunRunner.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status;
  std::string output;
};

// Relies on the status being 0 for success, which the checks below compare against.
Result Shell(const std::string& command) {
  auto [status, output] = test_support::RunCommand(command);
  return {status, std::move(output)};
}

// The shell's own lookup succeeds only for a command it can find, so tests that need an outside
// tool can skip where it is absent.
bool Have(const char* program) { return Shell(std::string("command -v ") + program).status == 0; }

class Annotations : public ::testing::Test {
 protected:
  // Registration has to be finished before WriteAnnotations, which works from the registry: a
  // class bound later would be absent from the files.
  void SetUp() override {
    for (const auto& list : script::PlatformLists()) server.Register(list);
    script::Binder b(server.G());
    script_test::BindTestClasses(b);
    // The process id keeps test processes running at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("orvex_annotations_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so stale files are not
    // checked as if they were new.
    fs::remove_all(dir);
    script::WriteAnnotations(server.registry(), dir.string());
  }
  void TearDown() override { fs::remove_all(dir); }
  script::LuaServer server;
  fs::path dir;
};

TEST_F(Annotations, DescribeTheRegistration) {
  auto files = script::LuaLsAnnotations(server.registry());
  // Must come before the indexing below, because operator[] would add an empty entry for a missing
  // file and hide the real cause.
  ASSERT_TRUE(files.count("Test.lua"));
  const std::string& t = files["Test.lua"];
  // Entries that span several lines also fix their order. TryRemove, for one, must list its bool
  // result first and then the integer that comes back through its reference parameter.
  for (const char* expected : {"---@class Test.Animal.Dog : Test.Animal", "---@field value integer",
                               "---@field label string read-only", "---@overload fun(p1: integer): Test.Counter",
                               "---@return boolean\n---@return integer\nfunction Test.Counter.TryRemove(p1) end",
                               "---@overload fun(p1: string): string\n", "function Test.Counter:Add(p1) end",
                               "---@enum Test.Color", "Blue = 4,", "---@field onChanged function?",
                               "---@param by? integer\n---@param times? integer\n---@return integer\n"
                               "function Test.Counter:Step(by, times) end",
                               "---@param a string\n---@param b string\n---@param separator? string\n"}) {
    EXPECT_NE(t.find(expected), std::string::npos) << expected << "\n" << t;
  }
  ASSERT_TRUE(files.count("ListInt.lua"));
  EXPECT_NE(files["ListInt.lua"].find("---@field [integer] integer"), std::string::npos);
}

TEST_F(Annotations, CompileWithLuac) {
  if (!Have("luac5.3")) GTEST_SKIP() << "luac5.3 is not installed (Debian package lua5.3)";
  int checked = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    // The luacheck configuration is Lua too, but a name that starts with a dot and has no other
    // has an empty extension, so it is matched by its file name.
    if (e.path().extension() != ".lua" && e.path().filename() != ".luacheckrc") continue;
    // With -p the compiler only parses and writes no output file.
    Result r = Shell("luac5.3 -p '" + e.path().string() + "'");
    EXPECT_EQ(r.status, 0) << e.path() << ": " << r.output;
    ++checked;
  }
  // Keeps the test from passing on an empty directory, where the loop would check nothing.
  EXPECT_GE(checked, 4);
}

TEST_F(Annotations, LuacheckFlagsMisspelledMembers) {
  if (!Have("luacheck")) GTEST_SKIP() << "luacheck is not installed (Debian package lua-check)";
  const std::string fixtures = std::string(ORVEX_TEST_DIR) + "/lua/check/";
  // Changing directory first lets the relative --config name find the generated file, which also
  // means the fixture path must be absolute.
  const std::string luacheck = "cd '" + dir.string() + "' && luacheck --no-cache --no-color --config .luacheckrc ";
  Result good = Shell(luacheck + "'" + fixtures + "good.lua'");
  EXPECT_EQ(good.status, 0) << good.output;
  Result bad = Shell(luacheck + "'" + fixtures + "bad.lua'");
  EXPECT_NE(bad.status, 0);
  // A failing status alone could have another cause, such as a syntax error, so the message must
  // name the misspelled field.
  EXPECT_NE(bad.output.find("accessing undefined field 'Fromat' of global 'String'"), std::string::npos) << bad.output;
}

// Every class of the engine core list is in the reference with its members' real parameter names,
// and luacheck knows the engine's names (and which of them scripts may write).
TEST_F(Annotations, KnowTheEngineCoreClasses) {
  auto files = script::LuaLsAnnotations(server.registry());
  ASSERT_TRUE(files.count("Engine.lua"));
  const std::string& e = files["Engine.lua"];
  int classes = 0;
  for (const script::ClassInfo* c : server.registry().classes()) {
    // Classes of other prefixes, such as the Test ones bound in SetUp, belong to other files and
    // are passed over.
    if (c->name.rfind("Engine.", 0) != 0) continue;
    ++classes;
    // Enumerations are written under a different tag, so the header looked for depends on the
    // kind.
    const std::string header = (c->isEnum ? "---@enum " : "---@class ") + c->name;
    EXPECT_NE(e.find(header), std::string::npos) << header;
  }
  // A floor on the count, since the loop would pass without a check if no class carried the
  // prefix.
  EXPECT_GE(classes, 60);
  for (const char* expected : {
           "function Engine.Physics.Raycast(ray, maxDistance, layerMask) end",
           "---@overload fun(origin: Engine.Vector3, direction: Engine.Vector3",
           "function Engine.PlayerPrefs.GetInt(key, defaultValue) end",
           "function Engine.Camera:WorldToScreenPoint(position) end",
           "function Engine.Object.Instantiate(original) end",
           "function Engine.Transform:LookAt(worldPosition, worldUp) end",
           "function Engine.Input.GetTouch(index) end",
           "function Engine.Vector3.Lerp(a, b, t) end",
           "---@field safeArea Engine.Rect read-only",
           "---@field sceneLoaded function?",
           "Began = 0,",
       })
    EXPECT_NE(e.find(expected), std::string::npos) << expected;
  // Skipping this late means the text checks above have already run on machines without luacheck.
  if (!Have("luacheck")) GTEST_SKIP() << "luacheck is not installed (Debian package lua-check)";
  const std::string fixtures = std::string(ORVEX_TEST_DIR) + "/lua/check/";
  const std::string luacheck = "cd '" + dir.string() + "' && luacheck --no-cache --no-color --config .luacheckrc ";
  Result good = Shell(luacheck + "'" + fixtures + "engine_good.lua'");
  EXPECT_EQ(good.status, 0) << good.output;
  Result bad = Shell(luacheck + "'" + fixtures + "engine_bad.lua'");
  // The last entry differs in kind: Screen.width exists, and it is writing to it that must be
  // reported.
  for (const char* flagged : {"undefined field 'Screen.widht'", "undefined field 'PlayerPrefs.SetIntt'",
                              "undefined field 'Physics.RayCast'", "read-only field 'Screen.width'"})
    EXPECT_NE(bad.output.find(flagged), std::string::npos) << flagged << "\n" << bad.output;
}

}  // namespace
