// The server: loader hook, require/dofile/loadfile, import, registration over frames, chunk
// runners, table handles and the host's instance helpers.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "script/Script.h"

namespace {

// The host's lookup: dots become folders, searched under the "Game" package folder first.
script::ScriptSource Load(const std::string& name) {
  // "Launch.Launcher" becomes "Launch/Launcher.lua", tried first as lua/Game/Launch/Launcher.lua
  // and then as lua/Launch/Launcher.lua.
  std::string rel = name;
  for (char& c : rel)
    if (c == '.') c = '/';
  rel += ".lua";
  for (const std::string& dir : {std::string("/lua/Game/"), std::string("/lua/")}) {
    std::ifstream in(std::string(ORVEX_TEST_DIR) + dir + rel, std::ios::binary);
    if (!in) continue;
    std::stringstream ss;
    ss << in.rdbuf();
    // The chunk is named by the relative path without the folder it was found in, which is why
    // script errors read "Broken.lua:1:".
    return {ss.str(), rel};
  }
  throw std::runtime_error("Can't find " + rel);
}

// Each test gets its own server, and the log text is collected so that a failed chunk can show its
// reason.
class Server : public ::testing::Test {
 protected:
  void SetUp() override {
    server.SetLoader(&Load);
    // The handler is set through a free function and captures this fixture, so TearDown has to
    // remove it before `logged` is gone.
    script::SetLogHandler([this](script::LogLevel, std::string_view t) { logged += std::string(t) + "\n"; });
  }
  void TearDown() override {
    script::SetLogHandler(nullptr);
    // Every test has to pop what it pushed, or it fails here even when its own checks pass.
    EXPECT_EQ(lua_gettop(server.G()), 0);
  }
  bool Run(const char* code) { return server.doString(code, "test"); }
  script::LuaServer server;
  std::string logged;
};

// Launched is cleared before dofile, so finding 42 again proves that the module ran a second time
// instead of coming from require's cache. For a missing module, loadfile returns nil and the
// message, while require and dofile raise.
TEST_F(Server, RequireDofileAndLoadfileGoThroughTheHook) {
  EXPECT_TRUE(Run(R"(
    local m = require("Launch.Launcher")
    assert(m.loaded and Launched == 42)
    assert(require("Launch.Launcher") == m, "modules are cached")
    Launched = nil
    dofile("Launch.Launcher")
    assert(Launched == 42, "dofile runs again")
    local chunk = loadfile("Launch.Util")
    assert(chunk().twice(2) == 4)
    local none, msg = loadfile("No.Such")
    assert(none == nil and msg == "Can't find No/Such.lua", msg)
    local ok, err = pcall(require, "No.Such")
    assert(not ok and err == "Can't find No/Such.lua", err)
    ok, err = pcall(dofile, "Broken")
    assert(not ok and err:find("Broken.lua:1:"), err)
  )")) << logged;
}

// Standard Lua has four searchers, the last two of them for C libraries. With only two left, a
// failed require ends with the loader's own message.
TEST_F(Server, NoCLibraryCanBeLoaded) {
  for (const char* check : {
           "assert(package.loadlib == nil)",
           "assert(package.cpath == nil)",
           "assert(#package.searchers == 2 and package.searchers[3] == nil)",
           "local ok, err = pcall(require, 'lpeg') assert(not ok and err == 'Can\\'t find lpeg.lua', err)",
       })
    EXPECT_TRUE(Run(check)) << check << "\n" << logged;
}

TEST_F(Server, DoFilePropagatesFailures) {
  try {
    server.doFile("Missing.Module");
    // Reached only when doFile returns normally. FAIL leaves the test by returning, so the catch
    // below cannot swallow it.
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Can't find Missing/Module.lua");
  }
  // A missing module keeps the loader's exception and its text, while a module that is found but
  // broken gives a ScriptError.
  EXPECT_THROW(server.doFile("Broken"), script::ScriptError);
  EXPECT_NO_THROW(server.start("Launch.Launcher"));
}

TEST_F(Server, DoStringReportsInsteadOfRaising) {
  EXPECT_FALSE(Run("error('init failed')"));
  EXPECT_NE(logged.find("init failed"), std::string::npos);
  EXPECT_FALSE(Run("this is not lua"));
  // The server still runs chunks after a runtime error and a syntax error.
  EXPECT_TRUE(Run("App = {}"));
}

TEST_F(Server, ImportWorksWithoutGlobalMetatable) {
  // The dots in a class name create nested tables, so these two lines give Orvex.Alpha and
  // Orvex.Inner.Beta.
  script::Binder b(server.G());
  struct A {};
  struct B {};
  b.Class<A>("Orvex.Alpha").Constructor<>();
  b.Class<B>("Orvex.Inner.Beta").Constructor<>();
  // The strict metatable raises on unknown globals, so the script takes it off around import and
  // puts it back. The check that follows uses rawget to get past it. import copies the members of
  // a table into the globals, nested tables such as Inner included, and raises for an unknown
  // path.
  EXPECT_TRUE(Run(R"(
    local mt = { __index = function(_, k) error("strict: " .. k) end, __newindex = function() error("strict") end }
    setmetatable(_G, mt)
    local saved = getmetatable(_G)
    setmetatable(_G, nil)
    import("Orvex")
    setmetatable(_G, saved)
    assert(rawget(_G, "Alpha") == Orvex.Alpha and rawget(_G, "Inner") == Orvex.Inner)
    setmetatable(_G, nil)
    import("Orvex.Inner")
    assert(Beta == Orvex.Inner.Beta)
    assert(not pcall(import, "Nothing.Here"))
  )")) << logged;
}

TEST_F(Server, RegistersListsOverFramesWithProgress) {
  std::vector<int> progress;
  std::vector<std::string> order;
  bool complete = false;
  // The returned step keeps its own copy of the name, because the parameter is gone by the time
  // the step runs. `order` is captured by reference so that all steps write to the same list.
  auto step = [&](std::string name) { return [&order, name](script::Binder&) { order.push_back(name); }; };
  server.AddList({"engine core", {step("a"), step("b"), step("c")}});
  server.AddList({"custom", {step("d"), [](script::Binder&) { throw std::runtime_error("bad row"); }, step("f")}});
  server.AddList({"extensions", {step("g"), step("h")}});
  // Eight steps at three a frame run as a b c, then d, the failing step and f, then g h. A frame's
  // share can thus cross from one list into the next.
  server.set_stepsPerFrame(3);
  server.init([&](int p) { progress.push_back(p); }, [&] { complete = true; });
  int frames = 0;
  while (server.Tick()) ++frames;
  // Only Ticks that return true are counted, so the last slice of work does not add to the number.
  EXPECT_EQ(frames, 2);
  // Progress is the whole percentage of steps done: 3 of 8 is 37.5, cut to 37, then 6 of 8 is 75
  // and 8 of 8 is 100. The step that throws counts as done.
  EXPECT_EQ(progress, (std::vector<int>{37, 75, 100}));
  EXPECT_TRUE(complete);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "f", "g", "h"}));
  EXPECT_NE(logged.find("bad row"), std::string::npos);
  EXPECT_FALSE(server.Tick());
}

TEST_F(Server, InstancesAndMethodsOfScriptClasses) {
  lua_State* L = server.G();
  server.LoadChunk("ViewClass");
  // Runs the loaded chunk with no arguments and leaves its one result, the class table, on the
  // stack.
  script::CallOrThrow(L, 0, 1);
  // FromStack does not pop the value. The handle holds its own reference, so the table outlives
  // the lua_pop below.
  script::Table cls = script::Table::FromStack(L, -1);
  lua_pop(L, 1);
  script::Table view = server.CreateInstance(cls);
  ASSERT_TRUE(view);
  // The view appears twice: first to look the method up, then as the explicit self argument. The
  // opened count adds up in the instance, 2 and then 2 + 3 = 5.
  EXPECT_EQ(server.CallMethod<int>(view, "OnOpened", view, 2), 2);
  EXPECT_EQ(server.CallMethod<int>(view, "OnOpened", view, 3), 5);
  EXPECT_EQ(view.Get<int>("opened"), 5);
  EXPECT_THROW(server.CallMethod(view, "notAFunction"), script::ScriptError);
  EXPECT_THROW(server.CallMethod(view, "Missing"), script::ScriptError);
}

TEST_F(Server, TableHandles) {
  lua_State* L = server.G();
  ASSERT_EQ(luaL_dostring(L, R"(
    local base = { class = "inherited" }
    local t = setmetatable({ name = "raw", [1] = "one", [2.5] = "x", flag = true }, { __index = base })
    return t, t, {}, setmetatable({}, { __index = function() error("no such field") end })
  )"),
            LUA_OK);
  // The chunk returns the same table twice, so a and b are separate handles that must compare
  // equal.
  script::Table a = script::Table::FromStack(L, -4), b = script::Table::FromStack(L, -3),
                other = script::Table::FromStack(L, -2), failing = script::Table::FromStack(L, -1);
  lua_pop(L, 4);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == other);
  // Get follows __index and finds the inherited field, whereas RawGet sees only the table itself
  // and gives an empty string for a missing one.
  EXPECT_EQ(a.Get<std::string>("class"), "inherited");
  EXPECT_EQ(a.RawGet<std::string>("class"), "");
  EXPECT_EQ(a.RawGet<std::string>("name"), "raw");
  std::map<std::string, std::string> keys;
  // The callback gets each key as text and finds the value on top of the stack. Collecting into a
  // sorted map hides Lua's unspecified traversal order, and the inherited "class" must not appear.
  a.ForEach([&](const std::string& k, lua_State* L) { keys[k] = luaL_typename(L, -1); });
  EXPECT_EQ(keys, (std::map<std::string, std::string>{
                      {"1", "string"}, {"2.5", "string"}, {"flag", "boolean"}, {"name", "string"}}));
  a.Set("count", 3);
  a.RawSet(7, std::string("seven"));
  EXPECT_EQ(a.RawGet<int>("count"), 3);
  EXPECT_EQ(a.RawGet<std::string>(7), "seven");
  EXPECT_THROW(failing.Get<int>("x"), script::ScriptError);
  const long live = server.registry().liveReferences();
  {
    script::Table copy = a;
    // Copying a handle shares its registry reference, so the count does not rise.
    EXPECT_EQ(server.registry().liveReferences(), live);
  }
  a = script::Table();
  b = script::Table();
  // a and b each took a reference of their own from the stack, so clearing them releases two,
  // although both pointed at one table.
  EXPECT_EQ(server.registry().liveReferences(), live - 2);
}

}  // namespace
