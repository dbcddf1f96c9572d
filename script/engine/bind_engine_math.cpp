// The engine's rectangles, boxes, rays and matrices for scripts, copied in and out of Lua like
// the other value types, and the scalar helpers Mathf and Random.
#include <cstdio>
#include <string>

#include "engine/math/Math.h"
#include "engine/media/Ray.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/EngineSteps.h"
#include "script/engine/ValueText.h"

namespace script {
namespace {

using engine::Bounds;
using engine::Mathf;
using engine::Matrix4x4;
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// Registers the engine's geometry value types and two classes of static helpers with the script
// binder, in chained calls that pair a script name with a member pointer or a lambda.
// BindMathValues is the entry point and runs the four steps in turn; they share nothing but the
// Binder handed to each. A lambda stands in where a C++ name has several overloads, where an
// argument is adjusted before the call, or where a field is read directly. The sixteen matrix
// entries are generated from templates once the rest of the matrix class is registered.
void BindRect(Binder& b) {
  // The fields x, y, width and height pass the same member pointer twice, once for reading and
  // once for writing. The other writable properties pair a getter with a set_ function, so a write
  // to center or xMax runs engine code instead of storing one float. MinMaxRect is a Function, not
  // a Method, so it is called on the class and needs no rectangle.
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
        // A rectangle of 1, 2, 3.5 and 4 prints as (x:1.00, y:2.00, width:3.50, height:4.00). The
        // size passed to snprintf keeps the write inside the buffer and the text terminated,
        // whatever the length of the numbers.
        char buf[128];
        std::snprintf(buf, sizeof buf, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width, r.height);
        return std::string(buf);
      });
}

void BindBoundsAndRay(Binder& b) {
  // Encapsulate and Expand are each registered twice under one script name. The lambdas fix the
  // parameter type of each form, which a bare member pointer cannot do for an overloaded name.
  // Methods that change the box take it by non-const reference, so the change lands in the object
  // they were given. The center and extents are read as fields but written through their setters.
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
        // The text shows the two stored fields, center and extents; size, min and max come from
        // functions and are left out. Components formats both triples, so they look alike.
        return "Center: " + Components({x.center.x, x.center.y, x.center.z}) +
               ", Extents: " + Components({x.extents.x, x.extents.y, x.extents.z});
      });

  // The origin is stored exactly as given, but a direction is normalized on every assignment:
  // writing (0, 3, 4) stores (0, 0.6, 0.8). Reading the property back therefore need not return
  // the vector that was written.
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

// Adds one read-write property for a single matrix entry. Row and Col are template arguments, not
// function arguments, so both lambdas can use them without a capture.
template <int Row, int Col, class B>
void MatrixEntry(B& b) {
  // Each instantiation has its own static string, built on the first call and alive until the
  // program ends, so the name outlasts this call. Row 1 and Col 2 give "m12", row first.
  static const std::string name = "m" + std::to_string(Row) + std::to_string(Col);
  b.Property(
      name, [](const Matrix4x4& m) { return m.m(Row, Col); }, [](Matrix4x4& m, float v) { m.m(Row, Col) = v; });
}

// Expands to one MatrixEntry call per index, run left to right by the comma fold. The index is
// split row by row: 6 gives 6 / 4 = 1 and 6 % 4 = 2, which is m12. This numbering only chooses the
// names and says nothing about how the matrix stores its entries.
template <class B, int... I>
void Entries(B& b, std::integer_sequence<int, I...>) {
  (MatrixEntry<I / 4, I % 4>(b), ...);
}

void BindMatrix(Binder& b) {
  // The class builder is kept in a variable because Entries needs it again after the chain below
  // has ended.
  auto m = b.Class<Matrix4x4>("Engine.Matrix4x4");
  // Row and column indices from scripts are masked with & 3, so they always land in 0 to 3: 4
  // becomes 0, 5 becomes 1 and -1 becomes 3. An index out of range therefore wraps to another row
  // or column and raises no error. The inverse, transpose and other derived properties have no
  // setter; a script changes a matrix through SetRow, SetColumn, SetValue or the single entries.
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
        // The text has one line per row, with a tab between columns and a newline after each row,
        // the last one included. The first row of an identity matrix is 1.00000 followed by three
        // 0.00000, 32 characters with its separators.
        std::string out;
        char buf[64];
        for (int r = 0; r < 4; ++r) {
          std::snprintf(buf, sizeof buf, "%.5f\t%.5f\t%.5f\t%.5f\n", x.m(r, 0), x.m(r, 1), x.m(r, 2), x.m(r, 3));
          out += buf;
        }
        return out;
      });
  // Indices 0 to 15 cover m00 to m33. The sequence must stay at 16, because index 16 would ask for
  // row 4.
  Entries(m, std::make_integer_sequence<int, 16>());
}

void BindMathf(Binder& b) {
  // Abs, Min, Max and Clamp each have a float and an int form under one name, so whole numbers can
  // go to the int overload without passing through float. Log is overloaded by argument count
  // instead: the second argument, shown to scripts as p, is the base.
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
  // The seed arrives as a lua_Integer and the cast keeps its low 32 bits, so -1 becomes
  // 4294967295, and seeds that differ by a multiple of 4294967296 are the same seed. The argument
  // names of Range mark how its two forms differ: the upper bound is exclusive for integers and
  // inclusive for floats. Keep both forms, or whole-number calls would lose that distinction.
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

// The one function here with external linkage; the steps it calls are private to this source file.
void BindMathValues(Binder& b) {
  BindRect(b);
  BindBoundsAndRay(b);
  BindMatrix(b);
  BindMathf(b);
}

}  // namespace script
