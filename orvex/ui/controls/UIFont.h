#pragma once
// Orvex::UIFont: a behaviour component on a template asset whose `replacement` names the font that
// localised texts draw with; the language controller sets it. Like atlases, the same template path
// gives the same UIFont.
#include <memory>

#include "engine/assets/Font.h"
#include "engine/core/Behaviour.h"

namespace Orvex {

class UIFont : public engine::Behaviour {
  ENGINE_OBJECT(UIFont, engine::Behaviour, "Orvex.UIFont")

 public:
  UIFont() = default;

  std::shared_ptr<engine::Font> replacement;

  static void Describe(engine::Descriptor<UIFont>& d);
};

}  // namespace Orvex
