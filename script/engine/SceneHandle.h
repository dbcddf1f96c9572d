#pragma once
// What scripts hold for a scene (Engine.Scene): its handle, looked up on every use, so a script
// that keeps it past the unload sees an invalid scene instead of freed memory. The name and path
// are kept as well, so the handle handed to sceneUnloaded still tells which scene went.
#include <string>

#include "engine/core/Scene.h"

namespace script {

struct SceneHandle {
  int handle = 0;
  std::string lastName;
  std::string lastPath;

  static SceneHandle Of(const engine::Scene* scene) {
    return scene ? SceneHandle{scene->handle(), scene->name(), scene->path()} : SceneHandle{};
  }
  // Null once the scene is unloaded.
  engine::Scene* get() const {
    if (handle == 0) return nullptr;
    if (engine::Scene* p = engine::Scene::Persistent(); p->handle() == handle) return p;
    for (engine::Scene* s : engine::Scene::Loaded())
      if (s->handle() == handle) return s;
    return nullptr;
  }
  std::string name() const {
    const engine::Scene* s = get();
    return s ? s->name() : lastName;
  }
  std::string path() const {
    const engine::Scene* s = get();
    return s ? s->path() : lastPath;
  }
};

}  // namespace script
