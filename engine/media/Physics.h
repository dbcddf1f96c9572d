#pragma once
// engine::Physics: ray casts against the box colliders of the loaded scenes. A collider takes
// part while it is enabled and its node is active in the hierarchy; its box is its center and
// size in the node's local space, so it turns and scales with the node. Triggers are hit too.
// Layer masks select nodes by layer (bit n for layer n); -1 takes every layer.
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/media/Ray.h"

namespace engine {

class BoxCollider;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // of the face hit, in world space, unit length
  float distance = 0;
  BoxCollider* collider = nullptr;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int kDefaultRaycastLayers = -1;
  // The nearest hit within maxDistance (from the ray's origin, in world units).
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = kDefaultRaycastLayers);
  // Every hit within maxDistance, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            int layerMask = kDefaultRaycastLayers);
  // One collider alone (layer and activity not looked at).
  static bool Intersect(const BoxCollider& collider, const Ray& ray, RaycastHit& hit);
};

}  // namespace engine
