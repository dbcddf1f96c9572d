// The engine UI classes and the UI-rectangle extension functions; built with the engine UI.
#include <array>

#include "engine/assets/Font.h"
#include "engine/assets/Sprite.h"
#include "engine/math/Rect.h"
#include "engine/media/Renderer.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "script/Convert.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/EngineEvents.h"

namespace script {
namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using Property = BindExtension::RectTransformExtension::Property;

void BindRects(Binder& b) {
  b.Class<RectTransform>("Engine.RectTransform")
      .Base<engine::Transform>()
      .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::set_pivot)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta)
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition)
      .Property("anchoredPosition3D", &RectTransform::anchoredPosition3D, &RectTransform::set_anchoredPosition3D)
      .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::set_offsetMin)
      .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::set_offsetMax)
      .Property("rect", &RectTransform::rect)
      .Method("GetWorldCorners",
              [](const RectTransform& r) {
                std::array<Vector3, 4> c;
                r.GetWorldCorners(c);
                return std::vector<Vector3>(c.begin(), c.end());
              })
      .Method("SetSizeWithCurrentAnchors",
              [](RectTransform& r, int axis, float size) {
                r.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
              })
      .Method("SetInsetAndSizeFromParentEdge", [](RectTransform& r, int edge, float inset, float size) {
        r.SetInsetAndSizeFromParentEdge(static_cast<RectTransform::Edge>(edge), inset, size);
      });
}

void BindSprites(Binder& b) {
  using namespace engine;
  b.Class<Sprite>("Engine.Sprite")
      .Base<Object>()
      .Property("rect", &Sprite::rect)
      .Property("pixelsPerUnit", &Sprite::pixelsPerUnit)
      .Property("pivot", &Sprite::pivot)
      .Property("texture", [](const Sprite& sp) { return sp.texture(); })
      .Property("border", &Sprite::border)
      .Function("Create",
                [](std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, std::optional<float> pixelsPerUnit) {
                  return Sprite::Create(std::move(texture), rect, pivot, pixelsPerUnit.value_or(100.0f));
                },
                {"texture", "rect", "pivot", "pixelsPerUnit"});
  b.Class<Font>("Engine.Font").Base<Object>();
  b.Class<Image>("Engine.Image").Property("sprite", &Image::sprite, &Image::set_sprite);
  b.Class<SpriteRenderer>("Engine.SpriteRenderer")
      .Base<Renderer>()
      .Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::set_sprite)
      .Property("color", &SpriteRenderer::color, &SpriteRenderer::set_color)
      .Property("flipX", &SpriteRenderer::flipX, &SpriteRenderer::set_flipX)
      .Property("flipY", &SpriteRenderer::flipY, &SpriteRenderer::set_flipY);
  b.Class<EventTrigger>("Engine.EventTrigger").Base<UIBehaviour>();
}

RectTransform& Receiver(lua_State* L) { return *detail::CheckObject<RectTransform>(L, 1, false); }
float Number(lua_State* L, int idx) { return Traits<float>::Check(L, idx); }

// Getters and setters share one body per direction; the upvalue says which property it serves.
template <bool Getter>
int Entry(lua_State* L) {
  return detail::Boundary(
      L,
      [](lua_State* S, const void*) {
        auto property = static_cast<Property>(lua_tointeger(S, lua_upvalueindex(1)));
        return Getter ? BindExtension::RectTransformExtension::Get(S, property)
                      : BindExtension::RectTransformExtension::Set(S, property);
      },
      nullptr);
}

}  // namespace

int BindExtension::RectTransformExtension::Get(lua_State* L, Property property) {
  RectTransform& r = Receiver(L);
  switch (property) {
    case Property::AnchoredPosition: {
      const Vector2 v = r.anchoredPosition();
      lua_pushnumber(L, v.x);
      lua_pushnumber(L, v.y);
      return 2;
    }
    case Property::AnchoredPosition3D: {
      const Vector3 v = r.anchoredPosition3D();
      lua_pushnumber(L, v.x);
      lua_pushnumber(L, v.y);
      lua_pushnumber(L, v.z);
      return 3;
    }
    case Property::SizeDelta: {
      const Vector2 v = r.sizeDelta();
      lua_pushnumber(L, v.x);
      lua_pushnumber(L, v.y);
      return 2;
    }
  }
  return 0;
}

int BindExtension::RectTransformExtension::Set(lua_State* L, Property property) {
  RectTransform& r = Receiver(L);
  // Every number is read before anything changes.
  switch (property) {
    case Property::AnchoredPosition: {
      const Vector2 v(Number(L, 2), Number(L, 3));
      r.set_anchoredPosition(v);
      break;
    }
    case Property::AnchoredPosition3D: {
      const Vector3 v(Number(L, 2), Number(L, 3), Number(L, 4));
      r.set_anchoredPosition3D(v);
      break;
    }
    case Property::SizeDelta: {
      const Vector2 v(Number(L, 2), Number(L, 3));
      r.set_sizeDelta(v);
      break;
    }
  }
  return 0;
}

void BindExtension::RectTransformExtension::Register(Binder& b) {
  static const struct {
    const char* get;
    const char* set;
    Property property;
  } kFunctions[] = {
      {"GetAnchoredPosition", "SetAnchoredPosition", Property::AnchoredPosition},
      {"GetAnchoredPosition3D", "SetAnchoredPosition3D", Property::AnchoredPosition3D},
      {"GetSizeDelta", "SetSizeDelta", Property::SizeDelta},
  };
  for (const auto& f : kFunctions) {
    b.AddClosure("Engine.RectTransform", f.get, &Entry<true>, static_cast<lua_Integer>(f.property));
    b.AddClosure("Engine.RectTransform", f.set, &Entry<false>, static_cast<lua_Integer>(f.property));
  }
}

void RegisterRectTransformExtension(Binder& b) { BindExtension::RectTransformExtension::Register(b); }

// The data of pointer and navigation events, as handlers and the table view's members take it.
void BindEventData(Binder& b) {
  using engine::AxisEventData;
  using engine::BaseEventData;
  using engine::PointerEventData;
  b.Class<BaseEventData>("Engine.BaseEventData")
      .Property("used", &BaseEventData::used)
      .Property("selectedObject", [](BaseEventData& e) { return e.selectedObject(); })
      .Method("Use", &BaseEventData::Use)
      .Method("Reset", &BaseEventData::Reset);
  b.Enum<PointerEventData::InputButton>("Engine.PointerEventData.InputButton")
      .Value("Left", PointerEventData::InputButton::Left)
      .Value("Right", PointerEventData::InputButton::Right)
      .Value("Middle", PointerEventData::InputButton::Middle);
  b.Class<PointerEventData>("Engine.PointerEventData")
      .Base<BaseEventData>()
      .Property(
          "button", [](PointerEventData& e) { return static_cast<int>(e.button); },
          [](PointerEventData& e, int v) { e.button = static_cast<PointerEventData::InputButton>(v); })
      .Property("position", &PointerEventData::position, &PointerEventData::position)
      .Property("pressPosition", &PointerEventData::pressPosition, &PointerEventData::pressPosition)
      .Property("delta", &PointerEventData::delta, &PointerEventData::delta)
      .Property("scrollDelta", &PointerEventData::scrollDelta, &PointerEventData::scrollDelta)
      .Property("clickCount", &PointerEventData::clickCount, &PointerEventData::clickCount)
      .Property("dragging", &PointerEventData::dragging, &PointerEventData::dragging)
      .Property("pointerId", &PointerEventData::pointerId, &PointerEventData::pointerId)
      .Property("pointerPress", [](PointerEventData& e) { return e.pointerPress.get(); })
      .Property("pointerDrag", [](PointerEventData& e) { return e.pointerDrag.get(); })
      .Property("pointerEnter", [](PointerEventData& e) { return e.pointerEnter.get(); });
  b.Enum<engine::MoveDirection>("Engine.MoveDirection")
      .Value("Left", engine::MoveDirection::Left)
      .Value("Up", engine::MoveDirection::Up)
      .Value("Right", engine::MoveDirection::Right)
      .Value("Down", engine::MoveDirection::Down)
      .Value("None", engine::MoveDirection::None);
  b.Class<AxisEventData>("Engine.AxisEventData")
      .Base<BaseEventData>()
      .Property(
          "moveDir", [](AxisEventData& e) { return static_cast<int>(e.moveDir); },
          [](AxisEventData& e, int v) { e.moveDir = static_cast<engine::MoveDirection>(v); })
      .Property("moveVector", &AxisEventData::moveVector, &AxisEventData::moveVector);
}

LuaServer::List EngineUIClasses() {
  return {"engine UI classes",
          {&BindRects, &BindEngineControls, &BindSprites, &BindEventData, &BindEngineLayout, &BindEngineCanvas}};
}

}  // namespace script
