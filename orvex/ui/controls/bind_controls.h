#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps of the controls, one per row of the custom class list, each at its place:
// Orvex.UIAtlasBase, Orvex.UIAtlas, Orvex.UIVirtualAtlas, Orvex.UIImage, Orvex.UIIcon,
// Orvex.UIToggleButton, Orvex.UIFont, UIButton, UIGraphicsDarkEffect, UIRendererSprite,
// EventTriggerListener and SpriteCollection. Each class's table inherits its base's members.
void BindUIAtlasBase(script::Binder& b);
void BindUIAtlas(script::Binder& b);
void BindUIVirtualAtlas(script::Binder& b);
void BindUIImage(script::Binder& b);
void BindUIIcon(script::Binder& b);
void BindUIToggleButton(script::Binder& b);
void BindUIFont(script::Binder& b);
void BindUIButton(script::Binder& b);
void BindUIGraphicsDarkEffect(script::Binder& b);
void BindUIRendererSprite(script::Binder& b);
// Also registers the event data it hands out (Engine.BaseEventData, Engine.PointerEventData,
// Engine.AxisEventData) where the engine UI list has not.
void BindEventTriggerListener(script::Binder& b);
void BindSpriteCollection(script::Binder& b);

}  // namespace Orvex
