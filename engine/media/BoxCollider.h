#pragma once
// engine::BoxCollider: a box in the node's local space. Headless nothing collides; the settings
// are kept for the code that builds and reads them.
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

class BoxCollider : public Component {
  ENGINE_OBJECT(BoxCollider, Component, "engine.BoxCollider")
 public:
  Vector3 center() const { return m_Center; }
  void set_center(Vector3 c) { m_Center = c; }
  Vector3 size() const { return m_Size; }
  void set_size(Vector3 s) { m_Size = s; }
  bool isTrigger() const { return m_IsTrigger; }
  void set_isTrigger(bool v) { m_IsTrigger = v; }
  bool enabled() const { return m_Enabled; }
  void set_enabled(bool v) { m_Enabled = v; }

  static void Describe(Descriptor<BoxCollider>& d);

 private:
  Vector3 m_Center;
  Vector3 m_Size = Vector3::one();
  bool m_IsTrigger = false;
  bool m_Enabled = true;
};

}  // namespace engine
