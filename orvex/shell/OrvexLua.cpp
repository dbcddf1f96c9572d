/*
 * Builds the application's single Lua state and feeds it script files. The first Run creates the
 * server, sets its globals and starts class registration, which a scheduler tick then carries
 * forward; the main script starts from the completion callback, not from Run's own body. Script
 * names pass through LoadFile, which tries candidate paths with LoadBytes, which in turn reads
 * from the sources kept in ScriptSources. All of it shares one process-wide State, and a null
 * server there is what marks the Lua state as not yet created or already closed.
 */
#include "orvex/shell/OrvexLua.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "orvex/scheduler/Scheduler.h"
#include "orvex/shell/LuaRuntime.h"
#include "orvex/shell/OrvexHelper.h"
#include "orvex/shell/Platform.h"
#include "orvex/shell/ScriptSources.h"
#include "script/Call.h"

namespace Orvex {

namespace {

// The binding's import runs with the metatable of _G taken off, so its reads and writes of globals
// trigger no metamethods. The pcall makes sure the metatable is put back even when the import
// fails; its error is dropped.
const char* kInitChunk = R"(
local bindingImport = import
import = function(name)
    local mt = debug.getmetatable(_G)
    debug.setmetatable(_G, nil)
    pcall(bindingImport, name)
    debug.setmetatable(_G, mt)
end
__orvex_reload_global = {}
)";

// Emptying package.loaded makes the next require of a module load it again. Setting an existing
// key to nil while pairs walks the table is allowed in Lua, and rawset clears the global without
// calling a metamethod of _G.
const char* kReloadChunk = R"(
for name in pairs(package.loaded) do
    package.loaded[name] = nil
end
for name in pairs(__orvex_reload_global) do
    rawset(_G, name, nil)
    __orvex_reload_global[name] = nil
end
)";

struct State {
  std::unique_ptr<script::LuaServer> m_LuaSvr;
  std::vector<std::string> m_PackagePathList;
  std::string m_RootPath;
  lua_State* G = nullptr;
  std::vector<script::LuaServer::List> lists;
  OrvexLua::Progress progressObserver;
  Action registrationTick;
};

State& S() {
  // Never destroyed: the state lives for the whole process.
  static State* state = new State();
  return *state;
}

}  // namespace

// The static local runs its lambda once, however many entry points call this. Reload is hooked to
// the internal stage, so modules are already forgotten when onReload subscribers run.
void OrvexLua::EnsureInitialised() {
  static const bool once = [] {
    OrvexHelper::onInternalReload().Add(&OrvexLua::Reload);
    Platform::InitChatSdk();
    return true;
  }();
  (void)once;
}

lua_State* OrvexLua::G() { return S().G; }
void OrvexLua::set_G(lua_State* L) { S().G = L; }
script::LuaServer* OrvexLua::luaServer() { return S().m_LuaSvr.get(); }

std::string OrvexLua::rootPath() {
  EnsureInitialised();
  const auto& root = S().m_RootPath;
  return root.empty() ? OrvexHelper::assetsPath() + "/Lua" : root;
}

void OrvexLua::set_rootPath(std::string path) {
  EnsureInitialised();
  S().m_RootPath = std::move(path);
}

// Order matters: LoadFile searches the folders as they were added, and adding one again keeps its
// first position.
void OrvexLua::AddPackagePath(const std::string& path) {
  EnsureInitialised();
  auto& list = S().m_PackagePathList;
  if (path.empty() || std::find(list.begin(), list.end(), path) != list.end()) return;
  list.push_back(path);
}

const std::vector<std::string>& OrvexLua::packagePaths() { return S().m_PackagePathList; }

void OrvexLua::InitAndroidAssetManager() { luaX_setAssetManager(Platform::AndroidAssetManager()); }

std::string OrvexLua::engineVersion() { return engine::Application::engineVersion(); }

void OrvexLua::SetSources(Source fileBytes, Source textAsset) {
  ScriptSources::Set(std::move(fileBytes), std::move(textAsset));
}

void OrvexLua::SetProgressObserver(Progress observer) { S().progressObserver = std::move(observer); }

void OrvexLua::SetRegistrationLists(std::vector<script::LuaServer::List> lists) { S().lists = std::move(lists); }

std::optional<OrvexLua::Bytes> OrvexLua::LoadBytes(const std::string& path) {
  // Copies: the asset manager installs its sources on its first use, inside these calls.
  const Source fileBytes = ScriptSources::fileBytes();
  const std::string full = rootPath() + "/" + path;
  auto bytes = fileBytes ? fileBytes(full) : luaX_readFile(full, 0);
  if (bytes) return bytes;
  // Fetched only after the file read failed, so a text source installed during that read is the
  // one used here.
  const Source textAsset = ScriptSources::textAsset();
  return textAsset ? textAsset(path + ".bytes") : std::nullopt;
}

script::ScriptSource OrvexLua::LoadFile(const std::string& fileName) {
  // A module name ("Util.Helper") becomes a file name; a name that already ends in ".lua"
  // ("Util/Helper.lua", as dofile is often given) is one.
  std::string name = fileName;
  // With the package folder "Game", "Util.Helper" becomes "Util/Helper.lua" and is tried first as
  // "Game/Util/Helper.lua". Dots in a name that already ends in ".lua" stay as they are.
  if (!name.ends_with(".lua")) {
    std::replace(name.begin(), name.end(), '.', '/');
    name += ".lua";
  }
  // The source is labelled with the name without its package folder, whichever folder supplied the
  // bytes.
  auto toSource = [&name](const Bytes& b) { return script::ScriptSource{std::string(b.begin(), b.end()), name}; };
  for (const auto& p : S().m_PackagePathList) {
    if (auto bytes = LoadBytes(p + "/" + name)) return toSource(*bytes);
  }
  if (auto bytes = LoadBytes(name)) return toSource(*bytes);
  throw std::runtime_error("Can't find " + name);
}

void OrvexLua::Run(const std::string& main, Callback onPreload, Progress onProgress, Callback onPreRun,
                   Callback onPostRun, bool debug) {
  (void)debug;
  EnsureInitialised();
  auto& s = S();
  // Captures copies, because on the first call this runs after Run's parameters are gone.
  auto complete = [main, onPreRun, onPostRun] {
    if (onPreRun) onPreRun();
    S().m_LuaSvr->start(main);
    if (onPostRun) onPostRun();
  };
  if (s.m_LuaSvr) {
    if (onPreload) onPreload();
    if (onProgress) onProgress(100);
    complete();
    return;
  }
  s.m_LuaSvr = std::make_unique<script::LuaServer>();
  // Cached before onPreload, so that callback can already use G and CallMethod.
  s.G = s.m_LuaSvr->G();
  s.m_LuaSvr->SetLoader(script::LuaServer::Loader(&OrvexLua::LoadFile));
  s.m_LuaSvr->doString(kInitChunk, "OrvexLuaInit");
  lua_pushboolean(s.G, 1);
  lua_setglobal(s.G, "__ANDROID");
  lua_pushstring(s.G, engineVersion().c_str());
  lua_setglobal(s.G, "__ENGINE_VERSION");
  // Runs before the lists are read, so lists that onPreload sets through SetRegistrationLists are
  // still included.
  if (onPreload) onPreload();
  for (auto& list : s.lists) s.m_LuaSvr->AddList(list);
  s.m_LuaSvr->init(
      [onProgress](int percent) {
        if (onProgress) onProgress(percent);
        if (auto& observer = S().progressObserver) observer(percent);
      },
      complete);
  // Registration runs over the following frames, one tick per scheduler step.
  s.registrationTick = Action([] {
    auto* server = S().m_LuaSvr.get();
    // Tick is called only while the server is initializing; once either test fails, the action
    // takes itself off the scheduler.
    if (!server->initializing() || !server->Tick()) Scheduler::Remove(S().registrationTick);
  });
  Scheduler::Update(s.registrationTick);
}

script::Table OrvexLua::CreateInstance(const script::Table& t) {
  lua_State* L = G();
  if (!L) throw script::ScriptError("the Lua state does not exist yet");
  script::StackRestore restore(L);
  // The table itself is pushed as the value to call, so its __call metamethod makes the instance.
  // The returned handle is built before restore resets the stack.
  t.Push(L);
  script::CallOrThrow(L, 0, 1);
  return script::Table::FromStack(L, -1);
}

void OrvexLua::Close() {
  auto& s = S();
  // The tick dereferences the server without a null test, so it has to be off the scheduler before
  // the server is destroyed.
  if (s.registrationTick) Scheduler::Remove(s.registrationTick);
  s.m_LuaSvr.reset();
  // With G null, CreateInstance and CallMethod throw instead of touching a closed state.
  s.G = nullptr;
}

void OrvexLua::Reload() {
  if (auto* server = S().m_LuaSvr.get()) server->doString(kReloadChunk, "OrvexLuaReload");
}

}  // namespace Orvex
