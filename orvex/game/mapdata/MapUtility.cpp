/*
 * Rounds coordinates to whole numbers and derives boxes and ground points from node trees. Nearest
 * is the base the other conversions rest on, so its handling of NaN and of the range limits
 * carries over to the points made here. The functions keep no state; results depend only on the
 * arguments and the current scene.
 */
#include "orvex/game/mapdata/MapUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/media/MeshFilter.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"

std::int32_t MapUtility::Nearest(double v) {
  // NaN fails both range tests below and would reach the cast, whose result is then undefined.
  if (std::isnan(v)) return 0;
  // So 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(v);  // the default rounding mode: halves to even
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

// The parity test reads the number before rounding. A whole 7 stays 7 and a whole 8 drops to 7.
std::int32_t MapUtility::ToOdd(float num) {
  const std::int32_t r = Nearest(num);
  return std::fmod(num, 2.0f) == 1.0f ? r : r - 1;
}

// The mirror of ToOdd: 8 stays 8 and 7 drops to 6.
std::int32_t MapUtility::ToEven(float num) {
  const std::int32_t r = Nearest(num);
  return std::fmod(num, 2.0f) == 0.0f ? r : r - 1;
}

engine::Bounds MapUtility::GetChildrenCombineBounds(const engine::Node& parent, bool ignoreParticleSystem) {
  std::vector<engine::Renderer*> renderers = parent.GetComponentsInChildren<engine::Renderer>(false);
  if (ignoreParticleSystem) {
    // Runs from the back so that an erase shifts only entries already looked at. A renderer
    // without any mesh filter stays, unless its node has a particle system.
    for (std::size_t i = renderers.size(); i-- > 0;) {
      const engine::Node* n = renderers[i]->node();
      const auto* filter = n->GetComponent<engine::MeshFilter>();
      if (n->GetComponent<engine::ParticleSystem>() || (filter && !filter->sharedMesh()))
        renderers.erase(renderers.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (renderers.empty()) return engine::Bounds();
  // Starting from the first renderer's box, not from zero, keeps the origin from being pulled into
  // the result.
  engine::Vector3 lo = renderers[0]->bounds().min(), hi = renderers[0]->bounds().max();
  for (const engine::Renderer* r : renderers) {
    const engine::Bounds b = r->bounds();
    lo = engine::Vector3::Min(lo, b.min());
    hi = engine::Vector3::Max(hi, b.max());
  }
  engine::Bounds box((lo + hi) * 0.5f, hi - lo);
  if (box.size().y < 1) box.set_size({box.size().x, 10, box.size().z});
  return box;
}

std::vector<engine::Vector3> MapUtility::GetContainsPos(const engine::Bounds& b) {
  std::vector<engine::Vector3> out;
  const engine::Vector3 lo = b.min(), hi = b.max();
  const float y = b.center.y;
  // The remainder of a negative odd number is -1 in C++, so negative coordinates fail this test.
  auto oddPositive = [](std::int64_t v) { return v % 2 == 1; };
  // The start may round to just below the box, which Contains sorts out later, and the upper edge
  // is excluded: x from 1.4 to 7 tries 1 to 6 and keeps 3 and 5.
  for (std::int64_t x = Nearest(lo.x); static_cast<double>(x) < hi.x; ++x) {
    if (!oddPositive(x)) continue;
    for (std::int64_t z = Nearest(lo.z); static_cast<double>(z) < hi.z; ++z) {
      if (!oddPositive(z)) continue;
      // Tested at the box's own middle height, so that y cannot decide the outcome.
      const engine::Vector3 p(static_cast<float>(x), y, static_cast<float>(z));
      if (b.Contains(p)) out.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
    }
  }
  return out;
}

std::vector<engine::Vector3> MapUtility::GetContainsPos(const engine::Node& go, float distance) {
  std::vector<engine::Vector3> out;
  for (const engine::MeshFilter* filter : go.GetComponentsInChildren<engine::MeshFilter>(false)) {
    const auto& mesh = filter->sharedMesh();
    if (!mesh) continue;
    const engine::Transform* t = filter->transform();
    for (const engine::Vector3& v : mesh->vertices()) {
      const engine::Vector3 w = t->TransformPoint(v);
      const engine::Vector3 p(static_cast<float>(Nearest(w.x)), 0.0f, static_cast<float>(Nearest(w.z)));
      // The distance test alone would let repeats through when distance is 0.
      if (std::find(out.begin(), out.end(), p) != out.end()) continue;
      // Earlier points win, so the result depends on vertex order. With distance 10 and equal z, x
      // values 0, 4, 12 keep 0 and 12: 4 is too close to 0, and being dropped it does not block
      // 12.
      if (CanAddToListWithDistance(out, p, distance)) out.push_back(p);
    }
  }
  return out;
}

bool MapUtility::CanAddToListWithDistance(const std::vector<engine::Vector3>& list, engine::Vector3 pos,
                                          float distance) {
  // Strictly less: a point exactly at the distance is accepted, as is the first point of an empty
  // list.
  for (const engine::Vector3& p : list)
    if (engine::Vector3::Distance(p, pos) < distance) return false;
  return true;
}
