#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps of the controls, one per row of the custom class list, each at its place:
// Orvex.UIAtlasBase, Orvex.UIAtlas, Orvex.UIVirtualAtlas, Orvex.UIImage, Orvex.UIIcon,
// Orvex.UIRect, Orvex.UIToggleButton, Orvex.UIFont, UIButton, UIGraphicsDarkEffect, UIRendererSprite,
// EventTriggerListener and SpriteCollection. Each class's table inherits its base's members.
void BindUIAtlasBase(script::Binder& b);
void BindUIAtlas(script::Binder& b);
void BindUIVirtualAtlas(script::Binder& b);
void BindUIImage(script::Binder& b);
void BindUIIcon(script::Binder& b);
void BindUIRect(script::Binder& b);  // Orvex.UIRect
void BindUIToggleButton(script::Binder& b);
void BindUIFont(script::Binder& b);
void BindUIButton(script::Binder& b);
void BindUIGraphicsDarkEffect(script::Binder& b);
void BindUIRendererSprite(script::Binder& b);
// Its handlers take the event data classes of the engine UI list.
void BindEventTriggerListener(script::Binder& b);
void BindSpriteCollection(script::Binder& b);

// Registration steps for the script names Orvex.UIScroller, Orvex.UITableView,
// Orvex.UITableViewCellTrigger and Orvex.UITableViewCell, in that order of the custom class list.
void BindUIScroller(script::Binder& b);
void BindUITableView(script::Binder& b);
void BindUITableViewCellTrigger(script::Binder& b);
void BindUITableViewCell(script::Binder& b);

}  // namespace Orvex
