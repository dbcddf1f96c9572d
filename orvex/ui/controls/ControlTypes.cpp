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

// The field descriptions, here rather than in the headers, so that a file including a class does
// not compile them.
void SpriteCollection::Describe(engine::Descriptor<SpriteCollection>& d) {
  // Each field is registered under a text name beside its member pointer. Renaming a member
  // therefore does not change the described name unless the string is edited too.
  d.Field("idleFrames", &SpriteCollection::idleFrames)
      .Field("moveFrames", &SpriteCollection::moveFrames)
      .Field("deadFrames", &SpriteCollection::deadFrames)
      .Field("attackFrames", &SpriteCollection::attackFrames);
}

// The parameter can say plain UIFont because names after Orvex::UIFont:: are looked up inside the
// class and its namespace.
void Orvex::UIFont::Describe(engine::Descriptor<UIFont>& d) { d.Field("replacement", &UIFont::replacement); }

void UIGraphicsDarkEffect::Describe(engine::Descriptor<UIGraphicsDarkEffect>& d) {
  // Only the colour and the list of graphics are described; the current m_Dark flag is not.
  d.Field("m_DarkColor", &UIGraphicsDarkEffect::m_DarkColor).Field("m_Graphics", &UIGraphicsDarkEffect::m_Graphics);
}

void Orvex::UIIcon::Describe(engine::Descriptor<UIIcon>& d) { d.Field("m_AtlasPath", &UIIcon::m_AtlasPath); }

void Orvex::UIScroller::Describe(engine::Descriptor<UIScroller>& d) {
  // These are the scroller's settings for direction, movement, elasticity and inertia. A new
  // setting must be added to this chain to be described along with them.
  d.Field("m_Direction", &UIScroller::m_Direction)
      .Field("m_MovementType", &UIScroller::m_MovementType)
      .Field("m_Elasticity", &UIScroller::m_Elasticity)
      .Field("m_Inertia", &UIScroller::m_Inertia)
      .Field("m_DecelerationRate", &UIScroller::m_DecelerationRate)
      .Field("m_ScrollSensitivity", &UIScroller::m_ScrollSensitivity);
}

void UISliderMinValueKeeper::Describe(engine::Descriptor<UISliderMinValueKeeper>& d) {
  // Require names the Slider that Start and OnValueChanged look up on the same object. Both still
  // check for null.
  d.Require<engine::Slider>().Field("m_MinWidth", &UISliderMinValueKeeper::m_MinWidth);
}

// There are no fields to describe, only the Toggle whose change event Awake subscribes to.
void UITabButtonDepthKeeper::Describe(engine::Descriptor<UITabButtonDepthKeeper>& d) { d.Require<engine::Toggle>(); }

void Orvex::UITableViewCell::Describe(engine::Descriptor<UITableViewCell>& d) {
  // The four state fields are separate entries, so a new cell state needs its own line here.
  d.Field("identifier", &UITableViewCell::identifier)
      .Field("mode", &UITableViewCell::mode)
      .Field("m_NormalState", &UITableViewCell::m_NormalState)
      .Field("m_DimmedState", &UITableViewCell::m_DimmedState)
      .Field("m_SelectedState", &UITableViewCell::m_SelectedState)
      .Field("m_DisabledState", &UITableViewCell::m_DisabledState);
}

void Orvex::UIToggleButton::Describe(engine::Descriptor<UIToggleButton>& d) {
  // Both states are described independently, and ChangeState accepts either one being unset.
  d.Field("m_OnState", &UIToggleButton::m_OnState).Field("m_OffState", &UIToggleButton::m_OffState);
}

// Each class has one entry here, with its full namespace, since these lines stand outside Orvex. A
// new control needs its include above and its line in this list. The atlas classes are listed too,
// although their Describe functions are in Atlases.cpp.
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
