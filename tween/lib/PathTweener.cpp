/*
 * Moves a value along a path by distance instead of by curve parameter. Startup builds the
 * waypoints and a table of cumulative lengths, PointAt searches that table to turn a fraction into
 * a segment and position, and Apply writes the point and reports waypoints. Startup has to run
 * before the others give useful results, because the table is empty until then.
 */
#include "tween/lib/PathTweener.h"

#include <algorithm>

namespace tween {

void PathTweener::Setup(Getter getter, Setter setter, std::vector<Vector3> points, float duration, PathType type,
                        PathMode mode, int resolution) {
  m_Getter = std::move(getter);
  m_Setter = std::move(setter);
  m_Points = std::move(points);
  m_Duration = duration;
  m_Speed = duration;
  m_Type = type;
  m_Mode = mode;
  // Used as a divisor for curves, so it must be at least 1.
  m_Resolution = std::max(resolution, 1);
}

Vector3 PathTweener::SegmentPoint(int i, float u) const {
  const int last = static_cast<int>(m_Waypoints.size()) - 1;
  const Vector3 p1 = m_Waypoints[i], p2 = m_Waypoints[std::min(i + 1, last)];
  if (m_Type == PathType::Linear) return p1 + (p2 - p1) * u;
  // Neighbours beyond either end are replaced by the end waypoint itself. The curve passes through
  // p1 at u = 0 and p2 at u = 1.
  const Vector3 p0 = m_Waypoints[std::max(i - 1, 0)], p3 = m_Waypoints[std::min(i + 2, last)];
  const float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 +
          (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
         0.5f;
}

void PathTweener::Startup() {
  const Vector3 start = m_Getter ? m_Getter() : Vector3{};
  m_Waypoints.clear();
  m_Waypoints.push_back(start);
  // Relative points are each offset from the start, not from the previous point: from x = 1,
  // offsets 2 and 4 give 3 and 5.
  for (const Vector3& p : m_Points) m_Waypoints.push_back(m_IsRelative ? start + p : p);
  m_Lengths.clear();
  m_Lengths.push_back(0);
  const int samples = SamplesPerSegment();
  for (int i = 0; i + 1 < static_cast<int>(m_Waypoints.size()); ++i) {
    Vector3 prev = m_Waypoints[i];
    // Entry k of the table belongs to segment k / samples. Three waypoints with 10 samples give 21
    // entries, counting the leading 0.
    for (int s = 1; s <= samples; ++s) {
      const Vector3 p = SegmentPoint(i, static_cast<float>(s) / static_cast<float>(samples));
      m_Lengths.push_back(m_Lengths.back() + Magnitude(p - prev));
      prev = p;
    }
  }
  ApplySpeed(length());
}

Vector3 PathTweener::PointAt(float fraction) const {
  if (m_Waypoints.size() < 2) return m_Waypoints.empty() ? Vector3{} : m_Waypoints[0];
  const float total = length();
  const int samples = SamplesPerSegment();
  const int count = static_cast<int>(m_Lengths.size()) - 1;
  int k;
  float local;
  // With no length, distance cannot tell samples apart, so the fraction picks one by index.
  if (total <= 0) {
    k = std::clamp(static_cast<int>(fraction * static_cast<float>(count)), 0, count - 1);
    local = 0;
  } else {
    const float d = std::clamp(fraction, 0.f, 1.f) * total;
    // Finds the last entry not above d. For lengths 0, 2, 5 and d = 3, k is 1 and local is 1/3.
    k = static_cast<int>(std::upper_bound(m_Lengths.begin(), m_Lengths.end(), d) - m_Lengths.begin()) - 1;
    // At the full length the search runs past the last span; the clamp brings it back, with local
    // = 1.
    k = std::clamp(k, 0, count - 1);
    const float span = m_Lengths[k + 1] - m_Lengths[k];
    local = span > 0 ? (d - m_Lengths[k]) / span : 0.f;
  }
  const int segment = k / samples;
  const float u = (static_cast<float>(k % samples) + local) / static_cast<float>(samples);
  return SegmentPoint(segment, u);
}

void PathTweener::Apply(int, float eased, bool callbacks) {
  const Vector3 v = PointAt(eased);
  if (m_Setter) m_Setter(m_Snapping ? ValueOps<Vector3>::Snap(v) : v);
  // The setter is caller code and may have killed the tween, so this is checked after it.
  if (m_Waypoints.size() < 2 || m_Killed) return;
  // The waypoint reached last: the start of the segment the distance falls in, the end at 1.
  const int segments = static_cast<int>(m_Waypoints.size()) - 1;
  int reached;
  if (eased >= 1) {
    reached = segments;
  } else {
    const float d = std::max(eased, 0.f) * length();
    const int samples = SamplesPerSegment();
    const int k = static_cast<int>(std::upper_bound(m_Lengths.begin(), m_Lengths.end(), d) - m_Lengths.begin()) - 1;
    reached = std::clamp(k / samples, 0, segments);
  }
  if (reached == m_Waypoint) return;
  // Going forward, every waypoint passed in this step is reported in order.
  const int first = reached > m_Waypoint ? m_Waypoint + 1 : reached;
  // Stored even when callbacks are off, so waypoints passed silently are not reported later. Going
  // backward from 3 to 1 reports only 1.
  m_Waypoint = reached;
  if (!callbacks || !waypointCallback()) return;
  // Runs a copy, so a callback that replaces or clears the stored one does not destroy the
  // function being executed.
  const WaypointCallback run = *waypointCallback();
  for (int i = first; i <= reached && !m_Killed; ++i) run(i);
}

void PathTweener::Reset() {
  Tweener::Reset();
  m_Getter = nullptr;
  m_Setter = nullptr;
  m_Waypoint = -1;
  m_Points.clear();
  m_Waypoints.clear();
  m_Lengths.clear();
}

}  // namespace tween
