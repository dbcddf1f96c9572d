#pragma once
// Private to engine_assets: the JSON reader behind the asset formats, and the error helpers that
// name the file and the place in it. Not part of the public headers, so nlohmann stays an
// implementation detail of this library.
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Exception.h"
#include "engine/core/FieldValue.h"

namespace engine::json_support {

using Json = nlohmann::json;

// Parses a whole document; a syntax error raises InvalidDataException
// "<file>: invalid JSON at line L, column C: <what>".
Json Parse(std::string_view text, const std::string& file);
inline Json Parse(std::span<const std::uint8_t> bytes, const std::string& file) {
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
}

// "a string", "an array", ... for messages.
std::string KindName(const Json& v);

// Where a value sits in its file ("children[2].components[0].fields.m_Color"), for messages.
class Where {
 public:
  Where(const std::string& file) : m_File(file) {}
  Where Key(std::string_view key) const;
  Where Index(size_t i) const;
  Where Note(std::string_view note) const;  // appends " (note)"
  [[noreturn]] void Fail(const std::string& what) const;
  const std::string& file() const { return m_File; }
  const std::string& path() const { return m_Path; }

 private:
  std::string m_File;
  std::string m_Path;
};

// Typed reads that fail with the place and the expected kind.
const Json* Member(const Json& obj, const char* key);  // null when absent
bool ReadBool(const Json& v, const Where& at);
std::int64_t ReadInteger(const Json& v, const Where& at, std::int64_t min, std::int64_t max);
double ReadNumber(const Json& v, const Where& at);  // also "NaN", "Infinity", "-Infinity"
// A number that fits a 32-bit float (one that rounds to infinity is refused).
float ReadFloat(const Json& v, const Where& at);
// Fails on a member that is not one of `keys`; `what` names the object ("a node").
void CheckKeys(const Json& obj, std::initializer_list<const char*> keys, const Where& at, const char* what);
const std::string& ReadString(const Json& v, const Where& at);
const Json& ReadObject(const Json& v, const Where& at);
const Json& ReadArray(const Json& v, const Where& at);

// Math values: arrays ([x, y, z]) or objects ({"x": .., "y": .., "z": ..}); colours also as
// "#RRGGBB" or "#RRGGBBAA".
FieldValue ReadMath(const Json& v, FieldType type, const Where& at);

}  // namespace engine::json_support
