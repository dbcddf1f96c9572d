/*
 * Exposes the anchored UI element and its manager to scripts. Scripts set an element's target and
 * add or remove it; the sorting and placing step is not bound.
 */
#include "orvex/game/anchored/bind_anchored.h"

#include "engine/core/Node.h"
#include "orvex/game/anchored/SceneUI.h"
#include "script/Script.h"

namespace Orvex {

// A target is a transform; a node is taken as its transform and nil is an absent target.
void BindSceneUI(script::Binder& b) {
  // Both forms of Set end in the same native call and differ only in the type of the target.
  b.Class<SceneUI>("SceneUI")
      .Base<engine::Behaviour>()
      .Method("Set",
              [](SceneUI& ui, engine::Transform* target, float x, float y, float z, std::int32_t priority) {
                ui.Set(target, x, y, z, priority);
              },
              {"target", "x", "y", "z", "priority"})
      .Method("Set",
              [](SceneUI& ui, engine::Node* target, float x, float y, float z, std::int32_t priority) {
                // The null test comes first because a nil target has no transform to ask for.
                ui.Set(target ? target->transform() : nullptr, x, y, z, priority);
              },
              {"target", "x", "y", "z", "priority"});
}

void BindSceneUIManager(script::Binder& b) {
  b.Class<SceneUIManager>("SceneUIManager")
      .Base<engine::Behaviour>()
      .Method("AddUI", &SceneUIManager::AddUI, {"ui"})
      .Method("RemoveUI", &SceneUIManager::RemoveUI, {"ui"})
      .Method("Clear", &SceneUIManager::Clear);
}

}  // namespace Orvex
