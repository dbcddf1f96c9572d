// Scenes for scripts: Engine.Scene handles and Engine.SceneManager with its loaded and unloaded
// events.
#include <string>
#include <utility>

#include "engine/assets/SceneManager.h"
#include "engine/core/Node.h"
#include "script/engine/EngineSteps.h"
#include "script/engine/EventField.h"
#include "script/engine/SceneHandle.h"

namespace script {
namespace {

using engine::LoadSceneMode;
using engine::SceneManager;

// Gives scripts scenes as SceneHandle values instead of raw pointers, along with the scene
// manager's functions and events. A handle is resolved with get() at each use, and a null result
// leads to a neutral answer in the scene properties. Engine results pass through Handle on the way
// out, and handles are resolved again on the way in. For events, EventField receives an accessor
// and a function that wraps a script function in a C++ handler, which calls it through
// CallHandler.
engine::Event<engine::Scene*, LoadSceneMode>& Loaded() { return SceneManager::sceneLoaded; }
// Returns a reference to the manager's own event, so subscriptions land there and not on a copy.
// EventField takes this function's address.
engine::Event<const engine::UnloadedScene&>& Unloaded() { return SceneManager::sceneUnloaded; }

// A failing script handler is logged by its protected call and does not reach the scene manager.
template <class... A>
void CallHandler(const Function& fn, const A&... args) {
  // Only ScriptError is caught, so an exception of another type still leaves the handler.
  try {
    fn.Call(args...);
  } catch (const ScriptError&) {}
}

// The single place where a Scene pointer becomes a script value.
SceneHandle Handle(engine::Scene* s) { return SceneHandle::Of(s); }

}  // namespace

void BindScenes(Binder& b) {
  b.Enum<LoadSceneMode>("Engine.LoadSceneMode")
      .Value("Single", LoadSceneMode::Single)
      .Value("Additive", LoadSceneMode::Additive);

  // When get() returns null, buildIndex is -1, isLoaded is false, rootCount is 0 and the root list
  // is empty, so a script can query an old handle without an error. Equality compares the handle
  // numbers only, not names or paths.
  b.Class<SceneHandle>("Engine.Scene")
      .ValueType()
      .Property("handle", [](const SceneHandle& s) { return s.handle; })
      .Property("name", &SceneHandle::name)
      .Property("path", &SceneHandle::path)
      .Property("buildIndex", [](const SceneHandle& s) { return s.get() ? s.get()->buildIndex() : -1; })
      .Property("isLoaded", [](const SceneHandle& s) { return s.get() && s.get()->isLoaded(); })
      .Property("rootCount", [](const SceneHandle& s) { return s.get() ? s.get()->rootCount() : 0; })
      .Method("IsValid", [](const SceneHandle& s) { return s.get() != nullptr; })
      .Method("GetRootNodes",
              [](const SceneHandle& s) { return s.get() ? s.get()->GetRootNodes() : std::vector<engine::Node*>{}; })
      .Operator("__eq", [](const SceneHandle& x, const SceneHandle& y) { return x.handle == y.handle; })
      .Operator("__tostring", [](const SceneHandle& s) { return s.name(); });

  // UnloadScene accepts a name or a handle; the handle form returns false without calling the
  // engine when the scene no longer resolves. SetActiveScene has no such test and passes on
  // whatever get() returns, null included.
  b.StaticClass("Engine.SceneManager")
      .StaticProperty("sceneCount", &SceneManager::sceneCount)
      .Function("GetActiveScene", [] { return Handle(SceneManager::GetActiveScene()); })
      .Function("SetActiveScene", [](const SceneHandle& s) { return SceneManager::SetActiveScene(s.get()); }, {"scene"})
      .Function("GetSceneAt", [](int i) { return Handle(SceneManager::GetSceneAt(i)); }, {"index"})
      .Function("GetSceneByName", [](const std::string& n) { return Handle(SceneManager::GetSceneByName(n)); },
                {"name"})
      .Function("GetSceneByPath", [](const std::string& p) { return Handle(SceneManager::GetSceneByPath(p)); },
                {"scenePath"})
      .Function("CreateScene", [](const std::string& n) { return Handle(SceneManager::CreateScene(n)); }, {"sceneName"})
      .Function("LoadScene",
                [](const std::string& n, std::optional<LoadSceneMode> m) {
                  // Leaving out the mode means Single; additive loading has to be asked for.
                  SceneManager::LoadScene(n, m.value_or(LoadSceneMode::Single));
                },
                {"sceneName", "mode"})
      .Function("LoadSceneAsync",
                [](const std::string& n, std::optional<LoadSceneMode> m) {
                  // The same default as LoadScene, but here the engine's result is returned to the
                  // script.
                  return SceneManager::LoadSceneAsync(n, m.value_or(LoadSceneMode::Single));
                },
                {"sceneName", "mode"})
      .Function("UnloadScene", [](const std::string& n) { return SceneManager::UnloadScene(n); }, {"sceneName"})
      .Function("UnloadScene", [](const SceneHandle& s) { return s.get() && SceneManager::UnloadScene(s.get()); },
                {"scene"})
      .Function("MoveNodeToScene",
                [](engine::Node& n, const SceneHandle& s) {
                  // The root of the node is moved, not the node alone: for C under B under A,
                  // passing C moves A with its whole tree. An unresolved handle makes the call do
                  // nothing.
                  if (engine::Scene* scene = s.get()) scene->MoveRoot(n.root());
                },
                {"node", "scene"})
      .StaticEvent("sceneLoaded", EventField(&Loaded,
                                             [](Function fn) {
                                               // The script function is captured by value, so it
                                               // stays available for as long as the handler exists.
                                               // The Scene pointer is turned into a handle on each
                                               // call.
                                               return [fn](engine::Scene* s, LoadSceneMode m) {
                                                 CallHandler(fn, Handle(s), m);
                                               };
                                             }))
      .StaticEvent("sceneUnloaded", EventField(&Unloaded, [](Function fn) {
                     // The event delivers a record and no Scene pointer, so the handle is built
                     // from the saved number, name and path, in that order.
                     return [fn](const engine::UnloadedScene& u) {
                       CallHandler(fn, SceneHandle{u.handle, u.name, u.path});
                     };
                   }));
}

}  // namespace script
