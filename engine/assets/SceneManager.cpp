/*
 * Loads, activates and unloads scenes, taking their data from open asset bundles or from a
 * registered list of files on disk. A load runs in two steps: Read finds and parses the file into
 * detached roots, then Integrate creates the scene, moves the roots in and raises the events. Both
 * ways of loading postpone these steps to the end of a frame. The list of live scenes belongs to
 * Scene; the state kept here is the registered list and the two events.
 */
#include "engine/assets/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/FrameTasks.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/ZipArchive.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

Event<Scene*, LoadSceneMode> SceneManager::sceneLoaded;
Event<const UnloadedScene&> SceneManager::sceneUnloaded;

namespace {

struct Builtin {
  std::string file;  // on disk
  std::string path;  // as the scene reports it
};

std::vector<Builtin>& Builtins() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* list = new std::vector<Builtin>();
  return *list;
}

// Accepts the full path or the bare file name without extension, so a scene in "Levels/Intro" plus
// its extension is also found as "Intro".
bool Matches(const std::string& path, const std::string& nameOrPath) {
  return path == nameOrPath || Path::GetFileNameWithoutExtension(path) == nameOrPath;
}

// A scene file found in a source, read and parsed into detached roots.
struct ReadScene {
  std::string name;
  std::string path;
  std::vector<std::shared_ptr<Node>> roots;
};

// Exactly one of bundle and builtin is set. builtin points into the registered list, so a Source
// has to be used before that list changes.
struct Source {
  AssetBundle* bundle = nullptr;
  const Builtin* builtin = nullptr;
  std::string path;
};

std::optional<Source> Find(const std::string& nameOrPath) {
  auto bundles = AssetBundle::GetAllLoadedAssetBundles();
  // Walks the bundles backwards, so the one opened last wins when several hold a matching scene.
  // Registered files come after all bundles, and among them the earliest entry wins.
  for (auto it = bundles.rbegin(); it != bundles.rend(); ++it)
    for (auto& p : (*it)->GetAllScenePaths())
      if (Matches(p, nameOrPath)) return Source{*it, nullptr, p};
  for (auto& b : Builtins())
    if (Matches(b.path, nameOrPath)) return Source{nullptr, &b, b.path};
  return std::nullopt;
}

// Reads and parses the scene now, so that a damaged file changes nothing.
std::optional<ReadScene> Read(const std::string& nameOrPath) {
  auto src = Find(nameOrPath);
  if (!src) {
    Log::Error("Scene '" + nameOrPath +
               "' couldn't be loaded: it is neither a built-in scene nor in an open asset bundle");
    return std::nullopt;
  }
  try {
    std::vector<std::uint8_t> bytes;
    // References inside a scene are resolved where the scene came from: the built-in resources by
    // default, replaced below by the bundle's own resolver.
    AssetResolver* resolver = &Resources::resolver();
    std::string label = src->path;
    if (src->bundle) {
      auto data = src->bundle->archive()->Read(src->path);
      // Caught at the end of this function like a parse error, so each failure to read ends as a
      // log entry and an empty result.
      if (!data) throw IOException(src->bundle->filePath() + ": scene entry '" + src->path + "' is missing");
      bytes = std::move(*data);
      resolver = src->bundle->resolver();
      label = src->bundle->filePath() + ": " + src->path;
    } else {
      bytes = Files::ReadAllBytes(src->builtin->file);
    }
    ReadScene scene;
    scene.path = src->path;
    scene.name = Path::GetFileNameWithoutExtension(src->path);
    scene.roots = TemplateReader::ReadScene(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                            label, resolver);
    return scene;
  } catch (const std::exception& e) {
    Log::Error(std::string("Scene '") + nameOrPath + "' couldn't be loaded: " + e.what());
    return std::nullopt;
  }
}

void Unload(Scene* scene) {
  // Name, path and handle are copied before Close, so listeners get the details without needing
  // the closed scene.
  UnloadedScene info{scene->handle(), scene->name(), scene->path()};
  Scene::Close(scene);
  SceneManager::sceneUnloaded.Invoke(info);
}

void Integrate(ReadScene&& read, LoadSceneMode mode) {
  // Taken before Create, so the new scene is not in the list of those to unload. Additive loads
  // leave it empty.
  std::vector<Scene*> old = mode == LoadSceneMode::Single ? Scene::Loaded() : std::vector<Scene*>{};
  Scene* scene = Scene::Create(read.name, read.path);
  for (auto& root : read.roots) scene->MoveRoot(root.get());
  // The new scene becomes active and sceneLoaded is raised while the old scenes are still open;
  // they are unloaded last, so there is no moment without a scene.
  if (mode == LoadSceneMode::Single) Scene::SetActive(scene);
  SceneManager::sceneLoaded.Invoke(scene, mode);
  for (Scene* s : old) Unload(s);
}

}  // namespace

int SceneManager::sceneCount() { return static_cast<int>(Scene::Loaded().size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto loaded = Scene::Loaded();
  return index >= 0 && index < static_cast<int>(loaded.size()) ? loaded[static_cast<size_t>(index)] : nullptr;
}

Scene* SceneManager::GetActiveScene() { return Scene::Active(); }

// Refuses null, unloaded and persistent scenes by returning false, leaving the active scene as it
// was.
bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded() || scene->isPersistent()) return false;
  Scene::SetActive(scene);
  return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (Scene* s : Scene::Loaded())
    if (s->name() == name) return s;
  return nullptr;
}

Scene* SceneManager::GetSceneByPath(const std::string& path) {
  for (Scene* s : Scene::Loaded())
    if (s->path() == path) return s;
  return nullptr;
}

Scene* SceneManager::GetSceneByHandle(int handle) {
  for (Scene* s : Scene::Loaded())
    if (s->handle() == handle) return s;
  return nullptr;
}

Scene* SceneManager::CreateScene(const std::string& name) {
  if (GetSceneByName(name)) throw ArgumentException("A scene named '" + name + "' is already loaded", "sceneName");
  return Scene::Create(name);
}

int SceneManager::AddBuiltinScenes(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<Builtin> found;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != kSceneExtension) continue;
    found.push_back({it->path().string(), fs::relative(it->path(), folder, ec).generic_string()});
  }
  // Directory order is unspecified and Find takes the first match, so sorting makes the winner
  // among equal names the same on each run.
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.path < b.path; });
  // Entries are appended without a check for duplicates: adding a folder twice lists its scenes
  // twice, and Find keeps using the earlier ones.
  for (auto& b : found) Builtins().push_back(b);
  return static_cast<int>(found.size());
}

void SceneManager::AddBuiltinScene(const std::string& file, const std::string& scenePath) {
  Builtins().push_back({file, scenePath});
}

void SceneManager::ClearBuiltinScenes() { Builtins().clear(); }

int SceneManager::RemoveBuiltinScenes(const std::string& folder) {
  std::string prefix = folder;
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  // The closing slash limits the match to whole folder names: "data/a" removes "data/a/x" but not
  // "data/ab/x". Paths are compared as text, so the folder must be spelled as it was when added.
  prefix += '/';
  auto& list = Builtins();
  const auto before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&prefix](const Builtin& b) { return b.file.compare(0, prefix.size(), prefix) == 0; }),
             list.end());
  return static_cast<int>(before - list.size());
}

bool SceneManager::CanLoad(const std::string& nameOrPath) { return Find(nameOrPath).has_value(); }

// The name is looked up at the end of the frame, not now, so what counts is which bundles and
// files are registered then. A failed read is logged and the current scenes stay.
void SceneManager::LoadScene(const std::string& nameOrPath, LoadSceneMode mode) {
  FrameTasks::AtEndOfFrame([nameOrPath, mode] {
    if (auto read = Read(nameOrPath)) Integrate(std::move(*read), mode);
  });
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& nameOrPath, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  // An unknown scene gives an operation that is already complete, so a caller waiting on it does
  // not hang. Completion therefore does not prove that a scene was loaded.
  if (!CanLoad(nameOrPath)) {
    Log::Error("Scene '" + nameOrPath +
               "' couldn't be loaded: it is neither a built-in scene nor in an open asset bundle");
    op->Complete();
    return op;
  }
  // Frame 1 reads the file; each later frame activates it once activation is allowed.
  auto state = std::make_shared<std::optional<ReadScene>>();
  // A separate flag is needed because the optional is empty both before the read and after a
  // failed one. Both are shared pointers so that their values persist from one run of the task to
  // the next.
  auto read = std::make_shared<bool>(false);
  FrameTasks::EveryEndOfFrame([op, state, read, nameOrPath, mode] {
    if (!*read) {
      *read = true;
      *state = Read(nameOrPath);
      if (!*state) {
        op->Complete();
        return true;
      }
      // Progress rests at 0.9 while the parsed scene waits for activation.
      op->set_progress(0.9f);
    }
    // Returning false keeps the task for the next frame. If activation is already allowed, the run
    // that read the file goes straight on to integrate it.
    if (!op->allowSceneActivation()) return false;
    Integrate(std::move(**state), mode);
    op->Complete();
    return true;
  });
  return op;
}

bool SceneManager::UnloadScene(const std::string& nameOrPath) {
  Scene* found = nullptr;
  // There is no early exit, so the last loaded match is unloaded, whereas GetSceneByName returns
  // the first. Without a match, the null pointer makes the overload below return false.
  for (Scene* s : Scene::Loaded())
    if (s->name() == nameOrPath || s->path() == nameOrPath) found = s;
  return UnloadScene(found);
}

bool SceneManager::UnloadScene(Scene* scene) {
  if (!scene || !scene->isLoaded() || scene->isPersistent()) return false;
  if (sceneCount() <= 1) return false;  // there is always one scene
  Unload(scene);
  return true;
}

}  // namespace engine
