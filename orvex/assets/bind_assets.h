#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps for the script names Orvex.Assets, Orvex.GameObjectPool and
// Orvex.SceneHelper, each at its own place of the custom class list (GameObjectPool after
// Orvex.Disposable, whose members it inherits). Where the engine classes lack them, BindAssets
// also registers Engine.TextAsset and BindSceneHelper the scene handle Engine.Scene.
void BindAssets(script::Binder& b);
void BindGameObjectPool(script::Binder& b);
void BindSceneHelper(script::Binder& b);

}  // namespace Orvex
