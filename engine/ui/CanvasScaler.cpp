/*
 * Works out a scale factor from the screen's size and dpi, and writes it, with the pixels per
 * unit, to the canvas on the same node. ComputeScaleFactor only calculates; Handle does the
 * writing. Handle runs on enable, on each update, and when a setter changes a value while the
 * component is active and enabled.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/media/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Dots per unit length of each physical unit.
float UnitDpi(CanvasScaler::Unit unit) {
  switch (unit) {
    case CanvasScaler::Unit::Centimeters:
      return 2.54f;
    case CanvasScaler::Unit::Millimeters:
      return 25.4f;
    case CanvasScaler::Unit::Inches:
      return 1.0f;
    case CanvasScaler::Unit::Points:
      return 72.0f;
    case CanvasScaler::Unit::Picas:
      return 6.0f;
  }
  // Reached only by a value outside the enum.
  return 1.0f;
}
}  // namespace

void CanvasScaler::Describe(Descriptor<CanvasScaler>& d) {
  d.Require<Canvas>()
      .Field("uiScaleMode", &CanvasScaler::m_UiScaleMode)
      .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::set_scaleFactor)
      .Field("referencePixelsPerUnit", &CanvasScaler::m_ReferencePixelsPerUnit)
      .Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::set_referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::m_ScreenMatchMode)
      .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::set_matchWidthOrHeight)
      .Field("physicalUnit", &CanvasScaler::m_PhysicalUnit)
      .Field("fallbackScreenDPI", &CanvasScaler::m_FallbackScreenDPI)
      .Property("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI, &CanvasScaler::set_defaultSpriteDPI)
      .Field("dynamicPixelsPerUnit", &CanvasScaler::m_DynamicPixelsPerUnit);
}

void CanvasScaler::set_referenceResolution(Vector2 v) {
  constexpr float kMin = 0.00001f;
  // A NaN side fails the comparison and so becomes the minimum too.
  Change(m_ReferenceResolution, Vector2{v.x > kMin ? v.x : kMin, v.y > kMin ? v.y : kMin});
}

void CanvasScaler::set_matchWidthOrHeight(float v) { Change(m_MatchWidthOrHeight, std::clamp(v, 0.0f, 1.0f)); }

Canvas* CanvasScaler::canvas() const { return GetComponent<Canvas>(); }

float CanvasScaler::ComputeScaleFactor(Vector2 screen, float dpi) const {
  switch (m_UiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return m_ScaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
      // A 1600 x 900 screen against the default 800 x 600 gives ratios 2 and 1.5: Expand picks
      // 1.5, Shrink picks 2.
      const float rx = screen.x / m_ReferenceResolution.x, ry = screen.y / m_ReferenceResolution.y;
      switch (m_ScreenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          // Blending in log space keeps the halfway point fair: twice as wide and half as high
          // meets at 1, where a plain blend would give 1.25.
          const float logWidth = std::log2(rx), logHeight = std::log2(ry);
          // With ratios 2 and 1.5 and a match of 0.5, the logs 1 and 0.585 meet at 0.792, which
          // gives a factor of about 1.73.
          return std::exp2(logWidth + (logHeight - logWidth) * m_MatchWidthOrHeight);
        }
        case ScreenMatchMode::Expand:
          return std::min(rx, ry);
        case ScreenMatchMode::Shrink:
          return std::max(rx, ry);
      }
      return 1.0f;
    }
    case ScaleMode::ConstantPhysicalSize:
      // At 96 dpi with points this is 96 / 72, about 1.33 pixels per UI unit.
      return (dpi > 0 ? dpi : m_FallbackScreenDPI) / UnitDpi(m_PhysicalUnit);
  }
  return 1.0f;
}

void CanvasScaler::Handle() {
  Canvas* c = canvas();
  // Nested and world space canvases keep the values they have.
  if (!c || !c->isRootCanvas() || c->renderMode() == RenderMode::WorldSpace) return;
  const float factor = ComputeScaleFactor(Canvas::screenSize(), Screen::dpi());
  // A screen side of zero can produce 0, or NaN through the logs; the canvas then keeps its last
  // factor.
  if (std::isfinite(factor) && factor > 0 && c->scaleFactor() != factor) c->set_scaleFactor(factor);
  // Sprites keep their size in physical units: their pixels per unit follow the unit's dpi.
  const float ppu = m_UiScaleMode == ScaleMode::ConstantPhysicalSize
                        ? m_ReferencePixelsPerUnit * UnitDpi(m_PhysicalUnit) / m_DefaultSpriteDPI
                        : m_ReferencePixelsPerUnit;
  // With physical size and the default settings, the value is 100 * 72 / 96 = 75.
  if (c->referencePixelsPerUnit() != ppu) c->set_referencePixelsPerUnit(ppu);
}

// Puts back the values a Canvas starts with, whatever its render mode.
void CanvasScaler::OnDisable() {
  if (Canvas* c = canvas(); c && c->scaleFactor() != 1.0f) c->set_scaleFactor(1.0f);
  if (Canvas* c = canvas()) c->set_referencePixelsPerUnit(100.0f);
}

}  // namespace engine
