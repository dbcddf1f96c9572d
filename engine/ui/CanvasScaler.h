#pragma once
// engine::CanvasScaler: sets the scale factor of the root canvas on its node from the screen, so a
// screen laid out at one size fits others:
//   ConstantPixelSize     the scale factor as set (UI units are pixels times it);
//   ScaleWithScreenSize   the screen compared with a reference resolution: matching width or
//                         height (a logarithmic blend by matchWidthOrHeight, 0 = width, 1 = height),
//                         expanding (the smaller ratio: the canvas is never smaller than the
//                         reference) or shrinking (the larger ratio);
//   ConstantPhysicalSize  UI units are a physical length at the screen's dpi (the fallback dpi
//                         when the screen reports none).
// It recomputes each frame and writes the canvas only when the factor changed, so an unchanged
// screen costs no layout.
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

class CanvasScaler : public UIBehaviour {
  ENGINE_OBJECT(CanvasScaler, UIBehaviour, "engine.CanvasScaler")

 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
  enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

  CanvasScaler() = default;

  ScaleMode uiScaleMode() const { return m_UiScaleMode; }
  void set_uiScaleMode(ScaleMode v) { Change(m_UiScaleMode, v); }
  float scaleFactor() const { return m_ScaleFactor; }
  void set_scaleFactor(float v) { Change(m_ScaleFactor, v > 0.01f ? v : 0.01f); }
  float referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
  void set_referencePixelsPerUnit(float v) { Change(m_ReferencePixelsPerUnit, v); }
  Vector2 referenceResolution() const { return m_ReferenceResolution; }
  // Each side at least 0.00001, so the ratios stay finite.
  void set_referenceResolution(Vector2 v);
  ScreenMatchMode screenMatchMode() const { return m_ScreenMatchMode; }
  void set_screenMatchMode(ScreenMatchMode v) { Change(m_ScreenMatchMode, v); }
  float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
  void set_matchWidthOrHeight(float v);
  Unit physicalUnit() const { return m_PhysicalUnit; }
  void set_physicalUnit(Unit v) { Change(m_PhysicalUnit, v); }
  float fallbackScreenDPI() const { return m_FallbackScreenDPI; }
  void set_fallbackScreenDPI(float v) { Change(m_FallbackScreenDPI, v); }
  float defaultSpriteDPI() const { return m_DefaultSpriteDPI; }
  void set_defaultSpriteDPI(float v) { Change(m_DefaultSpriteDPI, v > 1 ? v : 1.0f); }
  float dynamicPixelsPerUnit() const { return m_DynamicPixelsPerUnit; }
  void set_dynamicPixelsPerUnit(float v) { Change(m_DynamicPixelsPerUnit, v); }

  // The scale factor the current mode gives for a screen of this size and dpi.
  float ComputeScaleFactor(Vector2 screen, float dpi) const;
  // Applies the mode to the canvas now (the frame loop does it every update).
  void Handle();

  static void Describe(Descriptor<CanvasScaler>& d);

 protected:
  void OnEnable() override { Handle(); }
  void OnDisable() override;
  void Update() override { Handle(); }

 private:
  template <class V>
  void Change(V& field, V value) {
    if (field == value) return;
    field = value;
    if (isActiveAndEnabled()) Handle();
  }
  Canvas* canvas() const;

  ScaleMode m_UiScaleMode = ScaleMode::ConstantPixelSize;
  float m_ScaleFactor = 1.0f;
  float m_ReferencePixelsPerUnit = 100.0f;
  Vector2 m_ReferenceResolution{800, 600};
  ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float m_MatchWidthOrHeight = 0.0f;
  Unit m_PhysicalUnit = Unit::Points;
  float m_FallbackScreenDPI = 96.0f;
  float m_DefaultSpriteDPI = 96.0f;
  float m_DynamicPixelsPerUnit = 1.0f;
};

}  // namespace engine
