#pragma once
// Script surface of the view framework, one registration step per class.
#include "script/Bind.h"

namespace Orvex {

void BindUIContext(script::Binder& b);         // Orvex.UIContext
void BindUIScriptableView(script::Binder& b);  // Orvex.UIScriptableView
void BindUIStyle(script::Binder& b);           // Orvex.UIStyle
void BindUIViewRoot(script::Binder& b);        // Orvex.UIViewRoot
void BindUIViewStack(script::Binder& b);       // Orvex.UIViewStack

}  // namespace Orvex
