#pragma once
// Conversions between screen points and UI rectangles. Without a camera (overlay canvases) the ray
// starts at the screen point and runs along +z; with one it is the camera's ray through the point.
// The ray meets the rect's plane (normal = the rect's forward) and the hit goes through the rect's
// world-to-local matrix.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/Ray.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // The ray for a screen point: the camera's ray through it, or without a camera the overlay
  // ray from (x, y, 0) along +z.
  static Ray ScreenPointToRay(Camera* camera, Vector2 screenPoint);
  // False when the ray is parallel to the rect's plane or the plane lies behind the ray.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Camera* camera,
                                                 Vector3& worldPoint);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Camera* camera,
                                                 Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, Camera* camera = nullptr);
  // World point to screen: identity for overlay (x, y), the camera's projection otherwise.
  static Vector2 WorldToScreenPoint(Camera* camera, Vector3 worldPoint);

  // Replaces how cameras turn screen points into rays and world points into screen points
  // (tests use stand-in projections); null hooks go back to the camera's own.
  using RayFn = Ray (*)(Camera*, Vector2);
  using ProjectFn = Vector2 (*)(Camera*, Vector3);
  static void SetCameraHooks(RayFn ray, ProjectFn project);
};

}  // namespace engine
