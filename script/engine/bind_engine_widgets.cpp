// The engine UI's controls for scripts, the second step of the engine UI list: the canvas,
// raycasters, graphics, images, texts, selectables, buttons, toggles, sliders, scroll bars,
// drop-downs and input fields. Their remaining members come with the canvas step
// (bind_engine_controls.cpp).
#include "engine/assets/Font.h"
#include "engine/media/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBehaviour.h"
#include "script/Convert.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/EngineEvents.h"

namespace script {

void BindEngineControls(Binder& b) {
  using namespace engine;
  b.Class<UIBehaviour>("Engine.UIBehaviour").Base<Behaviour>();
  b.Class<Canvas>("Engine.Canvas")
      .Base<UIBehaviour>()
      .Property("renderMode", &Canvas::renderMode, &Canvas::set_renderMode)
      .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::set_sortingOrder)
      .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::set_overrideSorting);
  b.Class<BaseRaycaster>("Engine.BaseRaycaster").Base<UIBehaviour>();
  b.Class<GraphicRaycaster>("Engine.GraphicRaycaster").Base<BaseRaycaster>();
  b.Class<Graphic>("Engine.Graphic")
      .Base<UIBehaviour>()
      .Property("color", &Graphic::color, &Graphic::set_color)
      .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::set_raycastTarget);
  b.Class<MaskableGraphic>("Engine.MaskableGraphic").Base<Graphic>();
  b.Class<Image>("Engine.Image").Base<MaskableGraphic>();
  b.Class<Text>("Engine.Text")
      .Base<MaskableGraphic>()
      .Property(
          "text", [](const Text& t) { return t.text(); }, [](Text& t, std::string v) { t.set_text(std::move(v)); })
      .Property(
          "font", [](const Text& t) { return t.font(); },
          [](Text& t, std::shared_ptr<Font> f) { t.set_font(std::move(f)); })
      .Property("preferredWidth", [](const Text& t) { return t.preferredWidth(); })
      .Property("preferredHeight", [](const Text& t) { return t.preferredHeight(); });
  b.Class<TextMesh>("Engine.TextMesh")
      .Base<Component>()
      .Property(
          "text", [](const TextMesh& t) { return t.text(); },
          [](TextMesh& t, std::string v) { t.set_text(std::move(v)); })
      .Property(
          "font", [](const TextMesh& t) { return t.font(); },
          [](TextMesh& t, std::shared_ptr<Font> f) { t.set_font(std::move(f)); })
      .Property("fontSize", &TextMesh::fontSize, &TextMesh::set_fontSize)
      .Property("color", &TextMesh::color, &TextMesh::set_color)
      .Property("anchor", &TextMesh::anchor, &TextMesh::set_anchor);
  // A value record: reading spriteState gives a copy, and a changed copy takes effect when it is
  // written back, as for the other value types.
  b.Class<SpriteState>("Engine.SpriteState")
      .ValueType()
      .Constructor<>()
      .Property("highlightedSprite", &SpriteState::highlightedSprite, &SpriteState::highlightedSprite)
      .Property("pressedSprite", &SpriteState::pressedSprite, &SpriteState::pressedSprite)
      .Property("selectedSprite", &SpriteState::selectedSprite, &SpriteState::selectedSprite)
      .Property("disabledSprite", &SpriteState::disabledSprite, &SpriteState::disabledSprite);
  b.Class<Selectable>("Engine.Selectable")
      .Base<UIBehaviour>()
      .Property("interactable", &Selectable::interactable, &Selectable::set_interactable)
      .Property(
          "spriteState", [](const Selectable& s) { return s.spriteState(); },
          [](Selectable& s, const SpriteState& v) { s.set_spriteState(v); });
  b.Class<Button>("Engine.Button").Base<Selectable>().Event("onClick", EventSetter(&Button::onClick));
  b.Class<Toggle>("Engine.Toggle")
      .Base<Selectable>()
      .Property("isOn", &Toggle::isOn, &Toggle::set_isOn)
      .Event("onValueChanged", EventSetter(&Toggle::onValueChanged));
  b.Class<Slider>("Engine.Slider")
      .Base<Selectable>()
      .Property("value", &Slider::value, &Slider::set_value)
      .Property("minValue", &Slider::minValue, &Slider::set_minValue)
      .Property("maxValue", &Slider::maxValue, &Slider::set_maxValue)
      .Event("onValueChanged", EventSetter(&Slider::onValueChanged));
  b.Class<Scrollbar>("Engine.Scrollbar")
      .Base<Selectable>()
      .Property("value", &Scrollbar::value, &Scrollbar::set_value)
      .Property("size", &Scrollbar::size, &Scrollbar::set_size)
      .Event("onValueChanged", EventSetter(&Scrollbar::onValueChanged));
  b.Class<Dropdown>("Engine.Dropdown")
      .Base<Selectable>()
      .Property("value", &Dropdown::value, &Dropdown::set_value)
      .Method("AddOptions", [](Dropdown& d, const std::vector<std::string>& texts) { d.AddOptions(texts); })
      .Method("ClearOptions", [](Dropdown& d) { d.ClearOptions(); })
      .Event("onValueChanged", EventSetter(&Dropdown::onValueChanged));
  b.Class<InputField>("Engine.InputField")
      .Base<Selectable>()
      .Property(
          "text", [](const InputField& f) { return f.text(); },
          [](InputField& f, std::string v) { f.set_text(std::move(v)); })
      .Event("onValueChanged", EventSetter(&InputField::onValueChanged))
      .Event("onEndEdit", EventSetter(&InputField::onEndEdit));
}

// What the atlases and sprite components hand out: sprites and fonts, the image's and the sprite
// renderer's sprite, and the event trigger the listener derives from.

}  // namespace script
