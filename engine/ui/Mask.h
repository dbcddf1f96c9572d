#pragma once
// Masks. RectMask2D clips the graphics below it to its rect and culls those wholly outside. Mask
// clips its children to the shape of the graphic on its node (drawn unless showMaskGraphic is off).
// Both limit pointer hits to their rect.
#include "engine/math/Rect.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;

class RectMask2D : public UIBehaviour, public ICanvasRaycastFilter {
  ENGINE_OBJECT(RectMask2D, UIBehaviour, "engine.RectMask2D")

 public:
  RectMask2D() = default;
  bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const override;
  // The rect in canvas (root world) space, as the axis-aligned box of its corners.
  Rect canvasRect() const;
  // Culls or clips every maskable graphic below; run by the canvas update before rebuilds.
  void PerformClipping();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class Mask : public UIBehaviour, public ICanvasRaycastFilter {
  ENGINE_OBJECT(Mask, UIBehaviour, "engine.Mask")

 public:
  Mask() = default;
  bool showMaskGraphic() const { return m_ShowMaskGraphic; }
  void set_showMaskGraphic(bool v) { m_ShowMaskGraphic = v; }
  Graphic* graphic() const;
  bool MaskEnabled() const;
  bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const override;

  static void Describe(Descriptor<Mask>& d);

 private:
  bool m_ShowMaskGraphic = true;
};

}  // namespace engine
