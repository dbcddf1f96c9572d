#pragma once
// Geometry helpers of the map editor: boxes around node trees, the grid cells inside them, and
// snapping to odd and even integers. nearest() rounds halves to the even neighbour; every
// float-to-integer conversion saturates at the 32-bit range.
#include <cstdint>
#include <vector>

#include "engine/core/Node.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

class MapUtility {
 public:
  // The world box around the renderers of the tree (inactive nodes left out). With
  // ignoreParticleSystem, renderers on nodes with a particle system or with a mesh filter without
  // a mesh are dropped. No renderer: the empty box at the origin. A box flatter than 1 gets height
  // 10 around the same centre.
  static engine::Bounds GetChildrenCombineBounds(const engine::Node& parent, bool ignoreParticleSystem);
  // The centres (x, 0, z) of the cells inside the box, both odd and positive, x outer, z inner.
  static std::vector<engine::Vector3> GetContainsPos(const engine::Bounds& b);
  // Ground points (nearest x, 0, nearest z) of the tree's mesh vertices in world space, each at
  // least `distance` from the ones taken before.
  static std::vector<engine::Vector3> GetContainsPos(const engine::Node& go, float distance);
  static bool CanAddToListWithDistance(const std::vector<engine::Vector3>& list, engine::Vector3 pos, float distance);
  static std::int32_t ToEven(float num);
  static std::int32_t ToOdd(float num);
  // The integer nearest to v, halves to even, saturated.
  static std::int32_t Nearest(double v);
};
