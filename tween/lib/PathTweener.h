#pragma once
// A movement along waypoints at constant speed: straight segments, or a Catmull-Rom curve
// measured with `resolution` samples per segment. The value at the start is waypoint 0; the
// given points follow. OnWaypointChange receives the index of each waypoint reached.
#include <functional>
#include <vector>

#include "tween/lib/Tweener.h"

namespace tween {

class PathTweener final : public Tweener {
 public:
  using Getter = std::function<Vector3()>;
  using Setter = std::function<void(Vector3)>;

  PathType pathType() const { return m_Type; }
  // Kept for the caller's orientation choices; the position follows the path in every mode.
  PathMode pathMode() const { return m_Mode; }
  int resolution() const { return m_Resolution; }
  // Waypoints including the start (known once the path has started).
  const std::vector<Vector3>& waypoints() const { return m_Waypoints; }
  float length() const { return m_Lengths.empty() ? 0.f : m_Lengths.back(); }
  // The point at `fraction` (0 to 1) of the path's length.
  Vector3 PointAt(float fraction) const;

 private:
  friend class TweenManager;

  void Setup(Getter getter, Setter setter, std::vector<Vector3> points, float duration, PathType type, PathMode mode,
             int resolution);
  void Startup() override;
  void Apply(int loopIndex, float eased, bool callbacks) override;
  void DoFrom(bool) override {}
  void Reset() override;
  Vector3 SegmentPoint(int segment, float u) const;
  int SamplesPerSegment() const { return m_Type == PathType::CatmullRom ? m_Resolution : 1; }

  Getter m_Getter;
  Setter m_Setter;
  PathType m_Type = PathType::Linear;
  PathMode m_Mode = PathMode::Full3D;
  int m_Resolution = 10;
  int m_Waypoint = -1;
  std::vector<Vector3> m_Points, m_Waypoints;
  std::vector<float> m_Lengths;  // cumulative length at each sample
};

}  // namespace tween
