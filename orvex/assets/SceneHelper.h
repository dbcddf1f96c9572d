#pragma once
// Orvex::SceneHelper: creating, loading, activating and unloading engine scenes for scripts.
// Before a scene loads, the bundle holding it is opened through the asset manager, so the engine
// finds the scene by name whether it ships with the application or comes from a downloaded
// bundle. Every load ends one frame or more later, never within the call: the loaded scene is
// made active and then the completion callback runs. A scene is addressed by its path (as the
// asset index lists it, with or without the scene file extension) or its name (the path's file
// name without folder and extension). Stateless apart from the routines in flight, which run on
// the framework's persistent behaviour. Main thread only.
#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Scene.h"
#include "orvex/scheduler/Action.h"

namespace Orvex {

class SceneHelper {
 public:
  SceneHelper() = delete;

  static engine::Scene* GetActiveScene();
  static engine::Scene* CreateScene(const std::string& sceneName);

  // Synchronous load (unless the scene is loaded already), activation one frame later.
  static void LoadScene(const std::string& scenePath, const Action& onComplete);
  static void LoadScene(const std::string& scenePath, bool additive, const Action& onComplete);
  // Asynchronous load (unless the scene is loaded already), activation a frame after it finished.
  static void LoadSceneAsync(const std::string& scenePath, const Action& onComplete);
  static void LoadSceneAsync(const std::string& scenePath, bool additive, const Action& onComplete);

  // True when the engine unloaded it; when that was the active scene, the scene loaded last of
  // those left becomes active.
  static bool UnloadScene(const std::string& sceneName);
  // Whether a loaded scene has this name or this path (exact comparison).
  static bool IsSceneLoaded(const std::string& sceneName);

 private:
  static void CheckSceneOrLoadAsset(const std::string& scenePath, const std::string& sceneName);
  static engine::Routine SetActiveScene(std::string sceneName, Action onComplete);
  static engine::Routine LoadSceneAsync(std::string sceneName, engine::LoadSceneMode mode, Action onComplete);
  static std::string SceneName(const std::string& scenePath);
};

}  // namespace Orvex
