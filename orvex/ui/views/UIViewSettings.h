#pragma once
// Orvex::UIViewSettings: the component on a view's root node that carries the view's designed
// style and, with overrideMode, its own way of being hidden. The style is copied when the
// component wakes; style() returns that copy (the designed one until then).
#include "engine/core/Behaviour.h"
#include "orvex/ui/views/UIStyle.h"

namespace Orvex {

enum class InvisibleMode : int32_t { SetActive = 0, SetLayer = 1 };

class UIViewSettings : public engine::Behaviour {
  ENGINE_OBJECT(UIViewSettings, engine::Behaviour, "Orvex.UIViewSettings")

 public:
  UIStyle m_Style;
  bool overrideMode = false;
  InvisibleMode invisibleMode = InvisibleMode::SetActive;
  int32_t invisibleLayer = 0;

  const UIStyle& style() const { return m_Woken ? m_RuntimeStyle : m_Style; }

  void Awake() override {
    m_RuntimeStyle = m_Style;
    m_Woken = true;
  }

  static void Describe(engine::Descriptor<UIViewSettings>& d);

 private:
  UIStyle m_RuntimeStyle;
  bool m_Woken = false;
};

}  // namespace Orvex
