#pragma once
// The one Lua state and everything around it: the loader hook through which every script file is
// read, registration of the script-visible classes over several frames, and running chunks.
#include <functional>
#include <lua.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/Bind.h"
#include "script/Registry.h"
#include "script/StackGuard.h"

namespace script {

// A script file as the loader hook found it. name is shown in tracebacks ("name:12:").
struct ScriptSource {
  std::string bytes;
  std::string name;
};

class LuaServer {
 public:
  // The hook gets the module name as the script wrote it ("Launch.Launcher") and returns the
  // file or throws; the exception's message becomes the script error.
  using Loader = std::function<ScriptSource(const std::string& name)>;
  using Step = std::function<void(Binder&)>;
  struct List {
    std::string name;
    std::vector<Step> steps;
  };

  // Creates the state with the standard libraries, the binding layer's globals (import, IsAlive,
  // and dofile/loadfile/require reading through the loader hook) and no classes yet.
  LuaServer();
  ~LuaServer();
  LuaServer(const LuaServer&) = delete;
  LuaServer& operator=(const LuaServer&) = delete;

  lua_State* G() const { return m_L; }
  Registry& registry() { return *m_Registry; }
  static LuaServer* Of(lua_State* L);

  // Every script file goes through the hook. Without one, files are read from disk by path.
  void SetLoader(Loader loader) { m_Loader = std::move(loader); }
  // Convenience for hooks that return the bytes only; the module name is the chunk's name.
  void SetLoader(std::function<std::string(const std::string& name)> bytes);
  const Loader& loader() const { return m_Loader; }

  // Registration lists run by init, in the order added.
  void AddList(List list) { m_Lists.push_back(std::move(list)); }
  // Runs a list at once (tests, tools).
  void Register(const List& list);
  // Starts registering the lists over the coming frames: each Tick runs up to stepsPerFrame
  // steps and reports the whole percentage done; after the last step onComplete runs. A step that
  // throws is logged and the others still run.
  void init(std::function<void(int)> onProgress, std::function<void()> onComplete);
  // One frame of registration. Returns true while registration goes on.
  bool Tick();
  bool initializing() const { return m_Initializing; }
  // The list the next step belongs to ("engine core classes", ...), for a progress display;
  // empty once registration is done.
  std::string currentList() const { return m_List < m_Lists.size() ? m_Lists[m_List].name : std::string(); }
  void set_stepsPerFrame(int n) { m_StepsPerFrame = n > 0 ? n : 1; }

  // Loads a script through the loader hook and runs it. A missing file or a script failure
  // propagates: the loader's exception as it is, a script error as ScriptError (already logged
  // with its traceback).
  void doFile(const std::string& name);
  void start(const std::string& main) { doFile(main); }
  // Runs a chunk of text. A failure is logged with its traceback and reported as false.
  bool doString(std::string_view text, const std::string& chunkName);

  // Loads a script file through the hook and pushes the chunk; throws as doFile does.
  void LoadChunk(const std::string& name);

  // CreateInstance and CallMethod of the script host: call the class table t with no
  // arguments and reference its result; call t[name](args...) without an implicit self.
  Table CreateInstance(const Table& t);
  template <class R = void, class... A>
  R CallMethod(const Table& t, std::string_view name, const A&... args);

 private:
  void RunStep(const List& list, const Step& step);

  lua_State* m_L = nullptr;
  std::unique_ptr<Registry> m_Registry;
  Loader m_Loader;
  std::vector<List> m_Lists;
  std::function<void(int)> m_OnProgress;
  std::function<void()> m_OnComplete;
  bool m_Initializing = false;
  size_t m_List = 0, m_Step = 0, m_Done = 0, m_Total = 0;
  int m_StepsPerFrame = 40;
};

template <class R, class... A>
R LuaServer::CallMethod(const Table& t, std::string_view name, const A&... args) {
  StackGuard guard(m_L);
  t.PushField(name);
  Function f = Function::FromStack(m_L, -1);
  const bool callable = lua_isfunction(m_L, -1);
  lua_pop(m_L, 1);
  if (!callable) throw ScriptError("attempt to call a non-function field '" + std::string(name) + "'");
  return f.Call<R>(args...);
}

}  // namespace script
