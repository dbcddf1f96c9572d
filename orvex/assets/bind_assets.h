#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps for the script names Orvex.Assets, Orvex.GameObjectPool and
// Orvex.SceneHelper, each at its own place of the custom class list (GameObjectPool after
// Orvex.Disposable, whose members it inherits). BindSceneHelper also registers the scene handle
// Engine.Scene when the engine classes did not.
void BindAssets(script::Binder& b);
void BindGameObjectPool(script::Binder& b);
void BindSceneHelper(script::Binder& b);

} // namespace Orvex
