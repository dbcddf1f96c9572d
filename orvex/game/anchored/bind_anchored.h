#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps for SceneUI and SceneUIManager.
void BindSceneUI(script::Binder& b);
void BindSceneUIManager(script::Binder& b);

}  // namespace Orvex
