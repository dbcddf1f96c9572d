#include "engine/core/FieldValue.h"

#include "engine/base/Exception.h"
#include "engine/core/Descriptor.h"

namespace engine {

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
void ThrowFieldMismatch(const char* wanted, const FieldValue& got) {
  throw ArgumentException(std::string("field value is ") + FieldTypeName(got.type()) + ", not " + wanted);
}
}  // namespace detail

bool FieldValue::AsBool() const {
  if (m_Type == FieldType::Bool) return std::get<bool>(m_V);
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
      if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        throw OverflowException("Value was either too large or too small for an Int64.");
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
  static const std::shared_ptr<Object> none;
  if (m_Type == FieldType::None) return none;
  if (m_Type != FieldType::ObjectRef) ThrowMismatch(FieldType::ObjectRef);
  return std::get<std::shared_ptr<Object>>(m_V);
}

const FieldValue::List& FieldValue::AsList() const {
  if (m_Type != FieldType::List) ThrowMismatch(FieldType::List);
  return std::get<List>(m_V);
}

bool operator==(const FieldValue& a, const FieldValue& b) { return a.m_Type == b.m_Type && a.m_V == b.m_V; }

}  // namespace engine
