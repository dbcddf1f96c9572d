/*
 * Owns the loaded, closed and persistent scenes in one process-wide state and tracks which loaded
 * scene is active. Create adds a scene to the loaded list; Close destroys its nodes and moves the
 * scene object to the closed list, where its address stays the same. MoveRoot hands a root node
 * from its former owner to this scene and calls PropagateLive when the move changes isLive.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

struct Scenes {
  std::vector<std::unique_ptr<Scene>> loaded;
  // Closed scenes are kept (empty) so that a held Scene* reads as unloaded instead of dangling.
  std::vector<std::unique_ptr<Scene>> closed;
  std::unique_ptr<Scene> persistent;
  Scene* active = nullptr;
  int nextHandle = 1;
};

Scenes& S() {
  // Never destroyed: objects released during exit may still reach it.
  static Scenes* s = new Scenes;
  return *s;
}

}  // namespace

Scene::Scene(std::string name, std::string path, int handle, bool persistent)
    : m_Name(std::move(name)), m_Path(std::move(path)), m_Handle(handle), m_Persistent(persistent) {}

Scene* Scene::Create(std::string name, std::string path) {
  Scenes& s = S();
  s.loaded.push_back(std::make_unique<Scene>(std::move(name), std::move(path), s.nextHandle++, false));
  Scene* scene = s.loaded.back().get();
  if (!s.active) s.active = scene;
  return scene;
}

Scene* Scene::Active() {
  Scenes& s = S();
  if (!s.active) s.active = Create("Untitled");
  return s.active;
}

// A null, persistent or closed scene is ignored, and the active one stays.
void Scene::SetActive(Scene* scene) {
  if (scene && !scene->m_Persistent && scene->m_Loaded) S().active = scene;
}

Scene* Scene::Persistent() {
  Scenes& s = S();
  if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", "", s.nextHandle++, true);
  return s.persistent.get();
}

std::vector<Scene*> Scene::Loaded() {
  std::vector<Scene*> out;
  for (auto& p : S().loaded) out.push_back(p.get());
  return out;
}

Scene* Scene::FindByName(const std::string& name) {
  for (auto& p : S().loaded)
    if (p->m_Name == name) return p.get();
  return nullptr;
}

std::vector<Node*> Scene::GetRootNodes() const {
  std::vector<Node*> out;
  for (auto& r : m_Roots) out.push_back(r.get());
  return out;
}

void Scene::Close(Scene* scene) {
  if (!scene) return;
  // Destroying a root may create or move others (OnDestroy handlers), so repeat until empty.
  for (int round = 0; round < 16 && !scene->m_Roots.empty(); ++round) {
    // Works on a copy, because destroying a node can change m_Roots during the loop. Its shared
    // pointers also keep each node alive until its turn.
    std::vector<std::shared_ptr<Node>> roots = scene->m_Roots;
    for (auto& r : roots) Object::DestroyImmediate(r.get());
  }
  // The loop is bounded in case handlers keep adding roots; references left after 16 rounds are
  // dropped here.
  scene->m_Roots.clear();
  if (scene->m_Persistent) return;
  Scenes& s = S();
  scene->m_Loaded = false;
  scene->m_Roots.shrink_to_fit();
  auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [scene](auto& p) { return p.get() == scene; });
  // A scene closed earlier is no longer in the list, so a second Close ends here.
  if (it == s.loaded.end()) return;
  s.closed.push_back(std::move(*it));
  s.loaded.erase(it);
  if (s.active == scene) s.active = s.loaded.empty() ? nullptr : s.loaded.front().get();
}

void Scene::CloseAll() {
  Scenes& s = S();
  while (!s.loaded.empty()) Close(s.loaded.back().get());
  if (s.persistent) Close(s.persistent.get());
  s.active = nullptr;
}

void Scene::MoveRoot(Node* root) {
  if (!root || root->destroyed() || root->parent() || root->m_Scene == this) return;
  if (!m_Loaded) {
    Log::Error("Cannot move node '" + root->name() + "' into the closed scene '" + m_Name + "'");
    return;
  }
  // Keeps the node alive through Detach, even if its former owner held the last other reference.
  auto keep = root->SharedFromThis<Node>();
  const bool wasLive = root->isLive();
  root->Detach();
  root->m_Scene = this;
  m_Roots.push_back(keep);
  const bool nowLive = root->isLive();
  if (nowLive != wasLive) root->PropagateLive(nowLive);
}

}  // namespace engine
