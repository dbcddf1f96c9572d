#pragma once
// engine::JsonUtility: the object-to-JSON writer (and its reader) over the described fields.
//  - ToJson writes one member per described field, in declaration order (base class first).
//    Integers and enums are JSON integers; floats are the shortest text that reads back as the
//    same 32-bit value (NaN and the infinities, which JSON lacks, as the strings "NaN",
//    "Infinity", "-Infinity"); vectors are {"x", "y", "z"}, colours {"r", "g", "b", "a"}; lists
//    are arrays. A reference to a record (an object that is not a node, a component or an
//    asset) is written inline as a nested object; a reference to a node, component or asset as
//    {"instanceID": id} (0 when unset). Pretty printing indents by four spaces.
//  - FromJsonOverwrite sets the fields that the text names (the template field format, which
//    reads everything ToJson writes); fields it does not name keep their values.
#include <string>
#include <string_view>

namespace engine {

class Object;

class JsonUtility {
 public:
  static std::string ToJson(const Object& obj, bool prettyPrint = false);
  // Raises InvalidDataException naming what is wrong.
  static void FromJsonOverwrite(std::string_view json, Object& obj);
};

}  // namespace engine
