// The small UI behaviours: toggle button, click-sound button, dark effect and the two keepers.
#include "engine/ui/RectTransform.h"
#include "orvex/ui/controls/ClickSound.h"
#include "orvex/ui/controls/UIButton.h"
#include "orvex/ui/controls/UIGraphicsDarkEffect.h"
#include "orvex/ui/controls/UISliderMinValueKeeper.h"
#include "orvex/ui/controls/UITabButtonDepthKeeper.h"
#include "orvex/ui/controls/UIToggleButton.h"

namespace Orvex {

namespace {
ClickSound::Player& ClickSoundPlayer() {
  // Built on first use, so a player can be installed even during static initialization.
  static ClickSound::Player player;
  return player;
}
}  // namespace

void ClickSound::SetPlayer(Player player) { ClickSoundPlayer() = std::move(player); }

void ClickSound::Play(const std::string& sound) {
  // An empty std::function tests false; calling it would throw std::bad_function_call.
  if (const Player& p = ClickSoundPlayer()) p(sound);
}

void UIToggleButton::Awake() {
  Toggle::Awake();
  onValueChanged().Add(this, &UIToggleButton::ChangeState);
}

void UIToggleButton::Start() {
  Toggle::Start();
  // The listener only hears changes, so the starting state is applied by hand.
  ChangeState(isOn());
}

void UIToggleButton::ChangeState(bool isOn) {
  if (engine::Node* on = m_OnState.get()) on->SetActive(isOn);
  if (engine::Node* off = m_OffState.get()) off->SetActive(!isOn);
}

}  // namespace Orvex

void UIButton::OnPointerDown(engine::PointerEventData& eventData) {
  Orvex::ClickSound::Play(kClickSound);
  Button::OnPointerDown(eventData);
}

void UIGraphicsDarkEffect::set_dark(bool dark) {
  // Setting the same value again does nothing, so graphics added later keep their colour until the
  // next real change.
  if (dark == m_Dark) return;
  m_Dark = dark;
  // Leaving the dark state sets white; a graphic's earlier colour is not remembered.
  const engine::Color c = dark ? m_DarkColor : engine::Color::white();
  for (const auto& ref : m_Graphics)
    if (engine::Graphic* g = ref.get()) g->set_color(c);
}

void UISliderMinValueKeeper::Start() {
  if (auto* slider = GetComponent<engine::Slider>())
    slider->onValueChanged().Add(this, &UISliderMinValueKeeper::OnValueChanged);
}

void UISliderMinValueKeeper::OnValueChanged(float value) {
  (void)value;  // the normalized value serves every range
  auto* slider = GetComponent<engine::Slider>();
  if (!slider) return;
  const float normalized = slider->normalizedValue();
  engine::RectTransform* fill = slider->fillRect();
  // At zero the fill may stay empty, and the division below needs a value above zero.
  if (normalized <= 0.0f || !fill) return;
  const float width = fill->rect().width;
  if (width <= 0.0f || width >= m_MinWidth) return;
  engine::Vector2 anchorMax = fill->anchorMax();
  // width / normalized estimates the full width. With a fill of 10 at 0.1 and a minimum of 20, the
  // full width is 100 and the anchor becomes 0.2.
  anchorMax.x = m_MinWidth / (width / normalized);
  fill->set_anchorMax(anchorMax);
}

void UITabButtonDepthKeeper::Awake() {
  if (auto* toggle = GetComponent<engine::Toggle>())
    toggle->onValueChanged().Add(this, &UITabButtonDepthKeeper::OnValueChanged);
}

void UITabButtonDepthKeeper::OnValueChanged(bool isOn) {
  // Only the toggle being switched on moves; switching off leaves the order alone.
  if (isOn && transform()) transform()->SetAsLastSibling();
}
