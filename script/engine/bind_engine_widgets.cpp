// The engine UI's controls for scripts, the second step of the engine UI list: the canvas,
// raycasters, graphics, images and texts here, then the selectables, buttons, toggles, sliders,
// scroll bars, drop-downs and input fields (bind_engine_selectables.cpp). Their remaining members
// come with the canvas step (bind_engine_controls.cpp).
#include "engine/assets/Font.h"
#include "engine/media/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviour.h"
#include "script/Convert.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/EngineEvents.h"

namespace script {

// The canvas, raycasters, graphics, images and texts.
void BindEngineGraphics(Binder& b) {
  using namespace engine;
  b.Class<UIBehaviour>("Engine.UIBehaviour").Base<Behaviour>();
  b.Class<Canvas>("Engine.Canvas")
      .Base<UIBehaviour>()
      .Property("renderMode", &Canvas::renderMode, &Canvas::set_renderMode)
      .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::set_sortingOrder)
      .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::set_overrideSorting);
  b.Class<BaseRaycaster>("Engine.BaseRaycaster").Base<UIBehaviour>();
  b.Class<GraphicRaycaster>("Engine.GraphicRaycaster").Base<BaseRaycaster>();
  b.Class<Graphic>("Engine.Graphic")
      .Base<UIBehaviour>()
      .Property("color", &Graphic::color, &Graphic::set_color)
      .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::set_raycastTarget);
  b.Class<MaskableGraphic>("Engine.MaskableGraphic").Base<Graphic>();
  b.Class<Image>("Engine.Image").Base<MaskableGraphic>();
  b.Class<Text>("Engine.Text")
      .Base<MaskableGraphic>()
      .Property(
          "text", [](const Text& t) { return t.text(); }, [](Text& t, std::string v) { t.set_text(std::move(v)); })
      .Property(
          "font", [](const Text& t) { return t.font(); },
          [](Text& t, std::shared_ptr<Font> f) { t.set_font(std::move(f)); })
      .Property("preferredWidth", [](const Text& t) { return t.preferredWidth(); })
      .Property("preferredHeight", [](const Text& t) { return t.preferredHeight(); });
  b.Class<TextMesh>("Engine.TextMesh")
      .Base<Component>()
      .Property(
          "text", [](const TextMesh& t) { return t.text(); },
          [](TextMesh& t, std::string v) { t.set_text(std::move(v)); })
      .Property(
          "font", [](const TextMesh& t) { return t.font(); },
          [](TextMesh& t, std::shared_ptr<Font> f) { t.set_font(std::move(f)); })
      .Property("fontSize", &TextMesh::fontSize, &TextMesh::set_fontSize)
      .Property("color", &TextMesh::color, &TextMesh::set_color)
      .Property("anchor", &TextMesh::anchor, &TextMesh::set_anchor);
}

void BindEngineControls(Binder& b) {
  BindEngineGraphics(b);
  BindEngineSelectables(b);
}

}  // namespace script
