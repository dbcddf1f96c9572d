#pragma once
// Registration steps of the engine core list for the vector and rendering classes:
// Engine.Vector4 (a plain value type), and Engine.Mesh, Engine.Material, Engine.Renderer,
// Engine.MeshRenderer, Engine.MeshFilter with GetComponents(type) on nodes and components.
#include "script/Bind.h"

namespace script {

void BindVector4(Binder& b);
// Present when the engine's media classes are built (with the engine UI).
void BindRender(Binder& b);

}  // namespace script
