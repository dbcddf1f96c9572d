// The engine's value types for scripts: vectors, rotations, colours, rectangles, boxes, rays and
// matrices, copied in and out of Lua (a script never holds a reference into a transform), with
// their operators as metamethods and equality with the engine's tolerance; and the scalar helpers
// Mathf and Random.
#include <cstdio>
#include <string>

#include "engine/math/Math.h"
#include "engine/media/Ray.h"
#include "script/engine/EngineClasses.h"

namespace script {
namespace {

using engine::Bounds;
using engine::Color;
using engine::Color32;
using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// "(1.000000, 2.000000)": every component with six decimals, as the engine has always shown them.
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

void BindRect(Binder& b) {
  b.Class<Rect>("Engine.Rect")
      .ValueType()
      .Constructor<>()
      .Constructor<float, float, float, float>()
      .Constructor([](Vector2 position, Vector2 size) { return Rect(position, size); })
      .Property("x", &Rect::x, &Rect::x)
      .Property("y", &Rect::y, &Rect::y)
      .Property("width", &Rect::width, &Rect::width)
      .Property("height", &Rect::height, &Rect::height)
      .Property("position", &Rect::position, &Rect::set_position)
      .Property("size", &Rect::size, &Rect::set_size)
      .Property("center", &Rect::center, &Rect::set_center)
      .Property("min", &Rect::min, &Rect::set_min)
      .Property("max", &Rect::max, &Rect::set_max)
      .Property("xMin", &Rect::xMin, &Rect::set_xMin)
      .Property("xMax", &Rect::xMax, &Rect::set_xMax)
      .Property("yMin", &Rect::yMin, &Rect::set_yMin)
      .Property("yMax", &Rect::yMax, &Rect::set_yMax)
      .StaticProperty("zero", &Rect::zero)
      .Function("MinMaxRect", &Rect::MinMaxRect, {"xmin", "ymin", "xmax", "ymax"})
      .Method("Contains", [](const Rect& r, Vector2 p) { return r.Contains(p); }, {"point"})
      .Method("Overlaps", &Rect::Overlaps, {"other"})
      .Operator("__eq", [](const Rect& x, const Rect& y) { return x == y; })
      .Operator("__tostring", [](const Rect& r) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width, r.height);
        return std::string(buf);
      });
}

void BindBoundsAndRay(Binder& b) {
  b.Class<Bounds>("Engine.Bounds")
      .ValueType()
      .Constructor<>()
      .Constructor<Vector3, Vector3>()
      .Property(
          "center", [](const Bounds& x) { return x.center; }, &Bounds::set_center)
      .Property(
          "extents", [](const Bounds& x) { return x.extents; }, &Bounds::set_extents)
      .Property("size", &Bounds::size, &Bounds::set_size)
      .Property("min", &Bounds::min, &Bounds::set_min)
      .Property("max", &Bounds::max, &Bounds::set_max)
      .Method("SetMinMax", &Bounds::SetMinMax, {"min", "max"})
      .Method("Encapsulate", [](Bounds& x, Vector3 p) { x.Encapsulate(p); }, {"point"})
      .Method("Encapsulate", [](Bounds& x, const Bounds& o) { x.Encapsulate(o); }, {"bounds"})
      .Method("Expand", [](Bounds& x, float a) { x.Expand(a); }, {"amount"})
      .Method("Expand", [](Bounds& x, Vector3 a) { x.Expand(a); }, {"amount"})
      .Method("Contains", &Bounds::Contains, {"point"})
      .Method("Intersects", &Bounds::Intersects, {"bounds"})
      .Method("ClosestPoint", &Bounds::ClosestPoint, {"point"})
      .Method("SqrDistance", &Bounds::SqrDistance, {"point"})
      .Operator("__eq", [](const Bounds& x, const Bounds& y) { return x == y; })
      .Operator("__tostring", [](const Bounds& x) {
        return "Center: " + Components({x.center.x, x.center.y, x.center.z}) +
               ", Extents: " + Components({x.extents.x, x.extents.y, x.extents.z});
      });

  b.Class<Ray>("Engine.Ray")
      .ValueType()
      .Constructor<>()
      .Constructor<Vector3, Vector3>()
      .Property(
          "origin", [](const Ray& r) { return r.origin; }, [](Ray& r, Vector3 o) { r.origin = o; })
      // The direction stays a unit vector, as the constructor makes it.
      .Property(
          "direction", [](const Ray& r) { return r.direction; },
          [](Ray& r, Vector3 d) { r.direction = d.normalized(); })
      .Method("GetPoint", &Ray::GetPoint, {"distance"})
      .Operator("__tostring", [](const Ray& r) {
        return "Origin: " + Components({r.origin.x, r.origin.y, r.origin.z}) +
               ", Dir: " + Components({r.direction.x, r.direction.y, r.direction.z});
      });
}

template <int Row, int Col, class B>
void MatrixEntry(B& b) {
  static const std::string name = "m" + std::to_string(Row) + std::to_string(Col);
  b.Property(
      name, [](const Matrix4x4& m) { return m.m(Row, Col); }, [](Matrix4x4& m, float v) { m.m(Row, Col) = v; });
}

template <class B, int... I>
void Entries(B& b, std::integer_sequence<int, I...>) {
  (MatrixEntry<I / 4, I % 4>(b), ...);
}

void BindMatrix(Binder& b) {
  auto m = b.Class<Matrix4x4>("Engine.Matrix4x4");
  m.ValueType()
      .Constructor<>()
      .StaticProperty("identity", &Matrix4x4::identity)
      .StaticProperty("zero", &Matrix4x4::zero)
      .Property("inverse", &Matrix4x4::inverse)
      .Property("transpose", &Matrix4x4::transpose)
      .Property("determinant", &Matrix4x4::determinant)
      .Property("isIdentity", &Matrix4x4::isIdentity)
      .Property("rotation", &Matrix4x4::rotation)
      .Property("lossyScale", &Matrix4x4::lossyScale)
      .Function("TRS", &Matrix4x4::TRS, {"pos", "q", "s"})
      .Function("Translate", &Matrix4x4::Translate, {"vector"})
      .Function("Rotate", &Matrix4x4::Rotate, {"q"})
      .Function("Scale", &Matrix4x4::Scale, {"vector"})
      .Function("Ortho", &Matrix4x4::Ortho, {"left", "right", "bottom", "top", "zNear", "zFar"})
      .Function("Perspective", &Matrix4x4::Perspective, {"fov", "aspect", "zNear", "zFar"})
      .Function("LookAt", &Matrix4x4::LookAt, {"from", "to", "up"})
      .Method("GetPosition", &Matrix4x4::GetPosition)
      .Method("GetColumn", [](const Matrix4x4& x, int c) { return x.GetColumn(c & 3); }, {"index"})
      .Method("GetRow", [](const Matrix4x4& x, int r) { return x.GetRow(r & 3); }, {"index"})
      .Method("SetColumn", [](Matrix4x4& x, int c, engine::Vector4 v) { x.SetColumn(c & 3, v); }, {"index", "column"})
      .Method("SetRow", [](Matrix4x4& x, int r, engine::Vector4 v) { x.SetRow(r & 3, v); }, {"index", "row"})
      .Method("MultiplyPoint", &Matrix4x4::MultiplyPoint, {"point"})
      .Method("MultiplyPoint3x4", &Matrix4x4::MultiplyPoint3x4, {"point"})
      .Method("MultiplyVector", &Matrix4x4::MultiplyVector, {"vector"})
      .Method("GetValue", [](const Matrix4x4& x, int row, int col) { return x.m(row & 3, col & 3); }, {"row", "column"})
      .Method("SetValue", [](Matrix4x4& x, int row, int col, float v) { x.m(row & 3, col & 3) = v; },
              {"row", "column", "value"})
      .Operator("__mul", [](const Matrix4x4& x, const Matrix4x4& y) { return x * y; })
      .Operator("__eq", [](const Matrix4x4& x, const Matrix4x4& y) { return x == y; })
      .Operator("__tostring", [](const Matrix4x4& x) {
        std::string out;
        char buf[64];
        for (int r = 0; r < 4; ++r) {
          std::snprintf(buf, sizeof buf, "%.5f\t%.5f\t%.5f\t%.5f\n", x.m(r, 0), x.m(r, 1), x.m(r, 2), x.m(r, 3));
          out += buf;
        }
        return out;
      });
  Entries(m, std::make_integer_sequence<int, 16>());
}

void BindMathf(Binder& b) {
  b.StaticClass("Engine.Mathf")
      .Constant("PI", Mathf::PI)
      .Constant("Infinity", Mathf::Infinity)
      .Constant("NegativeInfinity", Mathf::NegativeInfinity)
      .Constant("Deg2Rad", Mathf::Deg2Rad)
      .Constant("Rad2Deg", Mathf::Rad2Deg)
      .Constant("Epsilon", Mathf::Epsilon)
      .Function("Abs", [](float v) { return Mathf::Abs(v); }, {"f"})
      .Function("Abs", [](int v) { return Mathf::Abs(v); }, {"value"})
      .Function("Min", [](float a, float c) { return Mathf::Min(a, c); }, {"a", "b"})
      .Function("Min", [](int a, int c) { return Mathf::Min(a, c); }, {"a", "b"})
      .Function("Max", [](float a, float c) { return Mathf::Max(a, c); }, {"a", "b"})
      .Function("Max", [](int a, int c) { return Mathf::Max(a, c); }, {"a", "b"})
      .Function("Clamp", [](float v, float lo, float hi) { return Mathf::Clamp(v, lo, hi); }, {"value", "min", "max"})
      .Function("Clamp", [](int v, int lo, int hi) { return Mathf::Clamp(v, lo, hi); }, {"value", "min", "max"})
      .Function("Clamp01", &Mathf::Clamp01, {"value"})
      .Function("Sin", &Mathf::Sin, {"f"})
      .Function("Cos", &Mathf::Cos, {"f"})
      .Function("Tan", &Mathf::Tan, {"f"})
      .Function("Asin", &Mathf::Asin, {"f"})
      .Function("Acos", &Mathf::Acos, {"f"})
      .Function("Atan", &Mathf::Atan, {"f"})
      .Function("Atan2", &Mathf::Atan2, {"y", "x"})
      .Function("Sqrt", &Mathf::Sqrt, {"f"})
      .Function("Pow", &Mathf::Pow, {"f", "p"})
      .Function("Exp", &Mathf::Exp, {"power"})
      .Function("Log", [](float v) { return Mathf::Log(v); }, {"f"})
      .Function("Log", [](float v, float base) { return Mathf::Log(v, base); }, {"f", "p"})
      .Function("Log10", &Mathf::Log10, {"f"})
      .Function("Floor", &Mathf::Floor, {"f"})
      .Function("Ceil", &Mathf::Ceil, {"f"})
      .Function("Round", &Mathf::Round, {"f"})
      .Function("FloorToInt", &Mathf::FloorToInt, {"f"})
      .Function("CeilToInt", &Mathf::CeilToInt, {"f"})
      .Function("RoundToInt", &Mathf::RoundToInt, {"f"})
      .Function("Sign", &Mathf::Sign, {"f"})
      .Function("Lerp", &Mathf::Lerp, {"a", "b", "t"})
      .Function("LerpUnclamped", &Mathf::LerpUnclamped, {"a", "b", "t"})
      .Function("InverseLerp", &Mathf::InverseLerp, {"a", "b", "value"})
      .Function("LerpAngle", &Mathf::LerpAngle, {"a", "b", "t"})
      .Function("DeltaAngle", &Mathf::DeltaAngle, {"current", "target"})
      .Function("MoveTowards", &Mathf::MoveTowards, {"current", "target", "maxDelta"})
      .Function("Repeat", &Mathf::Repeat, {"t", "length"})
      .Function("PingPong", &Mathf::PingPong, {"t", "length"})
      .Function("SmoothStep", &Mathf::SmoothStep, {"from", "to", "t"})
      .Function("Approximately", &Mathf::Approximately, {"a", "b"})
      .Function("IsPowerOfTwo", &Mathf::IsPowerOfTwo, {"value"})
      .Function("NextPowerOfTwo", &Mathf::NextPowerOfTwo, {"value"})
      .Function("ClosestPowerOfTwo", &Mathf::ClosestPowerOfTwo, {"value"});

  using engine::Random;
  b.StaticClass("Engine.Random")
      .StaticProperty("value", &Random::value)
      .StaticProperty("insideUnitCircle", &Random::insideUnitCircle)
      .StaticProperty("insideUnitSphere", &Random::insideUnitSphere)
      .StaticProperty("onUnitSphere", &Random::onUnitSphere)
      .Function("InitState", [](lua_Integer seed) { Random::InitState(static_cast<std::uint32_t>(seed)); }, {"seed"})
      .Function("Range", [](int lo, int hi) { return Random::Range(lo, hi); }, {"minInclusive", "maxExclusive"})
      .Function("Range", [](float lo, float hi) { return Random::Range(lo, hi); }, {"minInclusive", "maxInclusive"});
}

}  // namespace

void BindValueTypes(Binder& b) {
  BindVectors(b);
  BindVector4Operators(b);
  BindQuaternion(b);
  BindColors(b);
  BindRect(b);
  BindBoundsAndRay(b);
  BindMatrix(b);
  BindMathf(b);
}

}  // namespace script
