/*
 * Samples the paths of moving nodes once a frame. The constructor and destructor keep a
 * process-wide list of instances, and a single LateUpdate hook, added with the first instance,
 * calls Sample on each of them.
 */
#include "engine/media/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

std::vector<TrailRenderer*>& Trails() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* list = new std::vector<TrailRenderer*>();
  return *list;
}

}  // namespace

TrailRenderer::TrailRenderer() {
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    Player::AddHook(FramePhase::LateUpdate, [] {
      // Loops over a copy, so a trail constructed meanwhile cannot invalidate the iteration.
      auto trails = Trails();
      for (TrailRenderer* t : trails) t->Sample(Time::time());
    });
  }
  Trails().push_back(this);
}

TrailRenderer::~TrailRenderer() {
  auto& v = Trails();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void TrailRenderer::Sample(float now) {
  if (!alive() || !node() || !node()->isLive() || !enabled()) return;
  // Expiry runs before the emitting check, so a trail that stopped emitting still fades out.
  std::erase_if(m_Points, [&](const Point& p) { return now - p.time > m_Time; });
  if (!m_Emitting) return;
  Vector3 pos = transform()->position();
  // Compares with the last recorded point, not the last frame, so slow movement adds up: at 0.04 a
  // frame and a minimum of 0.1, the third frame records a point.
  if (m_Points.empty() || Vector3::Distance(m_Points.back().position, pos) >= m_MinVertexDistance)
    m_Points.push_back({pos, now});
}

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3();
  return m_Points[static_cast<size_t>(index)].position;
}

void TrailRenderer::Clear() {
  m_Points.clear();
  ++m_ClearCount;
}

Bounds TrailRenderer::bounds() const {
  if (m_Points.empty()) return Renderer::bounds();
  Bounds b(m_Points[0].position, Vector3());
  for (auto& p : m_Points) b.Encapsulate(p.position);
  return b;
}

}  // namespace engine
