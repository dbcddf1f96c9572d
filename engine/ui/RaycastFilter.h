#pragma once
#include "engine/math/Vector2.h"

namespace engine {

class Camera;

// A component that limits where the graphics at and below its node take pointer hits.
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const = 0;
};

}  // namespace engine
