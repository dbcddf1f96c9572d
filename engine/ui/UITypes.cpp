#include "engine/ui/UITypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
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
      &CanvasScaler::StaticType(),
      &CanvasGroup::StaticType(),
      &RectOffset::StaticType(),
      &LayoutElement::StaticType(),
      &HorizontalLayoutGroup::StaticType(),
      &VerticalLayoutGroup::StaticType(),
      &GridLayoutGroup::StaticType(),
      &ContentSizeFitter::StaticType(),
      &AspectRatioFitter::StaticType(),
      &Shadow::StaticType(),
      &Outline::StaticType(),
      &ScrollRect::StaticType(),
  };
  (void)types;
}

}  // namespace engine
