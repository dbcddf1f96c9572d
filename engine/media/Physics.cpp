/*
 * Finds where a ray enters box colliders. RaycastAll walks the root nodes of the loaded scenes and
 * of the persistent scene, filters their colliders by enabled state and layer, and passes the rest
 * to Intersect, which does its geometry in the box's local space and reports in world space.
 * Raycast takes the first entry of that sorted list, so it costs as much as the full query.
 */
#include "engine/media/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/media/BoxCollider.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

bool Physics::Intersect(const BoxCollider& collider, const Ray& ray, RaycastHit& hit) {
  const Transform* t = collider.transform();
  if (!t) return false;
  // Slab test in the box's local space: scale and rotation of the node come along with it.
  const Matrix4x4 toLocal = t->worldToLocalMatrix();
  const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
  const Vector3 d = toLocal.MultiplyVector(ray.direction);
  const Vector3 lo = collider.center() - collider.size() * 0.5f, hi = collider.center() + collider.size() * 0.5f;
  // The ray is inside the box between the latest slab entry (tNear) and the earliest slab exit
  // (tFar). For an unscaled unit box at the origin and a ray from z = -5 along +z, the z slab
  // gives t0 = 4.5 and t1 = 5.5, so the hit is at z = -0.5 with normal (0, 0, -1).
  float tNear = -Mathf::Infinity, tFar = Mathf::Infinity;
  int axisNear = -1;
  float signNear = 0;
  for (int a = 0; a < 3; ++a) {
    // Parallel to this slab: there is no usable division, and the ray can only hit if it starts
    // between the two faces.
    if (std::fabs(d[a]) < 1e-12f) {
      if (o[a] < lo[a] || o[a] > hi[a]) return false;
      continue;
    }
    float t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
    float sign = -1;  // entering through the low face
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1;
    }
    if (t0 > tNear) {
      tNear = t0;
      axisNear = a;
      signNear = sign;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  if (tFar < 0) return false;  // behind the origin
  Vector3 localPoint, localNormal;
  if (tNear >= 0 && axisNear >= 0) {
    localPoint = o + d * tNear;
    localNormal[axisNear] = signNear;
  } else {
    // The origin is inside the box: the hit is at the origin, facing back along the ray.
    localPoint = o;
    localNormal = -d;
  }
  const Matrix4x4 toWorld = t->localToWorldMatrix();
  hit.point = tNear >= 0 ? toWorld.MultiplyPoint3x4(localPoint) : ray.origin;
  // Normals go through the inverse transpose, so non-uniform scale keeps them perpendicular.
  const Matrix4x4 normalMatrix = toLocal.transpose();
  hit.normal = normalMatrix.MultiplyVector(localNormal).normalized();
  // Measured between world points, because t depends on the length of the direction.
  hit.distance = Vector3::Distance(ray.origin, hit.point);
  hit.collider = const_cast<BoxCollider*>(&collider);
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  const Ray unit(ray.origin, ray.direction);
  auto visit = [&](const Node& root) {
    for (BoxCollider* c : root.GetComponentsInChildren<BoxCollider>(false)) {
      if (!c->enabled() || !c->node()) continue;
      const int layer = c->node()->layer();
      // The range check comes first because shifting by a negative count or by 32 and more is
      // undefined.
      if (layer < 0 || layer > 31 || !(static_cast<unsigned>(layerMask) & (1u << layer))) continue;
      RaycastHit h;
      if (Intersect(*c, unit, h) && h.distance <= maxDistance) hits.push_back(h);
    }
  };
  for (Scene* s : Scene::Loaded())
    for (Node* root : s->GetRootNodes()) visit(*root);
  for (Node* root : Scene::Persistent()->GetRootNodes()) visit(*root);
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

// On a miss, hit keeps what the caller had in it.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  auto hits = RaycastAll(ray, maxDistance, layerMask);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

}  // namespace engine
