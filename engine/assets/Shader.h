#pragma once
// engine::Shader: a shader by name. Headless nothing is drawn with it; materials keep the name
// (Material::shader) and the painter looks at it. Find gives the same object for the same name
// while someone holds it; an empty name finds nothing.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Shader : public Object {
  ENGINE_OBJECT(Shader, Object, "engine.Shader")
 public:
  Shader() = default;
  static std::shared_ptr<Shader> Find(const std::string& name);
  // Every shader runs on the software painter.
  bool isSupported() const { return true; }
  // The render queue materials of this shader use unless they set their own.
  int renderQueue() const { return 3000; }
};

}  // namespace engine
