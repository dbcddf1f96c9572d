/*
 * Builds tagged field values and reads them back, converting between number kinds and raising
 * ArgumentException on other mismatches. Constructors set the tag and the variant's alternative
 * together, and the typed reads rely on that pairing: they check the tag, then take the
 * alternative with std::get. The numeric reads call each other without looping, because AsInteger
 * passes just the floating kinds to AsDouble, which passes just the others back.
 */
#include "engine/core/FieldValue.h"

#include "engine/base/Exception.h"
#include "engine/core/Descriptor.h"

namespace engine {

FieldValue::FieldValue(bool v) : m_Type(FieldType::Bool), m_V(v) {}
FieldValue::FieldValue(std::int32_t v) : m_Type(FieldType::Int), m_V(v) {}
// FieldValue::Enum builds through this constructor and then changes the tag, so Long and Enum
// share the int64 alternative.
FieldValue::FieldValue(std::int64_t v) : m_Type(FieldType::Long), m_V(v) {}
FieldValue::FieldValue(float v) : m_Type(FieldType::Float), m_V(v) {}
FieldValue::FieldValue(double v) : m_Type(FieldType::Double), m_V(v) {}
FieldValue::FieldValue(std::string v) : m_Type(FieldType::String), m_V(std::move(v)) {}
// Keeps literals out of the bool overload: pointer to bool is a standard conversion and would beat
// the one to std::string. v must not be null.
FieldValue::FieldValue(const char* v) : m_Type(FieldType::String), m_V(std::string(v)) {}
FieldValue::FieldValue(engine::Vector2 v) : m_Type(FieldType::Vector2), m_V(v) {}
FieldValue::FieldValue(engine::Vector3 v) : m_Type(FieldType::Vector3), m_V(v) {}
FieldValue::FieldValue(engine::Vector4 v) : m_Type(FieldType::Vector4), m_V(v) {}
FieldValue::FieldValue(engine::Quaternion v) : m_Type(FieldType::Quaternion), m_V(v) {}
FieldValue::FieldValue(engine::Color v) : m_Type(FieldType::Color), m_V(v) {}
FieldValue::FieldValue(engine::Color32 v) : m_Type(FieldType::Color32), m_V(v) {}
FieldValue::FieldValue(engine::Rect v) : m_Type(FieldType::Rect), m_V(v) {}
FieldValue::FieldValue(engine::Bounds v) : m_Type(FieldType::Bounds), m_V(v) {}
// A null pointer still gets the ObjectRef tag, so an unset reference differs from a None value.
FieldValue::FieldValue(std::shared_ptr<Object> v) : m_Type(FieldType::ObjectRef), m_V(std::move(v)) {}
FieldValue::FieldValue(List v) : m_Type(FieldType::List), m_V(std::move(v)) {}
FieldValue::FieldValue(const FieldValue& other) = default;
// The source keeps its tag: a moved-from String still reports String, not None.
FieldValue::FieldValue(FieldValue&& other) noexcept = default;
FieldValue& FieldValue::operator=(const FieldValue& other) = default;
FieldValue& FieldValue::operator=(FieldValue&& other) noexcept = default;
FieldValue::~FieldValue() = default;

const char* FieldTypeName(FieldType t) {
  switch (t) {
    case FieldType::None:
      return "None";
    case FieldType::Bool:
      return "Bool";
    case FieldType::Int:
      return "Int";
    case FieldType::Long:
      return "Long";
    case FieldType::Float:
      return "Float";
    case FieldType::Double:
      return "Double";
    case FieldType::String:
      return "String";
    case FieldType::Vector2:
      return "Vector2";
    case FieldType::Vector3:
      return "Vector3";
    case FieldType::Vector4:
      return "Vector4";
    case FieldType::Quaternion:
      return "Quaternion";
    case FieldType::Color:
      return "Color";
    case FieldType::Color32:
      return "Color32";
    case FieldType::Rect:
      return "Rect";
    case FieldType::Bounds:
      return "Bounds";
    case FieldType::Enum:
      return "Enum";
    case FieldType::ObjectRef:
      return "ObjectRef";
    case FieldType::List:
      return "List";
  }
  return "?";
}

void FieldValue::ThrowMismatch(FieldType wanted) const {
  throw ArgumentException(std::string("field value is ") + FieldTypeName(m_Type) + ", not " + FieldTypeName(wanted));
}

namespace detail {
// Free function for the FieldTraits templates, which cannot reach the private ThrowMismatch.
void ThrowFieldMismatch(const char* wanted, const FieldValue& got) {
  throw ArgumentException(std::string("field value is ") + FieldTypeName(got.type()) + ", not " + wanted);
}
}  // namespace detail

bool FieldValue::AsBool() const {
  if (m_Type == FieldType::Bool) return std::get<bool>(m_V);
  // Goes through AsDouble because AsInteger would truncate: 0.5 must read as true, not as 0.
  if (isNumber()) return AsDouble() != 0.0;
  ThrowMismatch(FieldType::Bool);
}

std::int64_t FieldValue::AsInteger() const {
  switch (m_Type) {
    case FieldType::Bool:
      return std::get<bool>(m_V) ? 1 : 0;
    case FieldType::Int:
      return std::get<std::int32_t>(m_V);
    case FieldType::Long:
    case FieldType::Enum:
      return std::get<std::int64_t>(m_V);
    case FieldType::Float:
    case FieldType::Double: {
      double d = AsDouble();
      // The negated test also rejects NaN. The upper bound is exclusive because 2^63 is one past
      // the largest int64, and casting it would be undefined.
      if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        throw OverflowException("Value was either too large or too small for an Int64.");
      // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
      return static_cast<std::int64_t>(d);
    }
    default:
      ThrowMismatch(FieldType::Long);
  }
}

double FieldValue::AsDouble() const {
  switch (m_Type) {
    case FieldType::Float:
      return std::get<float>(m_V);
    case FieldType::Double:
      return std::get<double>(m_V);
    case FieldType::Bool:
    case FieldType::Int:
    case FieldType::Long:
    case FieldType::Enum:
      // Integers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
      return static_cast<double>(AsInteger());
    default:
      ThrowMismatch(FieldType::Double);
  }
}

const std::string& FieldValue::AsString() const {
  if (m_Type != FieldType::String) ThrowMismatch(FieldType::String);
  return std::get<std::string>(m_V);
}

const std::shared_ptr<Object>& FieldValue::AsObject() const {
  // The result is a reference, so the null returned for None has to outlive the call.
  static const std::shared_ptr<Object> none;
  if (m_Type == FieldType::None) return none;
  if (m_Type != FieldType::ObjectRef) ThrowMismatch(FieldType::ObjectRef);
  return std::get<std::shared_ptr<Object>>(m_V);
}

const FieldValue::List& FieldValue::AsList() const {
  // None raises here, unlike in AsObject; the vector FieldTraits tests for None before calling.
  if (m_Type != FieldType::List) ThrowMismatch(FieldType::List);
  return std::get<List>(m_V);
}

// No numeric conversion: Int 1 differs from Long 1, and Long 1 from Enum 1 by tag alone.
// References compare by pointer, lists element by element.
bool operator==(const FieldValue& a, const FieldValue& b) { return a.m_Type == b.m_Type && a.m_V == b.m_V; }

}  // namespace engine
