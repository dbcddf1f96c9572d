/*
 * Loads scenes in a fixed order: reduce the path to a name, open the bundle, start the engine
 * load, then let a routine activate the scene and call back. A scene that is already loaded skips
 * to that last routine, so its callback still runs. Unloading is immediate and picks a new active
 * scene itself.
 */
#include "orvex/assets/SceneHelper.h"

#include <memory>

#include "engine/base/Files.h"
#include "orvex/assets/Assets.h"
#include "orvex/shell/OrvexHelper.h"

namespace Orvex {

engine::Scene* SceneHelper::GetActiveScene() { return engine::SceneManager::GetActiveScene(); }

engine::Scene* SceneHelper::CreateScene(const std::string& sceneName) {
  return engine::SceneManager::CreateScene(sceneName);
}

// "Levels/Battle" and "Arena/Battle" both give "Battle", so while one is loaded a request for the
// other counts as loaded already.
std::string SceneHelper::SceneName(const std::string& scenePath) {
  return engine::Path::GetFileNameWithoutExtension(scenePath);
}

bool SceneHelper::IsSceneLoaded(const std::string& sceneName) {
  for (int i = engine::SceneManager::sceneCount() - 1; i >= 0; --i) {
    engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
    if (scene && (scene->name() == sceneName || scene->path() == sceneName)) return true;
  }
  return false;
}

void SceneHelper::CheckSceneOrLoadAsset(const std::string& scenePath, const std::string&) {
  const std::string extension = engine::SceneManager::kSceneExtension;
  // Both spellings of a path reach the asset manager in one form; the suffix test is
  // case-sensitive.
  Assets::LoadScene(scenePath.ends_with(extension) ? scenePath : scenePath + extension);
}

void SceneHelper::LoadScene(const std::string& scenePath, const Action& onComplete) {
  LoadScene(scenePath, false, onComplete);
}

void SceneHelper::LoadScene(const std::string& scenePath, bool additive, const Action& onComplete) {
  const std::string sceneName = SceneName(scenePath);
  if (!IsSceneLoaded(sceneName)) {
    CheckSceneOrLoadAsset(scenePath, sceneName);
    engine::SceneManager::LoadScene(sceneName,
                                    additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
  }
  OrvexHelper::StartCoroutine(std::make_unique<engine::Routine>(SetActiveScene(sceneName, onComplete)));
}

void SceneHelper::LoadSceneAsync(const std::string& scenePath, const Action& onComplete) {
  LoadSceneAsync(scenePath, false, onComplete);
}

void SceneHelper::LoadSceneAsync(const std::string& scenePath, bool additive, const Action& onComplete) {
  const std::string sceneName = SceneName(scenePath);
  if (IsSceneLoaded(sceneName)) {
    OrvexHelper::StartCoroutine(std::make_unique<engine::Routine>(SetActiveScene(sceneName, onComplete)));
    return;
  }
  // Opening the bundle happens within the call, so an exception from it reaches the caller, not
  // the routine.
  CheckSceneOrLoadAsset(scenePath, sceneName);
  const auto mode = additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single;
  OrvexHelper::StartCoroutine(std::make_unique<engine::Routine>(LoadSceneAsync(sceneName, mode, onComplete)));
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references would dangle after the first suspension.
engine::Routine SceneHelper::LoadSceneAsync(std::string sceneName, engine::LoadSceneMode mode, Action onComplete) {
  std::shared_ptr<engine::AsyncOperation> operation = engine::SceneManager::LoadSceneAsync(sceneName, mode);
  co_yield engine::Yield::Until(operation);
  co_yield SetActiveScene(sceneName, onComplete);
}

engine::Routine SceneHelper::SetActiveScene(std::string sceneName, Action onComplete) {
  co_yield engine::Yield::NextFrame();
  // The lookup waits until after the frame has passed, so it sees the scenes loaded at that
  // moment.
  engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(sceneName));
  if (onComplete) onComplete();
}

bool SceneHelper::UnloadScene(const std::string& sceneName) {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  // Recorded before unloading, because afterwards the active scene can no longer tell whether it
  // was this one.
  const bool wasActive = active && active->name() == sceneName;
  const bool unloaded = engine::SceneManager::UnloadScene(sceneName);
  if (wasActive && unloaded) {
    // The count is read after the unload: with three scenes loaded it is now 2, and index 1
    // becomes active. At 0 there is nothing to activate.
    if (const int count = engine::SceneManager::sceneCount(); count > 0)
      engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneAt(count - 1));
    return true;
  }
  return unloaded;
}

}  // namespace Orvex
