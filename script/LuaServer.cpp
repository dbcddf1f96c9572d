#include "script/LuaServer.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "script/Call.h"
#include "script/Error.h"
#include "script/Log.h"
#include "script/StackGuard.h"

#ifdef ORVEX_SCRIPT_ENGINE_CORE
#include <cstdlib>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#endif

namespace script {
namespace {

const char* kServerField = "orvex.server";

// Lua reads a leading '@' as a file name and '=' as text to show unchanged; without either it
// would quote the name as source text. "Launch.Launcher" becomes "@Launch.Launcher".
std::string ChunkName(const std::string& name) {
  if (!name.empty() && (name[0] == '@' || name[0] == '=')) return name;
  return "@" + name;
}

ScriptSource ReadFromDisk(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ScriptSource{ss.str(), path};
}

// Loads name through the hook and pushes the chunk, or pushes the error message and returns
// false. No C++ object is alive when the caller raises the message.
bool LoadThroughHook(lua_State* L, const std::string& name) {
  LuaServer* s = LuaServer::Of(L);
  // Exceptions stop here because they must not unwind through the Lua frames below; only their
  // text goes on.
  try {
    ScriptSource src = s && s->loader() ? s->loader()(name) : ReadFromDisk(name);
    if (src.name.empty()) src.name = name;
    const std::string chunk = ChunkName(src.name);
    // luaL_loadbuffer pushes one value either way, the chunk or its error message, so a false
    // result already has its message.
    return luaL_loadbuffer(L, src.bytes.data(), src.bytes.size(), chunk.c_str()) == LUA_OK;
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  } catch (...) {
    lua_pushliteral(L, "script loader failed");
  }
  return false;
}

std::string CheckName(lua_State* L, int idx) {
  size_t n = 0;
  const char* s = luaL_checklstring(L, idx, &n);
  return std::string(s, n);
}

// package.searchers entry: a failure of the hook is the error of require itself.
int Searcher(lua_State* L) {
  // The inner block destroys the string before lua_error, which may leave by longjmp and skip
  // destructors.
  bool ok;
  {
    const std::string name = CheckName(L, 1);
    ok = LoadThroughHook(L, name);
  }
  if (!ok) return lua_error(L);
  // The second result is the extra value that require hands to the chunk after the module name.
  lua_pushvalue(L, 1);
  return 2;
}

int DoFile(lua_State* L) {
  bool ok;
  {
    const std::string name = CheckName(L, 1);
    // Leaves only the name below the chunk, so everything above slot 1 after the call is a result:
    // with two results the top is 3 and 2 is returned.
    lua_settop(L, 1);
    ok = LoadThroughHook(L, name);
  }
  if (!ok) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

int LoadFile(lua_State* L) {
  bool ok;
  {
    const std::string name = CheckName(L, 1);
    // Pads or cuts the arguments to three, so the chunk lands in slot 4 and slot 3 can be read as
    // the environment.
    lua_settop(L, 3);
    ok = LoadThroughHook(L, name);
  }
  if (!ok) {
    // Puts nil below the message, giving the script nil, message instead of an error.
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  if (!lua_isnone(L, 3) && !lua_isnil(L, 3)) {  // env
    lua_pushvalue(L, 3);
    // The first upvalue of a loaded chunk is its _ENV. When there is no such upvalue the call pops
    // nothing, so the value is removed here.
    if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
  }
  return 1;
}

// import(name): the classes and enumerations under a registered namespace become globals.
// Raw access only, so it works while the global table has no metatable (or a strict one).
int Import(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  lua_pushglobaltable(L);
  const char* start = path;
  while (true) {
    const char* dot = std::strchr(start, '.');
    size_t len = dot ? static_cast<size_t>(dot - start) : std::strlen(start);
    lua_pushlstring(L, start, len);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) return luaL_error(L, "import: no namespace '%s'", path);
    lua_remove(L, -2);
    if (!dot) break;
    start = dot + 1;
  }
  const int ns = lua_gettop(L);
  lua_pushglobaltable(L);
  lua_pushnil(L);
  while (lua_next(L, ns)) {
    if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
      lua_pushvalue(L, -2);
      lua_insert(L, -2);
      lua_rawset(L, ns + 1);
    } else {
      lua_pop(L, 1);
    }
  }
  return 0;
}

#ifdef ORVEX_SCRIPT_ENGINE_CORE
// os.exit([code]): the application's quit path (quit events, preferences, the teardown), then
// the exit, so nothing a script set in its last frame is lost. true and false mean success and
// failure, as in Lua; the state is never closed from inside its own call.
int Exit(lua_State* L) {
  int code = EXIT_SUCCESS;
  if (lua_isboolean(L, 1))
    code = lua_toboolean(L, 1) ? EXIT_SUCCESS : EXIT_FAILURE;
  else if (!lua_isnoneornil(L, 1))
    code = static_cast<int>(luaL_checkinteger(L, 1));
  engine::Application::Exit(code);
}
#endif

// IsAlive(v): false for nil and for host objects that have been destroyed.
int IsAlive(lua_State* L) {
  if (lua_isnoneornil(L, 1)) {
    lua_pushboolean(L, 0);
  } else if (Box* b = ToBox(L, 1)) {
    // A class without an alive check counts as living.
    lua_pushboolean(L, !(b->cls->alive && !b->cls->alive(b->ptr)));
  } else {
    // Other values answer by Lua truth: false gives false, 0 gives true.
    lua_pushboolean(L, lua_toboolean(L, 1));
  }
  return 1;
}

void InstallSearcher(lua_State* L) {
  // package.searchers = { preload, hook }: files come from the hook alone, and no C library can
  // be loaded from a path a script names.
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "searchers");
  lua_rawgeti(L, -1, 1);
  lua_newtable(L);
  lua_insert(L, -2);
  lua_rawseti(L, -2, 1);
  lua_pushcfunction(L, Searcher);
  lua_rawseti(L, -2, 2);
  lua_setfield(L, -3, "searchers");
  lua_pop(L, 1);
  // Nor by hand: loadlib would open any shared object and run any of its functions.
  lua_pushnil(L);
  lua_setfield(L, -2, "loadlib");
  lua_pushnil(L);
  lua_setfield(L, -2, "cpath");
  lua_pop(L, 1);
}

}  // namespace

LuaServer::LuaServer() {
  m_L = luaL_newstate();
  if (!m_L) throw std::bad_alloc();
  m_Registry = std::make_unique<Registry>(m_L);
  luaL_openlibs(m_L);
  lua_pushlightuserdata(m_L, this);
  lua_setfield(m_L, LUA_REGISTRYINDEX, kServerField);
  lua_register(m_L, "dofile", DoFile);
  lua_register(m_L, "loadfile", LoadFile);
  lua_register(m_L, "import", Import);
  lua_register(m_L, "IsAlive", IsAlive);
  InstallSearcher(m_L);
#ifdef ORVEX_SCRIPT_ENGINE_CORE
  lua_getglobal(m_L, "os");
  lua_pushcfunction(m_L, Exit);
  lua_setfield(m_L, -2, "exit");
  lua_pop(m_L, 1);
  // Messages logged while a script runs carry the script's traceback. Only the state's own
  // thread may look at it; other threads that log get no stack.
  engine::Log::set_stackProvider([L = m_L, owner = std::this_thread::get_id()]() -> std::string {
    lua_Debug ar;
    if (std::this_thread::get_id() != owner || !lua_getstack(L, 0, &ar)) return {};
    luaL_traceback(L, L, nullptr, 0);
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  });
#endif
}

LuaServer::~LuaServer() {
#ifdef ORVEX_SCRIPT_ENGINE_CORE
  // The provider holds the raw state pointer, so it has to go before the state is closed.
  engine::Log::set_stackProvider(nullptr);
#endif
  m_Registry->Close();  // handles that outlive the state stop touching it
  lua_close(m_L);
}

// Works from a coroutine as well, since coroutines share the registry. Gives null when the field
// is not set.
LuaServer* LuaServer::Of(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kServerField);
  auto* s = static_cast<LuaServer*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return s;
}

void LuaServer::SetLoader(std::function<std::string(const std::string& name)> bytes) {
  // Wrapping an empty function would make a non-empty Loader that throws when called; passing an
  // empty Loader restores reading from disk.
  if (!bytes) return SetLoader(Loader());
  SetLoader(Loader([bytes = std::move(bytes)](const std::string& name) { return ScriptSource{bytes(name), name}; }));
}

void LuaServer::RunStep(const List& list, const Step& step) {
  Binder b(m_L);
  const int top = lua_gettop(m_L);
  try {
    StackGuard guard(m_L);
    step(b);
  } catch (const std::exception& e) {
    // Drops what the failed step left behind, so the next one starts at the same stack height.
    lua_settop(m_L, top);
    Log(LogLevel::Error, "registration of " + list.name + " failed: " + e.what());
  }
}

void LuaServer::Register(const List& list) {
  for (const Step& step : list.steps) RunStep(list, step);
}

void LuaServer::init(std::function<void(int)> onProgress, std::function<void()> onComplete) {
  m_OnProgress = std::move(onProgress);
  m_OnComplete = std::move(onComplete);
  m_Initializing = true;
  m_List = m_Step = m_Done = 0;
  // The total is counted once, here, so the lists have to be added before init for the percentage
  // to be right.
  m_Total = 0;
  for (const List& l : m_Lists) m_Total += l.steps.size();
}

bool LuaServer::Tick() {
  if (!m_Initializing) return false;
  // n counts steps that ran, not moves between lists, so empty lists use up none of the frame's
  // budget.
  for (int n = 0; n < m_StepsPerFrame && m_List < m_Lists.size();) {
    const List& list = m_Lists[m_List];
    if (m_Step >= list.steps.size()) {
      ++m_List;
      m_Step = 0;
      continue;
    }
    RunStep(list, list.steps[m_Step]);
    ++m_Step;
    ++m_Done;
    ++n;
  }
  // Steps over finished and empty lists now, so the frame that runs the last step also reports
  // completion.
  while (m_List < m_Lists.size() && m_Step >= m_Lists[m_List].steps.size()) {
    ++m_List;
    m_Step = 0;
  }
  const bool finished = m_List >= m_Lists.size();
  // With 130 steps at 40 a frame the reports are 30, 61, 92 and 100. No steps at all counts as 100
  // and avoids dividing by zero.
  const int percent = m_Total ? static_cast<int>(m_Done * 100 / m_Total) : 100;
  if (m_OnProgress) m_OnProgress(finished ? 100 : percent);
  if (!finished) return true;
  m_Initializing = false;
  // The flag is cleared and the callback moved to a local first, so onComplete may call init again
  // without overwriting the function that is running.
  auto complete = std::move(m_OnComplete);
  m_OnComplete = nullptr;
  if (complete) complete();
  return false;
}

void LuaServer::LoadChunk(const std::string& name) {
  ScriptSource src = m_Loader ? m_Loader(name) : ReadFromDisk(name);
  if (src.name.empty()) src.name = name;
  const std::string chunk = ChunkName(src.name);
  if (luaL_loadbuffer(m_L, src.bytes.data(), src.bytes.size(), chunk.c_str()) != LUA_OK) {
    // The message belongs to the Lua state, so it is copied before the pop.
    std::string msg = lua_tostring(m_L, -1);
    lua_pop(m_L, 1);
    Log(LogLevel::Error, msg);
    throw ScriptError(msg);
  }
}

void LuaServer::doFile(const std::string& name) {
  StackGuard guard(m_L);
  LoadChunk(name);
  CallOrThrow(m_L, 0, 0);
}

bool LuaServer::doString(std::string_view text, const std::string& chunkName) {
  StackGuard guard(m_L);
  const std::string chunk =
      !chunkName.empty() && (chunkName[0] == '@' || chunkName[0] == '=') ? chunkName : "=" + chunkName;
  if (luaL_loadbuffer(m_L, text.data(), text.size(), chunk.c_str()) != LUA_OK) {
    Log(LogLevel::Error, lua_tostring(m_L, -1));
    lua_pop(m_L, 1);
    return false;
  }
  return ProtectedCall(m_L, 0, 0);
}

Table LuaServer::CreateInstance(const Table& t) {
  StackGuard guard(m_L);
  t.Push(m_L);
  // Calling a table goes through its __call metamethod, which receives the table itself as first
  // argument.
  CallOrThrow(m_L, 0, 1);
  // The handle is taken before the pop, so the result stays referenced once it leaves the stack.
  Table result = Table::FromStack(m_L, -1);
  lua_pop(m_L, 1);
  return result;
}

}  // namespace script
