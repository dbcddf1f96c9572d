// The members the controls' first binding lacked: the canvas's own settings, masks, toggle groups
// and the rest of the graphic, image, text, selectable, slider, drop-down and input field
// surface. Registered as the last part of the canvas-wide step.
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "script/Convert.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/EngineEvents.h"
#include "script/engine/FixedProperty.h"

namespace script {

void BindEngineControlMembers(Binder& b) {
  using namespace engine;
  b.Class<Canvas>("Engine.Canvas")
      .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::set_scaleFactor)
      .Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit, &Canvas::set_referencePixelsPerUnit)
      .Property("sortingLayerID", &Canvas::sortingLayerID, &Canvas::set_sortingLayerID)
      .Property("isRootCanvas", &Canvas::isRootCanvas)
      .Property("rootCanvas", &Canvas::rootCanvas)
      .Property("renderOrder", &Canvas::renderOrder)
      .Function("ForceUpdateCanvases", [] { Canvas::ForceUpdateCanvases(); });
  {
    auto c = b.Class<Canvas>("Engine.Canvas");
    FixedProperty(c, "pixelPerfect", false);
  }
  b.Enum<RenderMode>("Engine.RenderMode")
      .Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
      .Value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
      .Value("WorldSpace", RenderMode::WorldSpace);
  b.Class<Graphic>("Engine.Graphic")
      .Property("canvas", &Graphic::canvas)
      .Property("depth", &Graphic::depth)
      .Method("SetAllDirty", &Graphic::SetAllDirty)
      .Method("SetLayoutDirty", &Graphic::SetLayoutDirty)
      .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
      .Method("SetMaterialDirty", &Graphic::SetMaterialDirty);
  b.Class<MaskableGraphic>("Engine.MaskableGraphic")
      .Property("maskable", &MaskableGraphic::maskable, &MaskableGraphic::set_maskable);
  b.Enum<Image::Type>("Engine.Image.Type")
      .Value("Simple", Image::Type::Simple)
      .Value("Sliced", Image::Type::Sliced)
      .Value("Tiled", Image::Type::Tiled)
      .Value("Filled", Image::Type::Filled);
  {
    auto c = b.Class<Image>("Engine.Image");
    c.Property("type", &Image::type, &Image::set_type)
        .Property("preserveAspect", &Image::preserveAspect, &Image::set_preserveAspect)
        .Property("overrideSprite", &Image::overrideSprite, &Image::set_overrideSprite)
        .Property("pixelsPerUnit", &Image::pixelsPerUnit)
        .Method("SetNativeSize", &Image::SetNativeSize);
    // Filled images draw whole.
    FixedProperty(c, "fillAmount", 1.0f);
    FixedProperty(c, "fillCenter", true);
    FixedProperty(c, "fillClockwise", true);
  }
  b.Enum<FontStyle>("Engine.FontStyle")
      .Value("Normal", FontStyle::Normal)
      .Value("Bold", FontStyle::Bold)
      .Value("Italic", FontStyle::Italic)
      .Value("BoldAndItalic", FontStyle::BoldAndItalic);
  b.Enum<HorizontalWrapMode>("Engine.HorizontalWrapMode")
      .Value("Wrap", HorizontalWrapMode::Wrap)
      .Value("Overflow", HorizontalWrapMode::Overflow);
  b.Enum<VerticalWrapMode>("Engine.VerticalWrapMode")
      .Value("Truncate", VerticalWrapMode::Truncate)
      .Value("Overflow", VerticalWrapMode::Overflow);
  {
    auto c = b.Class<Text>("Engine.Text");
    c.Property("fontSize", &Text::fontSize, &Text::set_fontSize)
        .Property("fontStyle", &Text::fontStyle, &Text::set_fontStyle)
        .Property("alignment", &Text::alignment, &Text::set_alignment)
        .Property("lineSpacing", &Text::lineSpacing, &Text::set_lineSpacing)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::set_horizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::set_verticalOverflow)
        .Property("supportRichText", &Text::supportRichText, &Text::set_supportRichText);
    // Texts keep their font size: no best fit, no geometry alignment.
    FixedProperty(c, "resizeTextForBestFit", false);
    FixedProperty(c, "alignByGeometry", false);
  }
  b.Class<Slider>("Engine.Slider")
      .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::set_wholeNumbers)
      .Property("normalizedValue", &Slider::normalizedValue, &Slider::set_normalizedValue)
      .Property("fillRect", &Slider::fillRect, &Slider::set_fillRect)
      .Property("handleRect", &Slider::handleRect, &Slider::set_handleRect)
      .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify, {"input"});
  b.Class<Scrollbar>("Engine.Scrollbar")
      .Property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::set_numberOfSteps)
      .Property("handleRect", &Scrollbar::handleRect, &Scrollbar::set_handleRect)
      .Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify, {"input"});
  b.Class<ToggleGroup>("Engine.ToggleGroup")
      .Base<UIBehaviour>()
      .Property("allowSwitchOff", &ToggleGroup::allowSwitchOff, &ToggleGroup::set_allowSwitchOff)
      .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
      .Method("ActiveToggles", &ToggleGroup::ActiveToggles);
  b.Class<Toggle>("Engine.Toggle").Property("group", &Toggle::group);
  b.Class<Selectable>("Engine.Selectable").Method("IsInteractable", &Selectable::IsInteractable);
  b.Class<Dropdown>("Engine.Dropdown")
      .Property("captionText", &Dropdown::captionText, &Dropdown::set_captionText)
      .Property("captionImage", &Dropdown::captionImage, &Dropdown::set_captionImage)
      .Property("optionCount", [](const Dropdown& d) { return static_cast<int>(d.options().size()); })
      .Method("RefreshShownValue", &Dropdown::RefreshShownValue)
      .Method("IsExpanded", &Dropdown::IsExpanded)
      .Method("Show", &Dropdown::Show)
      .Method("Hide", &Dropdown::Hide);
  using Field = InputField;
  b.Enum<Field::LineType>("Engine.InputField.LineType")
      .Value("SingleLine", Field::LineType::SingleLine)
      .Value("MultiLineSubmit", Field::LineType::MultiLineSubmit)
      .Value("MultiLineNewline", Field::LineType::MultiLineNewline);
  b.Enum<Field::ContentType>("Engine.InputField.ContentType")
      .Value("Standard", Field::ContentType::Standard)
      .Value("IntegerNumber", Field::ContentType::IntegerNumber)
      .Value("DecimalNumber", Field::ContentType::DecimalNumber)
      .Value("Alphanumeric", Field::ContentType::Alphanumeric);
  b.Class<Field>("Engine.InputField")
      .Property("characterLimit", &Field::characterLimit, &Field::set_characterLimit)
      .Property("lineType", &Field::lineType, &Field::set_lineType)
      .Property("contentType", &Field::contentType, &Field::set_contentType)
      .Property("readOnly", &Field::readOnly, &Field::set_readOnly)
      .Property("textComponent", &Field::textComponent, &Field::set_textComponent)
      .Property("placeholder", &Field::placeholder, &Field::set_placeholder)
      .Property("isFocused", &Field::isFocused)
      .Method("SetTextWithoutNotify", [](Field& f, std::string text) { f.SetTextWithoutNotify(std::move(text)); },
              {"input"})
      .Method("ActivateInputField", &Field::ActivateInputField)
      .Method("DeactivateInputField", &Field::DeactivateInputField)
      .Event("onSubmit", EventSetter(&Field::onSubmit));
  b.Class<Mask>("Engine.Mask")
      .Base<UIBehaviour>()
      .Property("showMaskGraphic", &Mask::showMaskGraphic, &Mask::set_showMaskGraphic)
      .Property("graphic", &Mask::graphic)
      .Method("MaskEnabled", &Mask::MaskEnabled);
  b.Class<RectMask2D>("Engine.RectMask2D").Base<UIBehaviour>().Property("canvasRect", &RectMask2D::canvasRect);
}

}  // namespace script
