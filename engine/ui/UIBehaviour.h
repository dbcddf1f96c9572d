#pragma once
// engine::UIBehaviour: the base of the UI components. Adds the notifications the UI layer sends:
// the node's rect changed its size or placement, the canvas above the node changed, and a canvas
// group above it changed.
#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

class UIBehaviour : public Behaviour {
  ENGINE_OBJECT(UIBehaviour, Behaviour, "engine.UIBehaviour")

 public:
  UIBehaviour() = default;

  // The node's rect; null when the node has a plain transform.
  RectTransform* rectTransform() const;

  virtual void OnRectTransformDimensionsChange() {}
  virtual void OnCanvasHierarchyChanged() {}
  // A canvas group at or above the node changed one of its settings.
  virtual void OnCanvasGroupChanged() {}
};

}  // namespace engine
