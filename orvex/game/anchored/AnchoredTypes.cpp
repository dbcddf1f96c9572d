// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/game/anchored/SceneUI.h"

// The field descriptions, here rather than in the headers, so that a file including a class does
// not compile them.
void SceneUI::Describe(engine::Descriptor<SceneUI>& d) {
  d.Field("target", &SceneUI::target).Field("offset", &SceneUI::offset).Field("priority", &SceneUI::priority);
}

void SceneUIManager::Describe(engine::Descriptor<SceneUIManager>& d) { (void)d; }

ENGINE_OBJECT_DEFINE(SceneUI)
ENGINE_OBJECT_DEFINE(SceneUIManager)
