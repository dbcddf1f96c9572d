#pragma once
// engine::FieldValue: the value of one serialisable component field, as templates load it, the
// object-to-JSON writer writes it and the script layer converts it. A tagged union of the field
// kinds (FieldType): scalars, text, math values, an enum's integer, an object reference, a list.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Object;

enum class FieldType {
  None,
  Bool,
  Int,    // int32
  Long,   // int64
  Float,  // float32
  Double,
  String,  // UTF-8
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Color32,
  Rect,
  Bounds,
  Enum,       // stored as its integer value
  ObjectRef,  // a node, component or asset (may be unset)
  List,       // elements of one kind, see FieldInfo::elementType
};

const char* FieldTypeName(FieldType t);

class FieldValue {
 public:
  using List = std::vector<FieldValue>;
  using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                               engine::Vector2, engine::Vector3, engine::Vector4, engine::Quaternion, engine::Color,
                               engine::Color32, engine::Rect, engine::Bounds, std::shared_ptr<Object>, List>;

  FieldValue() = default;
  // Out of line, with the copies and the destructor: the storage's variant machinery is then
  // compiled once, not in every file that reads or writes a field.
  FieldValue(bool v);
  FieldValue(std::int32_t v);
  FieldValue(std::int64_t v);
  FieldValue(float v);
  FieldValue(double v);
  FieldValue(std::string v);
  FieldValue(const char* v);
  FieldValue(engine::Vector2 v);
  FieldValue(engine::Vector3 v);
  FieldValue(engine::Vector4 v);
  FieldValue(engine::Quaternion v);
  FieldValue(engine::Color v);
  FieldValue(engine::Color32 v);
  FieldValue(engine::Rect v);
  FieldValue(engine::Bounds v);
  FieldValue(std::shared_ptr<Object> v);
  FieldValue(List v);
  FieldValue(const FieldValue& other);
  FieldValue(FieldValue&& other) noexcept;
  FieldValue& operator=(const FieldValue& other);
  FieldValue& operator=(FieldValue&& other) noexcept;
  ~FieldValue();
  static FieldValue Enum(std::int64_t v) {
    FieldValue f(v);
    f.m_Type = FieldType::Enum;
    return f;
  }
  static FieldValue NullRef() { return FieldValue(std::shared_ptr<Object>()); }

  FieldType type() const { return m_Type; }
  bool isNone() const { return m_Type == FieldType::None; }
  bool isNumber() const {
    return m_Type == FieldType::Int || m_Type == FieldType::Long || m_Type == FieldType::Float ||
           m_Type == FieldType::Double || m_Type == FieldType::Enum || m_Type == FieldType::Bool;
  }

  // Typed reads. Numbers convert between each other (bool counts as 0/1); any other mismatch
  // raises ArgumentException naming both kinds.
  bool AsBool() const;
  std::int64_t AsInteger() const;
  double AsDouble() const;
  const std::string& AsString() const;
  const std::shared_ptr<Object>& AsObject() const;
  const List& AsList() const;
  template <class T>
  const T& As() const {
    if (const T* p = std::get_if<T>(&m_V)) return *p;
    ThrowMismatch(FieldType::None);
  }
  const Storage& storage() const { return m_V; }

  friend bool operator==(const FieldValue& a, const FieldValue& b);
  friend bool operator!=(const FieldValue& a, const FieldValue& b) { return !(a == b); }

 private:
  [[noreturn]] void ThrowMismatch(FieldType wanted) const;

  FieldType m_Type = FieldType::None;
  Storage m_V;
};

}  // namespace engine
