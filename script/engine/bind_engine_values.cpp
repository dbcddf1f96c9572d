// The engine's value types for scripts: vectors, rotations and colours here, rectangles, boxes,
// rays, matrices and the scalar helpers Mathf and Random in bind_engine_math.cpp. Values are
// copied in and out of Lua (a script never holds a reference into a transform), with their
// operators as metamethods and equality with the engine's tolerance.
#include <cstdio>
#include <string>

#include "engine/math/Math.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/EngineSteps.h"
#include "script/engine/ValueText.h"

namespace script {
namespace {

using engine::Color;
using engine::Color32;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

bool IsNumber(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
float NumberAt(lua_State* L, int idx) { return Traits<float>::Check(L, idx); }
template <class V>
const V& ValueAt(lua_State* L, int idx) {
  return Traits<V>::Check(L, idx);
}

// a * n, n * a, and (for types that have it) the component-wise a * b.
template <class V, bool ComponentWise>
V Multiply(lua_State* L) {
  if (IsNumber(L, 1)) return ValueAt<V>(L, 2) * NumberAt(L, 1);
  if (IsNumber(L, 2)) return ValueAt<V>(L, 1) * NumberAt(L, 2);
  if constexpr (ComponentWise) return ValueAt<V>(L, 1) * ValueAt<V>(L, 2);
  throw ArgError(2, "number expected, got " + std::string(luaL_typename(L, 2)));
}

template <class V, class B>
void Arithmetic(B& b) {
  b.Operator("__add", [](const V& x, const V& y) { return x + y; })
      .Operator("__sub", [](const V& x, const V& y) { return x - y; })
      .Operator("__div", [](const V& x, float d) { return x / d; })
      .Operator("__eq", [](const V& x, const V& y) { return x == y; });
}

void BindVectors(Binder& b) {
  auto v2 = b.Class<Vector2>("Engine.Vector2");
  v2.ValueType()
      .Constructor<>()
      .Constructor<float, float>()
      .Property("x", &Vector2::x, &Vector2::x)
      .Property("y", &Vector2::y, &Vector2::y)
      .Property("magnitude", &Vector2::magnitude)
      .Property("sqrMagnitude", &Vector2::sqrMagnitude)
      .Property("normalized", &Vector2::normalized)
      .StaticProperty("zero", &Vector2::zero)
      .StaticProperty("one", &Vector2::one)
      .StaticProperty("up", &Vector2::up)
      .StaticProperty("down", &Vector2::down)
      .StaticProperty("left", &Vector2::left)
      .StaticProperty("right", &Vector2::right)
      .Method("Set", &Vector2::Set, {"newX", "newY"})
      .Method("Normalize", &Vector2::Normalize)
      .Function("Distance", &Vector2::Distance, {"a", "b"})
      .Function("Dot", &Vector2::Dot, {"lhs", "rhs"})
      .Function("Lerp", &Vector2::Lerp, {"a", "b", "t"})
      .Function("LerpUnclamped", &Vector2::LerpUnclamped, {"a", "b", "t"})
      .Function("Scale", &Vector2::Scale, {"a", "b"})
      .Function("Min", &Vector2::Min, {"lhs", "rhs"})
      .Function("Max", &Vector2::Max, {"lhs", "rhs"})
      .Function("MoveTowards", &Vector2::MoveTowards, {"current", "target", "maxDistanceDelta"})
      .Function("ClampMagnitude", &Vector2::ClampMagnitude, {"vector", "maxLength"})
      .Function("Angle", &Vector2::Angle, {"from", "to"})
      .Operator("__unm", [](const Vector2& v) { return -v; })
      .Operator("__mul", &Multiply<Vector2, true>)
      .Operator("__tostring", [](const Vector2& v) {
        return Components({v.x, v.y});
      });
  Arithmetic<Vector2>(v2);

  auto v3 = b.Class<Vector3>("Engine.Vector3");
  v3.ValueType()
      .Constructor<>()
      .Constructor<float, float>()
      .Constructor<float, float, float>()
      .Property("x", &Vector3::x, &Vector3::x)
      .Property("y", &Vector3::y, &Vector3::y)
      .Property("z", &Vector3::z, &Vector3::z)
      .Property("magnitude", &Vector3::magnitude)
      .Property("sqrMagnitude", &Vector3::sqrMagnitude)
      .Property("normalized", &Vector3::normalized)
      .StaticProperty("zero", &Vector3::zero)
      .StaticProperty("one", &Vector3::one)
      .StaticProperty("up", &Vector3::up)
      .StaticProperty("down", &Vector3::down)
      .StaticProperty("left", &Vector3::left)
      .StaticProperty("right", &Vector3::right)
      .StaticProperty("forward", &Vector3::forward)
      .StaticProperty("back", &Vector3::back)
      .Method("Set", &Vector3::Set, {"newX", "newY", "newZ"})
      .Method("Normalize", [](Vector3& v) { v.Normalize(); })
      .Function("Dot", &Vector3::Dot, {"lhs", "rhs"})
      .Function("Cross", &Vector3::Cross, {"lhs", "rhs"})
      .Function("Distance", &Vector3::Distance, {"a", "b"})
      .Function("Magnitude", &Vector3::Magnitude, {"vector"})
      .Function("SqrMagnitude", &Vector3::SqrMagnitude, {"vector"})
      .Function("Normalize", [](Vector3 v) { return Vector3::Normalize(v); }, {"value"})
      .Function("Lerp", &Vector3::Lerp, {"a", "b", "t"})
      .Function("LerpUnclamped", &Vector3::LerpUnclamped, {"a", "b", "t"})
      .Function("Scale", &Vector3::Scale, {"a", "b"})
      .Function("Min", &Vector3::Min, {"lhs", "rhs"})
      .Function("Max", &Vector3::Max, {"lhs", "rhs"})
      .Function("MoveTowards", &Vector3::MoveTowards, {"current", "target", "maxDistanceDelta"})
      .Function("ClampMagnitude", &Vector3::ClampMagnitude, {"vector", "maxLength"})
      .Function("Project", &Vector3::Project, {"vector", "onNormal"})
      .Function("ProjectOnPlane", &Vector3::ProjectOnPlane, {"vector", "planeNormal"})
      .Function("Angle", &Vector3::Angle, {"from", "to"})
      .Operator("__unm", [](const Vector3& v) { return -v; })
      .Operator("__mul", &Multiply<Vector3, false>)
      .Operator("__tostring", [](const Vector3& v) {
        return Components({v.x, v.y, v.z});
      });
  Arithmetic<Vector3>(v3);
}

// Engine.Vector4's fields and constructors come with the render list (bind_engine_vector4.cpp);
// its operators and helpers are here with the other value types'.
void BindVector4Operators(Binder& b) {
  using engine::Vector4;
  auto v4 = b.Class<Vector4>("Engine.Vector4");
  v4.ValueType()
      .Property("magnitude", &Vector4::magnitude)
      .Property("sqrMagnitude", &Vector4::sqrMagnitude)
      .Property("normalized", &Vector4::normalized)
      .Function("Dot", &Vector4::Dot, {"a", "b"})
      .Function("Distance", &Vector4::Distance, {"a", "b"})
      .Function("Lerp", &Vector4::Lerp, {"a", "b", "t"})
      .Function("LerpUnclamped", &Vector4::LerpUnclamped, {"a", "b", "t"})
      .Function("Scale", &Vector4::Scale, {"a", "b"})
      .Operator("__unm", [](const Vector4& v) { return -v; })
      .Operator("__mul", &Multiply<Vector4, false>)
      .Operator("__tostring", [](const Vector4& v) {
        return Components({v.x, v.y, v.z, v.w});
      });
  Arithmetic<Vector4>(v4);
}

Vector3 EulerOf(const Quaternion& q) { return q.eulerAngles(); }

// A metamethod whose result kind depends on its operands, as a plain function inside the
// exception boundary.
template <int (*Run)(lua_State*)>
void RawOperator(Binder& b, const ClassInfo& cls, const char* metamethod) {
  lua_State* L = b.L();
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.metatable);
  lua_pushcfunction(L, &detail::Entry<Run>);
  lua_setfield(L, -2, metamethod);
  lua_pop(L, 1);
}

// q * q is a rotation, q * v the rotated vector.
int RotateOrCompose(lua_State* L) {
  const Quaternion& q = ValueAt<Quaternion>(L, 1);
  if (Traits<Vector3>::Match(L, 2) == 2)
    Push(L, q * ValueAt<Vector3>(L, 2));
  else
    Push(L, q * ValueAt<Quaternion>(L, 2));
  return 1;
}

void BindQuaternion(Binder& b) {
  auto q = b.Class<Quaternion>("Engine.Quaternion");
  RawOperator<&RotateOrCompose>(b, q.info(), "__mul");
  q.ValueType()
      .Constructor<>()
      .Constructor<float, float, float, float>()
      .Property("x", &Quaternion::x, &Quaternion::x)
      .Property("y", &Quaternion::y, &Quaternion::y)
      .Property("z", &Quaternion::z, &Quaternion::z)
      .Property("w", &Quaternion::w, &Quaternion::w)
      .Property("eulerAngles", &EulerOf, [](Quaternion& q, Vector3 e) { q.set_eulerAngles(e); })
      .Property("normalized", &Quaternion::normalized)
      .StaticProperty("identity", &Quaternion::identity)
      .Function("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); }, {"x", "y", "z"})
      .Function("Euler", [](Vector3 v) { return Quaternion::Euler(v); }, {"euler"})
      .Function("AngleAxis", &Quaternion::AngleAxis, {"angle", "axis"})
      .Function("FromToRotation", &Quaternion::FromToRotation, {"fromDirection", "toDirection"})
      .Function("LookRotation", [](Vector3 f) { return Quaternion::LookRotation(f); }, {"forward"})
      .Function("LookRotation", [](Vector3 f, Vector3 up) { return Quaternion::LookRotation(f, up); },
                {"forward", "upwards"})
      .Function("Inverse", &Quaternion::Inverse, {"rotation"})
      .Function("Normalize", &Quaternion::Normalize, {"q"})
      .Function("Slerp", &Quaternion::Slerp, {"a", "b", "t"})
      .Function("Lerp", &Quaternion::Lerp, {"a", "b", "t"})
      .Function("RotateTowards", &Quaternion::RotateTowards, {"from", "to", "maxDegreesDelta"})
      .Function("Dot", &Quaternion::Dot, {"a", "b"})
      .Function("Angle", &Quaternion::Angle, {"a", "b"})
      .Method("Set", [](Quaternion& q, float x, float y, float z, float w) { q = Quaternion(x, y, z, w); },
              {"newX", "newY", "newZ", "newW"})
      .Operator("__eq", [](const Quaternion& x, const Quaternion& y) { return x == y; })
      .Operator("__tostring", [](const Quaternion& q) {
        return Components({q.x, q.y, q.z, q.w});
      });
}

void BindColors(Binder& b) {
  auto color = b.Class<Color>("Engine.Color");
  color.ValueType()
      .Constructor<>()
      .Constructor<float, float, float>()
      .Constructor<float, float, float, float>()
      .Property("r", &Color::r, &Color::r)
      .Property("g", &Color::g, &Color::g)
      .Property("b", &Color::b, &Color::b)
      .Property("a", &Color::a, &Color::a)
      .Property("grayscale", &Color::grayscale)
      .Property("maxColorComponent", &Color::maxColorComponent)
      .StaticProperty("white", &Color::white)
      .StaticProperty("black", &Color::black)
      .StaticProperty("clear", &Color::clear)
      .StaticProperty("red", &Color::red)
      .StaticProperty("green", &Color::green)
      .StaticProperty("blue", &Color::blue)
      .StaticProperty("yellow", &Color::yellow)
      .StaticProperty("gray", &Color::gray)
      .StaticProperty("grey", &Color::gray)
      .StaticProperty("cyan", [] { return Color(0, 1, 1, 1); })
      .StaticProperty("magenta", [] { return Color(1, 0, 1, 1); })
      .Function("Lerp", &Color::Lerp, {"a", "b", "t"})
      .Function("LerpUnclamped", &Color::LerpUnclamped, {"a", "b", "t"})
      .Operator("__mul", &Multiply<Color, true>)
      .Operator("__tostring", [](const Color& c) {
        return Components({c.r, c.g, c.b, c.a});
      });
  Arithmetic<Color>(color);

  b.Class<Color32>("Engine.Color32")
      .ValueType()
      .Constructor<>()
      .Constructor<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>()
      .Property("r", &Color32::r, &Color32::r)
      .Property("g", &Color32::g, &Color32::g)
      .Property("b", &Color32::b, &Color32::b)
      .Property("a", &Color32::a, &Color32::a)
      .Function("Lerp", &Color32::Lerp, {"a", "b", "t"})
      // Conversions both ways, as assigning one to the other does in the engine.
      .Function("FromColor", [](const Color& c) { return Color32(c); }, {"color"})
      .Method("ToColor", [](const Color32& c) { return Color(c); })
      .Operator("__eq", [](const Color32& x, const Color32& y) { return x == y; })
      .Operator("__tostring", [](const Color32& c) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
        return std::string(buf);
      });
}

}  // namespace

std::string Components(std::initializer_list<float> values) {
  std::string out = "(";
  bool first = true;
  for (float v : values) {
    if (!first) out += ", ";
    out += std::to_string(v);
    first = false;
  }
  return out + ")";
}

void BindValueTypes(Binder& b) {
  BindVectors(b);
  BindVector4Operators(b);
  BindQuaternion(b);
  BindColors(b);
  BindMathValues(b);
}

}  // namespace script
