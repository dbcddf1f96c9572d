#pragma once
// engine::Camera: where the scene is seen from. Headless it draws nothing, but it keeps every
// setting and does the projections the framework relies on.
//  - The camera looks along its node's forward axis (+z), y up. Viewport coordinates run from
//    (0, 0) at the bottom-left to (1, 1) at the top-right of the camera's own viewport rect; z is
//    the depth along the forward axis in world units. Points behind the camera are projected
//    like any other (the perspective divide is applied as it comes, so they land mirrored); a
//    point at depth 0 divides by the smallest positive float instead of 0.
//  - Screen coordinates are pixels of Screen, the viewport rect `rect` mapped onto it.
//  - aspect() is the pixel rect's width over its height until set_aspect sets it; ResetAspect
//    returns to that.
//  - main(): the first enabled camera on an active node tagged "MainCamera", in the order the
//    cameras became enabled; null when there is none.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/media/Ray.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// WorldToViewportPoint frozen for a camera's placement and settings at one moment, for code that
// projects many points in a frame: the same arithmetic, without finding the camera's transform
// and its projection again for every point.
struct ViewportProjection {
  Quaternion inverseRotation = Quaternion::identity();
  Vector3 position;
  bool placed = false;  // false: the camera has no transform and points stay as they are
  bool orthographic = false;
  float orthographicSize = 5.0f;
  float focal = 1.0f;  // 1 / tan(fieldOfView / 2)
  float aspect = 1.0f;

  Vector3 Project(Vector3 world) const;
};

class Camera : public Behaviour {
  ENGINE_OBJECT(Camera, Behaviour, "engine.Camera")
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  static Camera* main();
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  bool orthographic() const { return m_Orthographic; }
  void set_orthographic(bool v) { m_Orthographic = v; }
  float orthographicSize() const { return m_OrthographicSize; }
  void set_orthographicSize(float v) { m_OrthographicSize = v; }
  // Vertical field of view in degrees.
  float fieldOfView() const { return m_FieldOfView; }
  void set_fieldOfView(float v) { m_FieldOfView = v; }
  float nearClipPlane() const { return m_Near; }
  void set_nearClipPlane(float v) { m_Near = v; }
  float farClipPlane() const { return m_Far; }
  void set_farClipPlane(float v) { m_Far = v; }
  float aspect() const;
  void set_aspect(float v) { m_Aspect = v; }
  void ResetAspect() { m_Aspect = 0; }
  Color backgroundColor() const { return m_BackgroundColor; }
  void set_backgroundColor(Color c) { m_BackgroundColor = c; }
  CameraClearFlags clearFlags() const { return m_ClearFlags; }
  void set_clearFlags(CameraClearFlags f) { m_ClearFlags = f; }
  float depth() const { return m_Depth; }
  void set_depth(float d) { m_Depth = d; }
  int cullingMask() const { return m_CullingMask; }
  void set_cullingMask(int m) { m_CullingMask = m; }
  // Normalised viewport rect on the screen.
  Rect rect() const { return m_Rect; }
  void set_rect(Rect r) { m_Rect = r; }
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  ViewportProjection viewportProjection() const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // z is the depth in front of the camera.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // How many frames this camera has rendered (the render phase of the frame loop).
  int renderCount() const { return m_RenderCount; }
  // Raised after each camera renders, before the after-render calls of behaviours.
  static Event<Camera&> onPostRender;

  static void Describe(Descriptor<Camera>& d);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool m_Orthographic = false;
  float m_OrthographicSize = 5.0f;
  float m_FieldOfView = 60.0f;
  float m_Near = 0.3f;
  float m_Far = 1000.0f;
  float m_Aspect = 0;  // 0: from the pixel rect
  Color m_BackgroundColor{0, 0, 0, 1};
  CameraClearFlags m_ClearFlags = CameraClearFlags::Skybox;
  float m_Depth = 0;
  int m_CullingMask = -1;
  Rect m_Rect{0, 0, 1, 1};
  int m_RenderCount = 0;
};

}  // namespace engine
