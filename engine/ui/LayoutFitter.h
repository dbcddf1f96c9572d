#pragma once
// Controllers that size their own rect: ContentSizeFitter (to the min or preferred size its node's
// layout elements report, such as a layout group's) and AspectRatioFitter (keeps a width-to-height
// ratio, from one side or inside / around the parent). Both act in the canvas update's layout
// phase, and only after something they depend on changed.
#include "engine/ui/Layout.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
  ENGINE_OBJECT(ContentSizeFitter, UIBehaviour, "engine.ContentSizeFitter")

 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  ContentSizeFitter() = default;

  FitMode horizontalFit() const { return m_HorizontalFit; }
  void set_horizontalFit(FitMode v);
  FitMode verticalFit() const { return m_VerticalFit; }
  void set_verticalFit(FitMode v);

  void SetLayoutHorizontal() override { HandleSelfFittingAlongAxis(0); }
  void SetLayoutVertical() override { HandleSelfFittingAlongAxis(1); }

  static void Describe(Descriptor<ContentSizeFitter>& d);

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectTransformDimensionsChange() override;

 private:
  void HandleSelfFittingAlongAxis(int axis);
  void SetDirty();

  FitMode m_HorizontalFit = FitMode::Unconstrained;
  FitMode m_VerticalFit = FitMode::Unconstrained;
};

class AspectRatioFitter : public UIBehaviour, public ILayoutSelfController {
  ENGINE_OBJECT(AspectRatioFitter, UIBehaviour, "engine.AspectRatioFitter")

 public:
  enum class AspectMode {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4
  };

  AspectRatioFitter() = default;

  AspectMode aspectMode() const { return m_AspectMode; }
  void set_aspectMode(AspectMode v);
  // Width divided by height; kept above a small positive limit.
  float aspectRatio() const { return m_AspectRatio; }
  void set_aspectRatio(float v);

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  static void Describe(Descriptor<AspectRatioFitter>& d);

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectTransformDimensionsChange() override;
  void OnTransformParentChanged() override { SetDirty(); }

 private:
  void SetDirty();
  void FitToParent();

  AspectMode m_AspectMode = AspectMode::None;
  float m_AspectRatio = 1.0f;
};

}  // namespace engine
