#pragma once
// engine::TrailRenderer: a trail behind a moving node. While emitting, after each frame's late
// update it records the node's position when it has moved at least minVertexDistance, and drops
// points older than `time` seconds. Clear() removes every point.
#include <vector>

#include "engine/media/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
  ENGINE_OBJECT(TrailRenderer, Renderer, "engine.TrailRenderer")
 public:
  TrailRenderer();
  ~TrailRenderer() override;

  float time() const { return m_Time; }
  void set_time(float t) { m_Time = t < 0 ? 0 : t; }
  bool emitting() const { return m_Emitting; }
  void set_emitting(bool e) { m_Emitting = e; }
  float minVertexDistance() const { return m_MinVertexDistance; }
  void set_minVertexDistance(float d) { m_MinVertexDistance = d; }
  int positionCount() const { return static_cast<int>(m_Points.size()); }
  Vector3 GetPosition(int index) const;
  void Clear();
  int clearCount() const { return m_ClearCount; }
  Bounds bounds() const override;

  static void Describe(Descriptor<TrailRenderer>& d);

  // The frame loop's sampling step (registered once).
  void Sample(float now);

 private:
  struct Point {
    Vector3 position;
    float time;
  };
  float m_Time = 5;
  bool m_Emitting = true;
  float m_MinVertexDistance = 0.1f;
  std::vector<Point> m_Points;
  int m_ClearCount = 0;
};

}  // namespace engine
