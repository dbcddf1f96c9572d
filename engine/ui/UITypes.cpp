/*
 * Connects the UI classes to the engine's run-time type system. RegisterUITypes refers to the
 * static type of the classes it lists, the Describe bodies tell a Descriptor which members to
 * expose under which names, and the macros at the end define the run-time types. Since all three
 * sit in one source file, linking the function also brings in the definitions of base classes it
 * does not list, such as Graphic and Selectable. The headers are included in full because these
 * definitions need complete classes.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/Descriptor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

void RegisterUITypes() {
  // The calls in the initializer are the point; the array itself is never read, and the cast to
  // void below keeps the compiler from warning about that. Removing an entry therefore changes no
  // result here, but drops this function's reference to that type. A new type that scenes should
  // be able to name belongs in this list as well as among the definitions at the end.
  const TypeInfo* types[] = {
      &Button::StaticType(),
      &Canvas::StaticType(),
      &CanvasRenderer::StaticType(),
      &Dropdown::StaticType(),
      &Dropdown::OptionDataRecord::StaticType(),
      &EventSystem::StaticType(),
      &EventTrigger::StaticType(),
      &Image::StaticType(),
      &InputField::StaticType(),
      &RectMask2D::StaticType(),
      &Mask::StaticType(),
      &GraphicRaycaster::StaticType(),
      &RectTransform::StaticType(),
      &Slider::StaticType(),
      &Scrollbar::StaticType(),
      &Text::StaticType(),
      &TextMesh::StaticType(),
      &RawImage::StaticType(),
      &Toggle::StaticType(),
      &ToggleGroup::StaticType(),
      &CanvasScaler::StaticType(),
      &CanvasGroup::StaticType(),
      &RectOffset::StaticType(),
      &LayoutElement::StaticType(),
      &HorizontalLayoutGroup::StaticType(),
      &VerticalLayoutGroup::StaticType(),
      &GridLayoutGroup::StaticType(),
      &ContentSizeFitter::StaticType(),
      &AspectRatioFitter::StaticType(),
      &Shadow::StaticType(),
      &Outline::StaticType(),
      &ScrollRect::StaticType(),
  };
  (void)types;
}

}  // namespace engine

// The field descriptions, here rather than in the headers, so that a file including a class does
// not compile them.
void engine::Dropdown::OptionDataRecord::Describe(Descriptor<OptionDataRecord>& d) {
  // The member pointers name OptionData, not the record being described. A pointer to a base's
  // member converts implicitly to one of a derived class, but template deduction does not apply
  // that conversion, which is why the value types are spelled out here and left to deduction in
  // the other descriptions.
  d.Record()
      .Field<std::string>("text", &Dropdown::OptionData::text)
      .Field<std::shared_ptr<Sprite>>("image", &Dropdown::OptionData::image);
}

// Lists only what this class itself declares, as Text::Describe does when it leaves out maskable.
// These definitions stand outside the namespace, so the function name needs engine::, while names
// after it are looked up in the class's scope and can stay short.
void engine::MaskableGraphic::Describe(Descriptor<MaskableGraphic>& d) {
  d.Field("maskable", &MaskableGraphic::m_Maskable);
}

// No fields of its own to list, but the body has to exist because the function is declared in the
// class. The parameter is unnamed since nothing uses it.
void engine::HorizontalLayoutGroup::Describe(Descriptor<HorizontalLayoutGroup>&) {}

void engine::VerticalLayoutGroup::Describe(Descriptor<VerticalLayoutGroup>&) {}

void engine::Mask::Describe(Descriptor<Mask>& d) { d.Field("showMaskGraphic", &Mask::m_ShowMaskGraphic); }

void engine::RectOffset::Describe(Descriptor<RectOffset>& d) {
  d.Record()
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
}

void engine::SpriteStateRecord::Describe(Descriptor<SpriteStateRecord>& d) {
  d.Field("highlightedSprite", &SpriteStateRecord::highlightedSprite)
      .Field("pressedSprite", &SpriteStateRecord::pressedSprite)
      .Field("selectedSprite", &SpriteStateRecord::selectedSprite)
      .Field("disabledSprite", &SpriteStateRecord::disabledSprite);
}

void engine::Outline::Describe(Descriptor<Outline>&) {}

void engine::TextMesh::Describe(Descriptor<TextMesh>& d) {
  // Being a static member, Describe may take the address of private fields. The strings are
  // separate from the C++ names: renaming m_FontSize leaves the described name "fontSize"
  // unchanged, while editing the string changes it for whoever looks the field up.
  d.Field("text", &TextMesh::m_Text)
      .Field("font", &TextMesh::m_Font)
      .Field("fontSize", &TextMesh::m_FontSize)
      .Field("color", &TextMesh::m_Color)
      .Field("anchor", &TextMesh::m_Anchor);
}

void engine::RawImage::Describe(Descriptor<RawImage>& d) {
  d.Field("texture", &RawImage::m_Texture).Field("uvRect", &RawImage::m_UvRect);
}

void engine::ToggleGroup::Describe(Descriptor<ToggleGroup>& d) {
  // The list of member toggles is left out on purpose of description: it holds raw pointers filled
  // through RegisterToggle while running, not a setting.
  d.Field("allowSwitchOff", &ToggleGroup::m_AllowSwitchOff);
}

// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name.
ENGINE_OBJECT_DEFINE(engine::Button)
ENGINE_OBJECT_DEFINE(engine::Canvas)
ENGINE_OBJECT_DEFINE(engine::CanvasGroup)
ENGINE_OBJECT_DEFINE(engine::CanvasRenderer)
ENGINE_OBJECT_DEFINE(engine::CanvasScaler)
ENGINE_OBJECT_DEFINE(engine::Dropdown)
ENGINE_OBJECT_DEFINE(engine::Dropdown::OptionDataRecord)
ENGINE_OBJECT_DEFINE(engine::EventSystem)
ENGINE_OBJECT_DEFINE(engine::EventTrigger)
ENGINE_OBJECT_DEFINE(engine::Graphic)
ENGINE_OBJECT_DEFINE(engine::MaskableGraphic)
ENGINE_OBJECT_DEFINE(engine::Image)
ENGINE_OBJECT_DEFINE(engine::InputField)
ENGINE_OBJECT_DEFINE(engine::ContentSizeFitter)
ENGINE_OBJECT_DEFINE(engine::AspectRatioFitter)
ENGINE_OBJECT_DEFINE(engine::LayoutElement)
ENGINE_OBJECT_DEFINE(engine::LayoutGroup)
ENGINE_OBJECT_DEFINE(engine::HorizontalOrVerticalLayoutGroup)
ENGINE_OBJECT_DEFINE(engine::HorizontalLayoutGroup)
ENGINE_OBJECT_DEFINE(engine::VerticalLayoutGroup)
ENGINE_OBJECT_DEFINE(engine::GridLayoutGroup)
ENGINE_OBJECT_DEFINE(engine::RectMask2D)
ENGINE_OBJECT_DEFINE(engine::Mask)
ENGINE_OBJECT_DEFINE(engine::BaseRaycaster)
ENGINE_OBJECT_DEFINE(engine::GraphicRaycaster)
ENGINE_OBJECT_DEFINE(engine::RectOffset)
ENGINE_OBJECT_DEFINE(engine::RectTransform)
ENGINE_OBJECT_DEFINE(engine::ScrollRect)
ENGINE_OBJECT_DEFINE(engine::SpriteStateRecord)
ENGINE_OBJECT_DEFINE(engine::Selectable)
ENGINE_OBJECT_DEFINE(engine::BaseMeshEffect)
ENGINE_OBJECT_DEFINE(engine::Shadow)
ENGINE_OBJECT_DEFINE(engine::Outline)
ENGINE_OBJECT_DEFINE(engine::Slider)
ENGINE_OBJECT_DEFINE(engine::Scrollbar)
ENGINE_OBJECT_DEFINE(engine::Text)
ENGINE_OBJECT_DEFINE(engine::TextMesh)
ENGINE_OBJECT_DEFINE(engine::RawImage)
ENGINE_OBJECT_DEFINE(engine::Toggle)
ENGINE_OBJECT_DEFINE(engine::ToggleGroup)
ENGINE_OBJECT_DEFINE(engine::UIBehaviour)
