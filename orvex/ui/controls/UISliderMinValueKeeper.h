#pragma once
// UISliderMinValueKeeper: keeps a slider's fill at least m_MinWidth wide while its value is above
// the minimum, so a small value still shows. It listens to the slider on its node from Start; the
// value present at start is left as it is until it first changes. On a change with a fill rect
// narrower than m_MinWidth it widens the fill's maximum anchor x to m_MinWidth / (w / n), w the
// fill's width and n the slider's normalized value (so any value range works). A value at the
// minimum, no fill rect, or a fill with no width yet (no layout, a zero-width slider) is left alone.
// Adding the keeper adds the slider.
#include "engine/core/Behaviour.h"
#include "engine/ui/Slider.h"

class UISliderMinValueKeeper : public engine::Behaviour {
  ENGINE_OBJECT(UISliderMinValueKeeper, engine::Behaviour, "UISliderMinValueKeeper")

 public:
  UISliderMinValueKeeper() = default;

  float minWidth() const { return m_MinWidth; }
  void set_minWidth(float w) { m_MinWidth = w; }

  static void Describe(engine::Descriptor<UISliderMinValueKeeper>& d);

 protected:
  void Start() override;

 private:
  void OnValueChanged(float value);
  float m_MinWidth = 0.0f;
};
