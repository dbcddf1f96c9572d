#pragma once
// engine::MeshFilter: the mesh a MeshRenderer draws. sharedMesh is the mesh as assigned (possibly
// none); mesh() gives this filter's own copy of it, made on first access (an empty mesh when
// there is none) and kept from then on.
#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"

namespace engine {

class MeshFilter : public Component {
  ENGINE_OBJECT(MeshFilter, Component, "engine.MeshFilter")
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return m_Mesh; }
  void set_sharedMesh(std::shared_ptr<Mesh> m) {
    m_Mesh = std::move(m);
    m_Own = false;
  }
  std::shared_ptr<Mesh> mesh();
  void set_mesh(std::shared_ptr<Mesh> m) {
    m_Mesh = std::move(m);
    m_Own = m_Mesh != nullptr;
  }

  static void Describe(Descriptor<MeshFilter>& d);

 private:
  std::shared_ptr<Mesh> m_Mesh;
  bool m_Own = false;  // run-time
};

}  // namespace engine
