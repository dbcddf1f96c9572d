// The engine UI's selectables for scripts, the second half of the controls step (see
// bind_engine_widgets.cpp): sprite states, selectables, buttons, toggles, sliders, scroll bars,
// drop-downs and input fields.
#include "engine/assets/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "script/Convert.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/EngineEvents.h"

namespace script {

void BindEngineSelectables(Binder& b) {
  using namespace engine;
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

}  // namespace script
