// The engine UI's canvas-wide classes: the canvas scaler, canvas groups, mesh effects (shadow,
// outline), the scroll rect and the event system with its raycast results; then the rest of the
// controls' surface (bind_engine_controls.cpp).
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
namespace {

using namespace engine;

// The three enums carry the class name in front, as in Engine.CanvasScaler.Unit, and are
// registered before the class whose properties take their values.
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
  // Each property has a getter and a setter, so a script can switch uiScaleMode and then set the
  // values the new mode uses.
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
  // IsRaycastLocationValid takes just the screen point from the script; the engine call's second
  // argument is always passed as null.
  b.Class<CanvasGroup>("Engine.CanvasGroup")
      .Base<Behaviour>()
      .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha)
      .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::set_interactable)
      .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::set_blocksRaycasts)
      .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::set_ignoreParentGroups)
      .Method("IsRaycastLocationValid",
              [](const CanvasGroup& g, Vector2 screenPoint) { return g.IsRaycastLocationValid(screenPoint, nullptr); },
              {"screenPoint"});
  // Has no members of its own for scripts. It is registered as the link between UIBehaviour and
  // Shadow in the chain of base classes.
  b.Class<BaseMeshEffect>("Engine.BaseMeshEffect").Base<UIBehaviour>();
  b.Class<Shadow>("Engine.Shadow")
      .Base<BaseMeshEffect>()
      .Property("effectColor", &Shadow::effectColor, &Shadow::set_effectColor)
      .Property("effectDistance", &Shadow::effectDistance, &Shadow::set_effectDistance)
      .Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::set_useGraphicAlpha);
  // Adds nothing to Shadow: effectColor, effectDistance and useGraphicAlpha come to an outline
  // through its base.
  b.Class<Outline>("Engine.Outline").Base<Shadow>();
}

void BindScrollRect(Binder& b) {
  using R = ScrollRect;
  b.Enum<R::MovementType>("Engine.ScrollRect.MovementType")
      .Value("Unrestricted", R::MovementType::Unrestricted)
      .Value("Elastic", R::MovementType::Elastic)
      .Value("Clamped", R::MovementType::Clamped);
  // The builder is kept in a variable because the FixedProperty calls after the chain go on adding
  // to the same class.
  auto c = b.Class<R>("Engine.ScrollRect");
  // The position can be set as a pair through normalizedPosition or one axis at a time through the
  // horizontal and vertical forms. Both scroll bars, the content and the viewport can be replaced
  // from scripts.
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
  // A write is accepted and dropped: after a script sets this to 2, it still reads 0.
  FixedProperty(c, "verticalScrollbarVisibility", 0);
  // The literal decides the property's type. 0.0f makes it a float, so a script may assign 3.5
  // without a type error, while the plain 0 used for visibility makes an int.
  FixedProperty(c, "horizontalScrollbarSpacing", 0.0f);
  FixedProperty(c, "verticalScrollbarSpacing", 0.0f);
}

void BindEventSystem(Binder& b) {
  // Scripts can create this event data for an event system; no properties are bound on it here.
  b.Class<AxisEventData>("Engine.AxisEventData").Constructor([](EventSystem* eventSystem) {
    return AxisEventData(eventSystem);
  });
  // currentInputModule answers with the event system the data was created for, so scripts get the
  // same object there as the one they passed in.
  b.Class<BaseEventData>("Engine.BaseEventData")
      .Constructor([](EventSystem* eventSystem) { return BaseEventData(eventSystem); })
      .Property("currentInputModule", [](const BaseEventData& e) { return e.eventSystem(); });
  // A value type that scripts can also create empty. gameObject is read through its handle on each
  // access, so the script receives the node itself and not the handle.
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
  // The two raycast properties return copies, so changing a result read from here leaves the event
  // data as it was. clickTime, eligibleForClick and useDragThreshold name the same field as getter
  // and setter, which makes them writable.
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
                  // Builds a new list on each read, so a script that edits it does not change the
                  // engine's hovered set.
                  std::vector<Node*> nodes;
                  // Entries whose handle gives no node are skipped: with three handles of which
                  // one is null, the script gets two nodes. The list can therefore be shorter than
                  // e.hovered, and positions need not match.
                  for (const auto& h : e.hovered)
                    if (Node* n = h.get()) nodes.push_back(n);
                  return nodes;
                })
      .Method("IsPointerMoving", &PointerEventData::IsPointerMoving)
      .Method("IsScrolling", &PointerEventData::IsScrolling);
  // The selection is read through currentSelectedGameObject, which has no setter, and changed with
  // SetSelectedGameObject. IsPointerOverGameObject has two overloads, so a script may ask with or
  // without a pointer id.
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
                // The engine writes its hits into a list passed by reference, whereas scripts get
                // them as the return value. The list starts empty on each call, so hits from an
                // earlier raycast do not stay in it.
                std::vector<RaycastResult> results;
                es.RaycastAll(data, results);
                return results;
              },
              {"eventData"});
}

// Members the controls had in the engine but not yet in scripts.
}  // namespace

// Registers the canvas-wide classes from the local helpers above; a further helper has an effect
// only once it is called here.
void BindEngineCanvas(Binder& b) {
  BindScaler(b);
  BindGroupsAndEffects(b);
  BindScrollRect(b);
  BindEventSystem(b);
  // Comes last, so the classes registered by the four calls above are already in the binder when
  // the control members are added.
  BindEngineControlMembers(b);
}

}  // namespace script
