#include "engine/ui/UITypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUITypes() {
  const TypeInfo* types[] = {
      &Button::StaticType(),
      &Canvas::StaticType(),
      &CanvasRenderer::StaticType(),
      &Dropdown::StaticType(),
      &Dropdown::OptionDataRecord::StaticType(),
      &EventSystem::StaticType(),
      &EventTrigger::StaticType(),
      &Image::StaticType(),
      &InputField::StaticType(),
      &RectMask2D::StaticType(),
      &Mask::StaticType(),
      &GraphicRaycaster::StaticType(),
      &RectTransform::StaticType(),
      &Slider::StaticType(),
      &Scrollbar::StaticType(),
      &Text::StaticType(),
      &TextMesh::StaticType(),
      &RawImage::StaticType(),
      &Toggle::StaticType(),
      &ToggleGroup::StaticType(),
  };
  (void)types;
}

}  // namespace engine
