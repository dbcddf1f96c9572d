#pragma once
// Orvex::UIRect: a rectangle that takes part in pointer hit-testing and masking but draws
// nothing, such as the click blocker beneath a popup. It keeps the legacy mesh generation on and
// builds no geometry.
#include "engine/ui/Graphic.h"

namespace Orvex {

class UIRect : public engine::MaskableGraphic {
  ENGINE_OBJECT(UIRect, engine::MaskableGraphic, "Orvex.UIRect")

 public:
  UIRect();
  void OnPopulateMesh(engine::VertexHelper& vh) override;
};

}  // namespace Orvex
