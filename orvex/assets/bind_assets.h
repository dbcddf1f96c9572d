#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps for the script names Orvex.Assets, Orvex.GameObjectPool and
// Orvex.SceneHelper, each at its own place of the custom class list (GameObjectPool after
// Orvex.Disposable, whose members it inherits). Where the engine classes lack it, BindAssets
// also registers Engine.TextAsset; scenes are the engine list's Engine.Scene handles.
void BindAssets(script::Binder& b);
void BindGameObjectPool(script::Binder& b);
void BindSceneHelper(script::Binder& b);

}  // namespace Orvex
