#pragma once
// ArrowLine: an arrow stretched between two map points. The node's own four-vertex strip is
// placed at the middle, scaled along x to the length and turned to face the end, and its texture
// coordinates are rewritten so that the arrow texture repeats once per m_ArrowSize of length
// instead of stretching (the texture must wrap). Without a mesh the node is still placed.
#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class ArrowLine : public engine::Behaviour {
  ENGINE_OBJECT(ArrowLine, engine::Behaviour, "ArrowLine")
 public:
  // Map coordinates: the map's x and y become world x and z; z is the height (world y).
  void Draw(float startX, float startY, float endX, float endY) { Draw(startX, startY, endX, endY, 1.0f); }
  void Draw(float startX, float startY, float endX, float endY, float z);

  float m_ArrowSize = 1.0f;
  engine::Vector3 m_StartPos;
  engine::Vector3 m_EndPos;
  // Run-time: the mesh filter's own mesh, taken when the component is created.
  std::shared_ptr<engine::Mesh> m_Mesh;

  static void Describe(engine::Descriptor<ArrowLine>& d);

 protected:
  void Awake() override;

 private:
  void Draw(engine::Vector3 start, engine::Vector3 end);
  bool m_MeshTaken = false;
};

// Makes ArrowLine and UVdh known to the template reader.
void RegisterArrowTypes();
