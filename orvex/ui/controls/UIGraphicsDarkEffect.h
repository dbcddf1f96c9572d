#pragma once
// UIGraphicsDarkEffect: a switch that darkens a set of graphics. Setting `dark` to a new value
// colours every listed graphic, in list order, with m_DarkColor (dark) or white (not dark), alpha
// included: turning it off resets the graphics to white, not to their earlier colours. It starts
// not dark and touches nothing until first turned dark. Absent graphics in the list are skipped.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "orvex/ui/controls/IControl.h"

class UIGraphicsDarkEffect : public engine::Behaviour, public Orvex::IComponent {
  ENGINE_OBJECT(UIGraphicsDarkEffect, engine::Behaviour, "UIGraphicsDarkEffect")

 public:
  UIGraphicsDarkEffect() = default;

  bool dark() const { return m_Dark; }
  void set_dark(bool dark);

  engine::Color darkColor() const { return m_DarkColor; }
  void set_darkColor(engine::Color c) { m_DarkColor = c; }
  std::vector<engine::WeakRef<engine::Graphic>>& graphics() { return m_Graphics; }

  static void Describe(engine::Descriptor<UIGraphicsDarkEffect>& d);

 private:
  engine::Color m_DarkColor{0.5f, 0.5f, 0.5f, 1.0f};
  std::vector<engine::WeakRef<engine::Graphic>> m_Graphics;
  bool m_Dark = false;  // run-time only
};
