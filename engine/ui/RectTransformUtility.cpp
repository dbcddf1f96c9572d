#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/media/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Ray CameraRay(Camera* camera, Vector2 screenPoint) {
  return camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
}
Vector2 CameraProject(Camera* camera, Vector3 worldPoint) {
  const Vector3 p = camera->WorldToScreenPoint(worldPoint);
  return {p.x, p.y};
}
RectTransformUtility::RayFn g_RayFn = &CameraRay;
RectTransformUtility::ProjectFn g_ProjectFn = &CameraProject;
}  // namespace

void RectTransformUtility::SetCameraHooks(RayFn ray, ProjectFn project) {
  g_RayFn = ray ? ray : &CameraRay;
  g_ProjectFn = project ? project : &CameraProject;
}

Ray RectTransformUtility::ScreenPointToRay(Camera* camera, Vector2 screenPoint) {
  if (camera && g_RayFn) return g_RayFn(camera, screenPoint);
  return {{screenPoint.x, screenPoint.y, 0.0f}, Vector3::forward()};
}

Vector2 RectTransformUtility::WorldToScreenPoint(Camera* camera, Vector3 worldPoint) {
  if (camera && g_ProjectFn) return g_ProjectFn(camera, worldPoint);
  return {worldPoint.x, worldPoint.y};
}

namespace {

// Meets the screen ray with the plane of a rect whose local-to-world matrix is m. The plane holds
// the rect's local x and y axes, so its normal is their cross product (right under any scale).
bool Intersect(const Matrix4x4& m, Vector2 screenPoint, Camera* camera, Vector3& worldPoint) {
  worldPoint = Vector3::zero();
  const bool hasCamera = camera && g_RayFn;
  const Ray ray = RectTransformUtility::ScreenPointToRay(camera, screenPoint);
  const Vector3 normal = Vector3::Cross(m.MultiplyVector(Vector3::right()), m.MultiplyVector(Vector3::up()));
  const float denom = Vector3::Dot(normal, ray.direction);
  const float scale = normal.magnitude() * ray.direction.magnitude();
  if (!(scale > 0.0f) || std::fabs(denom) < 1e-6f * scale) return false;
  const float t = Vector3::Dot(m.GetPosition() - ray.origin, normal) / denom;
  // The overlay ray comes from infinitely far in front of the screen, so any plane it crosses
  // counts; a camera ray only hits what lies ahead of the camera.
  if (!std::isfinite(t) || (hasCamera && t < 0.0f)) return false;
  worldPoint = ray.origin + ray.direction * t;
  return true;
}

}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Camera* camera, Vector3& worldPoint) {
  return Intersect(rect.localToWorldMatrix(), screenPoint, camera, worldPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Camera* camera, Vector2& localPoint) {
  localPoint = Vector2::zero();
  const Matrix4x4 m = rect.localToWorldMatrix();
  Vector3 world;
  if (!Intersect(m, screenPoint, camera, world)) return false;
  const Vector3 local = m.inverse().MultiplyPoint3x4(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        Camera* camera) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

}  // namespace engine
