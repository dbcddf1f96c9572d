#pragma once

#include <cstdint>
#include <functional>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvex/shell/ScriptSources.h"
#include "script/Convert.h"
#include "script/Handles.h"
#include "script/LuaServer.h"

namespace Orvex {

// The host of the one Lua state the whole application shares: creates it on the first Run,
// installs the framework's globals, runs the main script once the binding layer has registered
// every class, and supplies the loader through which every script file is read.
class OrvexLua {
 public:
  using Callback = std::function<void()>;
  using Progress = std::function<void(int)>;
  using Bytes = std::vector<uint8_t>;

  static lua_State* G();
  static void set_G(lua_State* L);
  // The server that owns the state; null before the first Run.
  static script::LuaServer* luaServer();

  // The script root: the set value, or the assets folder followed by "/Lua" while none is set.
  static std::string rootPath();
  static void set_rootPath(std::string path);
  // Appends a package folder unless it is empty or already there.
  static void AddPackagePath(const std::string& path);
  static const std::vector<std::string>& packagePaths();

  // Hands the platform's asset manager to the native Lua runtime.
  static void InitAndroidAssetManager();

  // Creates the state on the first call, runs onPreload, registers the classes over the next
  // frames with progress, then onPreRun, the main script and onPostRun. A later call runs
  // onPreload, onProgress(100) and the rest at once on the existing state.
  static void Run(const std::string& main, Callback onPreload, Progress onProgress, Callback onPreRun,
                  Callback onPostRun, bool debug);

  // Calls the class table t with no arguments and references the new instance. Runs in
  // protected mode and leaves the stack as it found it; a script failure throws
  // script::ScriptError with the script's message and traceback.
  static script::Table CreateInstance(const script::Table& t);
  // Calls t[name](args...) without an implicit self and returns its first result as R. The
  // stack below the call is kept, so a bound function that is still running keeps its values.
  template <class R = void, class... A>
  static R CallMethod(const script::Table& t, const std::string& name, const A&... args);

  // The loader hook: "Launch.Launcher" is looked up as Launch/Launcher.lua under each package
  // folder and then under the root; fails with "Can't find Launch/Launcher.lua".
  static script::ScriptSource LoadFile(const std::string& fileName);
  // The bytes of one script path: the file under the root, else the text asset path + ".bytes".
  static std::optional<Bytes> LoadBytes(const std::string& path);

  // Where LoadBytes reads from. fileBytes gets the full path (by default the native runtime's
  // file reader); textAsset gets the asset path (by default there is none). The asset manager
  // takes both over once it is part of the program.
  using Source = ScriptSources::Source;
  static void SetSources(Source fileBytes, Source textAsset);

  // Also told the registration progress, whatever callback Run was given (the runner's bar).
  static void SetProgressObserver(Progress observer);

  // Registration lists handed to the binding layer on the first Run, in order.
  static void SetRegistrationLists(std::vector<script::LuaServer::List> lists);

  // The engine's version string, set as __ENGINE_VERSION.
  static std::string engineVersion();

  // Closes the Lua state: the last step of the process's teardown, after the player's shutdown
  // has emptied every registry. Handles still held afterwards stop touching the state.
  static void Close();

 private:
  static void Reload();
  static void EnsureInitialised();
};

template <class R, class... A>
R OrvexLua::CallMethod(const script::Table& t, const std::string& name, const A&... args) {
  lua_State* L = G();
  if (!L) throw script::ScriptError("the Lua state does not exist yet");
  script::StackRestore restore(L);
  t.PushField(name);
  (script::Push(L, args), ...);
  constexpr int n = script::ResultCount<R>();
  script::CallOrThrow(L, static_cast<int>(sizeof...(A)), n);
  if constexpr (n == 0) {
    return;
  } else if constexpr (requires { std::tuple_size<R>::value; }) {
    return script::detail::ReadResults<R>(L, -n, std::make_index_sequence<n>());
  } else {
    return script::detail::ReadValue<R>(L, -1);
  }
}

}  // namespace Orvex
