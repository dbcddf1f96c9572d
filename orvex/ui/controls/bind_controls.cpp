#include "orvex/ui/controls/bind_controls.h"

#include "orvex/ui/controls/UIRect.h"

namespace Orvex {

void BindUIRect(script::Binder& b) { b.Class<UIRect>("Orvex.UIRect").Base<engine::MaskableGraphic>(); }

}  // namespace Orvex
