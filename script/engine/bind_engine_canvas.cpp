// The engine UI's canvas-wide classes and the rest of the controls' surface: the canvas scaler,
// canvas groups, mesh effects (shadow, outline), the scroll rect, masks, toggle groups, the event
// system with its raycast results, and the members the controls lacked.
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

namespace script {
namespace {

using namespace engine;

// A member the engine does not model: it reads its documented default and ignores writes.
template <class T, class V>
auto Fixed(V value) {
  return std::make_pair([value](const T&) { return value; }, [](T&, V) {});
}
template <class T, class V>
ClassBuilder<T>& FixedProperty(ClassBuilder<T>& c, std::string_view name, V value) {
  auto [get, set] = Fixed<T, V>(value);
  return c.Property(name, get, set);
}

void BindScaler(Binder& b) {
  using S = CanvasScaler;
  b.Enum<S::ScaleMode>("Engine.CanvasScaler.ScaleMode")
      .Value("ConstantPixelSize", S::ScaleMode::ConstantPixelSize)
      .Value("ScaleWithScreenSize", S::ScaleMode::ScaleWithScreenSize)
      .Value("ConstantPhysicalSize", S::ScaleMode::ConstantPhysicalSize);
  b.Enum<S::ScreenMatchMode>("Engine.CanvasScaler.ScreenMatchMode")
      .Value("MatchWidthOrHeight", S::ScreenMatchMode::MatchWidthOrHeight)
      .Value("Expand", S::ScreenMatchMode::Expand)
      .Value("Shrink", S::ScreenMatchMode::Shrink);
  b.Enum<S::Unit>("Engine.CanvasScaler.Unit")
      .Value("Centimeters", S::Unit::Centimeters)
      .Value("Millimeters", S::Unit::Millimeters)
      .Value("Inches", S::Unit::Inches)
      .Value("Points", S::Unit::Points)
      .Value("Picas", S::Unit::Picas);
  b.Class<S>("Engine.CanvasScaler")
      .Base<UIBehaviour>()
      .Property("uiScaleMode", &S::uiScaleMode, &S::set_uiScaleMode)
      .Property("scaleFactor", &S::scaleFactor, &S::set_scaleFactor)
      .Property("referencePixelsPerUnit", &S::referencePixelsPerUnit, &S::set_referencePixelsPerUnit)
      .Property("referenceResolution", &S::referenceResolution, &S::set_referenceResolution)
      .Property("screenMatchMode", &S::screenMatchMode, &S::set_screenMatchMode)
      .Property("matchWidthOrHeight", &S::matchWidthOrHeight, &S::set_matchWidthOrHeight)
      .Property("physicalUnit", &S::physicalUnit, &S::set_physicalUnit)
      .Property("fallbackScreenDPI", &S::fallbackScreenDPI, &S::set_fallbackScreenDPI)
      .Property("defaultSpriteDPI", &S::defaultSpriteDPI, &S::set_defaultSpriteDPI)
      .Property("dynamicPixelsPerUnit", &S::dynamicPixelsPerUnit, &S::set_dynamicPixelsPerUnit);
}

void BindGroupsAndEffects(Binder& b) {
  b.Class<CanvasGroup>("Engine.CanvasGroup")
      .Base<Behaviour>()
      .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha)
      .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::set_interactable)
      .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::set_blocksRaycasts)
      .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::set_ignoreParentGroups)
      .Method("IsRaycastLocationValid",
              [](const CanvasGroup& g, Vector2 screenPoint) { return g.IsRaycastLocationValid(screenPoint, nullptr); },
              {"screenPoint"});
  b.Class<BaseMeshEffect>("Engine.BaseMeshEffect").Base<UIBehaviour>();
  b.Class<Shadow>("Engine.Shadow")
      .Base<BaseMeshEffect>()
      .Property("effectColor", &Shadow::effectColor, &Shadow::set_effectColor)
      .Property("effectDistance", &Shadow::effectDistance, &Shadow::set_effectDistance)
      .Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::set_useGraphicAlpha);
  b.Class<Outline>("Engine.Outline").Base<Shadow>();
}

void BindScrollRect(Binder& b) {
  using R = ScrollRect;
  b.Enum<R::MovementType>("Engine.ScrollRect.MovementType")
      .Value("Unrestricted", R::MovementType::Unrestricted)
      .Value("Elastic", R::MovementType::Elastic)
      .Value("Clamped", R::MovementType::Clamped);
  auto c = b.Class<R>("Engine.ScrollRect");
  c.Base<UIBehaviour>()
      .Property("content", &R::content, &R::set_content)
      .Property("viewport", &R::viewport, &R::set_viewport)
      .Property("horizontal", &R::horizontal, &R::set_horizontal)
      .Property("vertical", &R::vertical, &R::set_vertical)
      .Property("movementType", &R::movementType, &R::set_movementType)
      .Property("elasticity", &R::elasticity, &R::set_elasticity)
      .Property("inertia", &R::inertia, &R::set_inertia)
      .Property("decelerationRate", &R::decelerationRate, &R::set_decelerationRate)
      .Property("scrollSensitivity", &R::scrollSensitivity, &R::set_scrollSensitivity)
      .Property("horizontalScrollbar", &R::horizontalScrollbar, &R::set_horizontalScrollbar)
      .Property("verticalScrollbar", &R::verticalScrollbar, &R::set_verticalScrollbar)
      .Property("velocity", &R::velocity, &R::set_velocity)
      .Property("normalizedPosition", &R::normalizedPosition, &R::set_normalizedPosition)
      .Property("horizontalNormalizedPosition", &R::horizontalNormalizedPosition, &R::set_horizontalNormalizedPosition)
      .Property("verticalNormalizedPosition", &R::verticalNormalizedPosition, &R::set_verticalNormalizedPosition)
      .Method("StopMovement", &R::StopMovement)
      .Event("onValueChanged", EventSetter(&R::onValueChanged));
  // Scroll bars stay where the template put them: no auto-hiding, no spacing of their own.
  FixedProperty(c, "horizontalScrollbarVisibility", 0);
  FixedProperty(c, "verticalScrollbarVisibility", 0);
  FixedProperty(c, "horizontalScrollbarSpacing", 0.0f);
  FixedProperty(c, "verticalScrollbarSpacing", 0.0f);
}

void BindEventSystem(Binder& b) {
  b.Class<AxisEventData>("Engine.AxisEventData").Constructor([](EventSystem* eventSystem) {
    return AxisEventData(eventSystem);
  });
  b.Class<BaseEventData>("Engine.BaseEventData")
      .Constructor([](EventSystem* eventSystem) { return BaseEventData(eventSystem); })
      .Property("currentInputModule", [](const BaseEventData& e) { return e.eventSystem(); });
  b.Class<RaycastResult>("Engine.RaycastResult")
      .ValueType()
      .Constructor<>()
      .Property("gameObject", [](const RaycastResult& r) { return r.gameObject.get(); })
      .Property("distance", &RaycastResult::distance)
      .Property("index", &RaycastResult::index)
      .Property("depth", &RaycastResult::depth)
      .Property("sortingLayer", &RaycastResult::sortingLayer)
      .Property("sortingOrder", &RaycastResult::sortingOrder)
      .Property("worldPosition", &RaycastResult::worldPosition)
      .Property("screenPosition", &RaycastResult::screenPosition)
      .Property("isValid", &RaycastResult::isValid)
      .Method("Clear", &RaycastResult::Clear);
  b.Class<PointerEventData>("Engine.PointerEventData")
      .Constructor([](EventSystem* eventSystem) { return PointerEventData(eventSystem); })
      .Property("pointerCurrentRaycast", [](const PointerEventData& e) { return e.pointerCurrentRaycast; })
      .Property("pointerPressRaycast", [](const PointerEventData& e) { return e.pointerPressRaycast; })
      .Property("rawPointerPress", [](const PointerEventData& e) { return e.rawPointerPress.get(); })
      .Property("lastPress", [](const PointerEventData& e) { return e.lastPress.get(); })
      .Property("clickTime", &PointerEventData::clickTime, &PointerEventData::clickTime)
      .Property("eligibleForClick", &PointerEventData::eligibleForClick, &PointerEventData::eligibleForClick)
      .Property("useDragThreshold", &PointerEventData::useDragThreshold, &PointerEventData::useDragThreshold)
      .Property("hovered",
                [](const PointerEventData& e) {
                  std::vector<Node*> nodes;
                  for (const auto& h : e.hovered)
                    if (Node* n = h.get()) nodes.push_back(n);
                  return nodes;
                })
      .Method("IsPointerMoving", &PointerEventData::IsPointerMoving)
      .Method("IsScrolling", &PointerEventData::IsScrolling);
  b.Class<EventSystem>("Engine.EventSystem")
      .Base<UIBehaviour>()
      .StaticProperty("current", [] { return EventSystem::current(); })
      .Property("currentSelectedGameObject", &EventSystem::currentSelectedGameObject)
      .Property("firstSelectedGameObject", &EventSystem::firstSelectedGameObject,
                &EventSystem::set_firstSelectedGameObject)
      .Property("pixelDragThreshold", &EventSystem::pixelDragThreshold, &EventSystem::set_pixelDragThreshold)
      .Property("sendNavigationEvents", &EventSystem::sendNavigationEvents, &EventSystem::set_sendNavigationEvents)
      .Property("alreadySelecting", &EventSystem::alreadySelecting)
      .Method("SetSelectedGameObject", [](EventSystem& es, Node* selected) { es.SetSelectedGameObject(selected); },
              {"selected"})
      .Method("IsPointerOverGameObject", [](const EventSystem& es) { return es.IsPointerOverGameObject(); })
      .Method("IsPointerOverGameObject",
              [](const EventSystem& es, int pointerId) { return es.IsPointerOverGameObject(pointerId); }, {"pointerId"})
      .Method("RaycastAll",
              [](EventSystem& es, PointerEventData& data) {
                std::vector<RaycastResult> results;
                es.RaycastAll(data, results);
                return results;
              },
              {"eventData"});
}

// Members the controls had in the engine but not yet in scripts.
void CompleteControls(Binder& b) {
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

}  // namespace

void BindEngineCanvas(Binder& b) {
  BindScaler(b);
  BindGroupsAndEffects(b);
  BindScrollRect(b);
  BindEventSystem(b);
  CompleteControls(b);
}

}  // namespace script
