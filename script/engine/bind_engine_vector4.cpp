#include "engine/math/Vector4.h"
#include "script/engine/bind_engine_render.h"

namespace script {

// A plain value type: fields, constructors and constants; operators join the other value types'.
void BindVector4(Binder& b) {
  using engine::Vector4;
  b.Class<Vector4>("Engine.Vector4")
      .ValueType()
      .Constructor<>()
      .Constructor<float, float>()
      .Constructor<float, float, float>()
      .Constructor<float, float, float, float>()
      .Property("x", &Vector4::x, &Vector4::x)
      .Property("y", &Vector4::y, &Vector4::y)
      .Property("z", &Vector4::z, &Vector4::z)
      .Property("w", &Vector4::w, &Vector4::w)
      .StaticProperty("zero", &Vector4::zero)
      .StaticProperty("one", &Vector4::one);
}

}  // namespace script
