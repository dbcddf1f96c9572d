/*
 * Keeps the enabled cameras in one process-wide list and converts points between world, viewport
 * and screen space. OnEnable and OnDisable maintain the list, and a render hook walks it each
 * frame to count renders and raise onPostRender. World points go through a ViewportProjection
 * snapshot to viewport coordinates, then through pixelRect to pixels; the reverse path undoes the
 * same steps, and rays are built on top of it. Both directions depend on aspect(), so the
 * conversions must stay in step with each other.
 */
#include "engine/media/Camera.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/media/Screen.h"

namespace engine {

Event<Camera&> Camera::onPostRender;

namespace {

std::vector<Camera*>& Enabled() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* list = new std::vector<Camera*>();
  return *list;
}

}  // namespace

void Camera::Describe(Descriptor<Camera>& d) {
  // The aspect override and the render count are left out of the description, being run-time
  // state.
  d.Field("m_Orthographic", &Camera::m_Orthographic)
      .Field("m_OrthographicSize", &Camera::m_OrthographicSize)
      .Field("m_FieldOfView", &Camera::m_FieldOfView)
      .Field("m_NearClipPlane", &Camera::m_Near)
      .Field("m_FarClipPlane", &Camera::m_Far)
      .Field("m_BackgroundColor", &Camera::m_BackgroundColor)
      .Field("m_ClearFlags", &Camera::m_ClearFlags)
      .Field("m_Depth", &Camera::m_Depth)
      .Field("m_CullingMask", &Camera::m_CullingMask)
      .Field("m_Rect", &Camera::m_Rect);
}

void Camera::OnEnable() {
  // The hook is added once per process, by the first camera enabled. Adding it per camera would
  // render every camera several times a frame.
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    Player::AddHook(FramePhase::Render, [] {
      // The cameras that render are taken before any of them does (a post-render handler may
      // enable or disable one); the list's storage is kept, so a frame allocates nothing.
      static auto* rendering = new std::vector<Camera*>();
      rendering->clear();
      for (Camera* c : Enabled())
        if (c->isActiveAndEnabled()) rendering->push_back(c);
      for (std::size_t i = 0; i < rendering->size(); ++i) {
        Camera* c = (*rendering)[i];
        // Counted before the event, so a handler reading renderCount() sees the current frame
        // included.
        ++c->m_RenderCount;
        onPostRender.Invoke(*c);
      }
    });
  }
  // Appending keeps the order in which cameras became enabled, which main() relies on to pick the
  // first match.
  Enabled().push_back(this);
}

void Camera::OnDisable() {
  auto& v = Enabled();
  // std::remove keeps the remaining cameras in order, and a camera that is not listed changes
  // nothing.
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::main() {
  // The list alone is not enough: each entry is checked again for being active, having a node and
  // carrying the tag.
  for (Camera* c : Enabled())
    if (c->isActiveAndEnabled() && c->node() && c->node()->CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

int Camera::allCamerasCount() {
  return static_cast<int>(
      std::count_if(Enabled().begin(), Enabled().end(), [](const Camera* c) { return c->isActiveAndEnabled(); }));
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Enabled())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The edges are clamped, not the width, so a rect partly off the screen is cut. Edges -0.25 and
  // 0.75 become 0 and 0.75, which is 600 pixels on a screen 800 wide.
  float x0 = std::clamp(m_Rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(m_Rect.xMax(), 0.0f, 1.0f);
  float y0 = std::clamp(m_Rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(m_Rect.yMax(), 0.0f, 1.0f);
  return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  // Zero marks "not set"; a negative value also falls through to the pixel rect.
  if (m_Aspect > 0) return m_Aspect;
  Rect r = pixelRect();
  // A rect without height gives 1, avoiding a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Camera space looks down -z, as projection matrices expect.
  Matrix4x4 flip = Matrix4x4::Scale(Vector3(1, 1, -1));
  Transform* t = transform();
  // The scale is fixed at one, so scaling the node does not alter the view.
  Matrix4x4 world = t ? Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()) : Matrix4x4::identity();
  // The flip applies after the world-to-local step: a point 5 units ahead has local z 5 and ends
  // at camera z -5.
  return flip * world.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (m_Orthographic) {
    // The orthographic size is half the visible height. Size 5 with aspect 2 spans -5 to 5
    // vertically and -10 to 10 horizontally.
    float h = m_OrthographicSize, w = h * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, m_Near, m_Far);
  }
  return Matrix4x4::Perspective(m_FieldOfView, aspect(), m_Near, m_Far);
}

namespace {

// Undoes the placement step of ViewportProjection::Project: rotate first, then translate. Without
// a transform, local and world space coincide, as they do there.
Vector3 FromLocal(const Camera& c, Vector3 local) {
  Transform* t = c.transform();
  if (!t) return local;
  return t->position() + t->rotation() * local;
}

}  // namespace

ViewportProjection Camera::viewportProjection() const {
  ViewportProjection v;
  if (Transform* t = transform()) {
    v.inverseRotation = Quaternion::Inverse(t->rotation());
    v.position = t->position();
    v.placed = true;
  }
  v.orthographic = m_Orthographic;
  v.orthographicSize = m_OrthographicSize;
  // Half the vertical angle in radians; a 90 degree view gives a focal of 1, and a narrower one
  // gives more.
  v.focal = 1.0f / std::tan(m_FieldOfView * 0.5f * Mathf::Deg2Rad);
  v.aspect = aspect();
  return v;
}

Vector3 ViewportProjection::Project(Vector3 world) const {
  const Vector3 p = placed ? inverseRotation * (world - position) : world;
  float nx, ny;
  if (orthographic) {
    nx = p.x / (orthographicSize * aspect);
    ny = p.y / orthographicSize;
  } else {
    const float w = p.z != 0 ? p.z : FLT_MIN;
    nx = p.x * focal / aspect / w;
    ny = p.y * focal / w;
  }
  // Maps -1..1 to 0..1 and keeps the depth in z. With focal 1 and aspect 1, local (1, 0, 2) gives
  // nx 0.5 and so viewport (0.75, 0.5, 2).
  return Vector3((nx + 1) * 0.5f, (ny + 1) * 0.5f, p.z);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const { return viewportProjection().Project(world); }

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  // An empty pixel rect yields 0 on that axis instead of dividing by zero.
  return Vector3(r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
  Vector3 local;
  if (m_Orthographic) {
    local = Vector3(nx * m_OrthographicSize * aspect(), ny * m_OrthographicSize, v.z);
  } else {
    float f = 1.0f / std::tan(m_FieldOfView * 0.5f * Mathf::Deg2Rad);
    // The inverse of the perspective divide: x 0.75 at depth 2 gives nx 0.5 and, with f and aspect
    // 1, local x 1. At depth 0 every viewport point collapses onto the camera's position.
    local = Vector3(nx * aspect() * v.z / f, ny * v.z / f, v.z);
  }
  return FromLocal(*this, local);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
  Vector3 nearPoint = ViewportToWorldPoint(Vector3(v.x, v.y, m_Near));
  // Orthographic rays are parallel, so each one starts at its own near-plane point and shares the
  // forward axis.
  if (m_Orthographic) return Ray(nearPoint, transform() ? transform()->forward() : Vector3::forward());
  Vector3 origin = transform() ? transform()->position() : Vector3();
  // Perspective rays fan out from the camera's position, so the direction runs from there to the
  // near-plane point.
  return Ray(nearPoint, nearPoint - origin);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
