#pragma once
// engine::SceneManager: loading scene files into engine::Scene objects.
//  - Scene files (".scene", the constant kSceneExtension) are JSON lists of root nodes in the
//    template format. They come from the built-in scenes (AddBuiltinScenes) and from the open
//    asset bundles; a scene is addressed by its name (file name without folder and extension) or
//    its path. Open bundles are searched first (latest opened first), so downloaded content
//    replaces what shipped.
//  - LoadScene(name, mode) is carried out at the end of the current frame (at once outside the
//    frame loop), so the scene is there by the next frame. LoadSceneAsync does the same over
//    later frames with progress; while allowSceneActivation is false it holds at 0.9.
//  - Single mode: the new scene is put in place and made active first, then every other loaded
//    scene is unloaded (their nodes destroyed, nodes marked to survive scene loads kept), each
//    raising sceneUnloaded. Putting the new one in place first means release passes that run on
//    that notification see the new scene loaded and keep what it uses.
//  - UnloadScene is synchronous: false for an unknown scene or the last loaded one.
//  - A scene that no source provides, or a damaged scene file, is logged as an error; nothing
//    is loaded or unloaded then.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

// What the unloaded notification tells: the scene object is gone by then.
struct UnloadedScene {
  int handle = 0;
  std::string name;
  std::string path;
};

class SceneManager {
 public:
  static constexpr const char* kSceneExtension = ".scene";

  static int sceneCount();
  // Null when out of range.
  static Scene* GetSceneAt(int index);
  static Scene* GetActiveScene();
  // False for a null or unloaded scene.
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(const std::string& name);
  static Scene* GetSceneByPath(const std::string& path);
  // Null once the scene has been unloaded: scripts hold handles, not pointers.
  static Scene* GetSceneByHandle(int handle);
  // A new empty scene; ArgumentException when a loaded scene already has the name.
  static Scene* CreateScene(const std::string& name);

  // Registers every scene file under `folder` (its path is the relative path); returns how many.
  static int AddBuiltinScenes(const std::string& folder);
  static void AddBuiltinScene(const std::string& file, const std::string& scenePath);
  static void ClearBuiltinScenes();
  // Drops the built-in scenes whose files lie in `folder` (as AddBuiltinScenes added them);
  // returns how many.
  static int RemoveBuiltinScenes(const std::string& folder);
  // Whether a source provides the scene (by name or path).
  static bool CanLoad(const std::string& nameOrPath);

  static void LoadScene(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
  // Never null: for a scene that cannot be found the operation is already done.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& nameOrPath,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static bool UnloadScene(const std::string& nameOrPath);
  static bool UnloadScene(Scene* scene);

  static Event<Scene*, LoadSceneMode> sceneLoaded;
  static Event<const UnloadedScene&> sceneUnloaded;
};

}  // namespace engine
