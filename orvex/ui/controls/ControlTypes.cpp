// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/ui/controls/EventTriggerListener.h"
#include "orvex/ui/controls/UIAtlas.h"
#include "orvex/ui/controls/UIAtlasBase.h"
#include "orvex/ui/controls/UIButton.h"
#include "orvex/ui/controls/UIFont.h"
#include "orvex/ui/controls/UIGraphicsDarkEffect.h"
#include "orvex/ui/controls/UIImage.h"
#include "orvex/ui/controls/UIRect.h"
#include "orvex/ui/controls/UIRendererSprite.h"
#include "orvex/ui/controls/UIScroller.h"
#include "orvex/ui/controls/UISliderMinValueKeeper.h"
#include "orvex/ui/controls/UITabButtonDepthKeeper.h"
#include "orvex/ui/controls/UITableView.h"
#include "orvex/ui/controls/UITableViewCell.h"
#include "orvex/ui/controls/UIToggleButton.h"
#include "orvex/ui/controls/UIVirtualAtlas.h"

ENGINE_OBJECT_DEFINE(EventTriggerListener)
ENGINE_OBJECT_DEFINE(Orvex::UIAtlas)
ENGINE_OBJECT_DEFINE(SpriteCollection)
ENGINE_OBJECT_DEFINE(Orvex::UIAtlasBase)
ENGINE_OBJECT_DEFINE(UIButton)
ENGINE_OBJECT_DEFINE(Orvex::UIFont)
ENGINE_OBJECT_DEFINE(UIGraphicsDarkEffect)
ENGINE_OBJECT_DEFINE(Orvex::UIImage)
ENGINE_OBJECT_DEFINE(Orvex::UIIcon)
ENGINE_OBJECT_DEFINE(Orvex::UIRect)
ENGINE_OBJECT_DEFINE(UIRendererSprite)
ENGINE_OBJECT_DEFINE(Orvex::UIScroller)
ENGINE_OBJECT_DEFINE(UISliderMinValueKeeper)
ENGINE_OBJECT_DEFINE(UITabButtonDepthKeeper)
ENGINE_OBJECT_DEFINE(Orvex::UITableView)
ENGINE_OBJECT_DEFINE(Orvex::UITableViewCellTrigger)
ENGINE_OBJECT_DEFINE(Orvex::UITableViewCell)
ENGINE_OBJECT_DEFINE(Orvex::UIToggleButton)
ENGINE_OBJECT_DEFINE(Orvex::UIVirtualAtlas)
