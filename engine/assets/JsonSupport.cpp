/*
 * Turns JSON text into checked values and reports trouble as an InvalidDataException that names
 * the file and, where known, the place in it. Parse builds the tree and rewords the JSON library's
 * own errors. The typed readers then take one value and a Where, test its kind and either return
 * the value or end in Where::Fail. ReadMath sits on top of them: it picks the member names, counts
 * and defaults for a type and lets ReadComponents fill the floats. Pointers and references handed
 * back point into the parsed tree, so the tree must outlive them and stay unchanged while they are
 * used.
 */
#include "engine/assets/JsonSupport.h"

#include <cmath>
#include <limits>

namespace engine::json_support {

Json Parse(std::string_view text, const std::string& file) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // Turn the byte offset into a line and column a user can find.
    size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    size_t line = 1, column = 1;
    // The second bound matters when the text ends too early, as the reported position can then lie
    // past the last byte.
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    // The library's text starts with its own tag and position and then a colon. Cutting after the
    // first ": " keeps only the reason, since the position is already given here.
    std::string what = e.what();
    auto dash = what.find(": ");
    what = dash == std::string::npos ? what : what.substr(dash + 2);
    throw InvalidDataException(file + ": invalid JSON at line " + std::to_string(line) + ", column " +
                               std::to_string(column) + ": " + what);
  } catch (const Json::exception& e) {
    // A number too large for any number type, and the like.
    std::string what = e.what();
    // These errors carry a bracketed tag but no byte offset, so only the tag is cut off and no
    // line is named. This handler must come after the parse_error one, which is a derived type and
    // would otherwise never be reached.
    auto tag = what.find("] ");
    throw InvalidDataException(file + ": invalid JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2)));
  }
}

std::string KindName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    // Covers the library's remaining kinds, binary and discarded values.
    default:
      return "an unknown value";
  }
}

// Works on a copy, so one parent Where can serve all its children. From "children", Index(2) and
// then Key("components") give "children[2].components".
Where Where::Key(std::string_view key) const {
  Where w = *this;
  // A member of the root gets no leading dot.
  if (!w.m_Path.empty()) w.m_Path += ".";
  w.m_Path += key;
  return w;
}

Where Where::Index(size_t i) const {
  Where w = *this;
  w.m_Path += "[" + std::to_string(i) + "]";
  return w;
}

// The note becomes part of the path, so a Key or Index taken from the result continues after the
// closing parenthesis.
Where Where::Note(std::string_view note) const {
  Where w = *this;
  w.m_Path += " (";
  w.m_Path += note;
  w.m_Path += ")";
  return w;
}

void Where::Fail(const std::string& what) const {
  throw InvalidDataException(m_File + ": " + (m_Path.empty() ? "" : m_Path + ": ") + what);
}

// A value that is not an object gives null just like an absent member, so callers that care must
// check the kind first. A member that is present but holds JSON null gives a non-null pointer.
const Json* Member(const Json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

bool ReadBool(const Json& v, const Where& at) {
  if (!v.is_boolean()) at.Fail("expected true or false, got " + KindName(v));
  return v.get<bool>();
}

// Both bounds are inclusive. Integers of either sign and floats without a fraction are accepted;
// numbers inside strings are not.
std::int64_t ReadInteger(const Json& v, const Where& at, std::int64_t min, std::int64_t max) {
  std::int64_t n = 0;
  // The library counts unsigned values as integers too, so they are excluded here and left to the
  // next branch.
  if (v.is_number_integer() && !v.is_number_unsigned()) {
    n = v.get<std::int64_t>();
  } else if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    // Must come before the cast, which would turn a value above INT64_MAX into a negative number.
    if (u > static_cast<std::uint64_t>(INT64_MAX)) at.Fail("integer " + std::to_string(u) + " is out of range");
    n = static_cast<std::int64_t>(u);
  } else if (v.is_number_float()) {
    double d = v.get<double>();
    // 3.0 is taken as 3 while 3.5 is refused. NaN fails the first test because it differs from
    // itself, and infinity fails the range test.
    if (d != std::floor(d) || !(d >= static_cast<double>(min) && d <= static_cast<double>(max)))
      at.Fail("expected an integer, got " + v.dump());
    n = static_cast<std::int64_t>(d);
  } else {
    at.Fail("expected an integer, got " + KindName(v));
  }
  // The range check for the two integer branches: 300 with bounds 0 and 255 fails as "integer 300
  // is outside 0..255".
  if (n < min || n > max)
    at.Fail("integer " + std::to_string(n) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
  return n;
}

double ReadNumber(const Json& v, const Where& at) {
  if (v.is_number()) return v.get<double>();
  // JSON has no literals for these three values, so they travel as strings. The spelling must
  // match exactly, and numeric strings such as "1.5" are refused.
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
  }
  at.Fail("expected a number, got " + KindName(v));
}

float ReadFloat(const Json& v, const Where& at) {
  double d = ReadNumber(v, at);
  // Only a finite number that becomes infinite is an error: 1e39 is refused, but the string
  // "Infinity" passes. Ordinary rounding is accepted silently.
  if (std::isfinite(d) && std::isinf(static_cast<float>(d)))
    at.Fail(v.dump() + " is out of the range of a 32-bit float");
  return static_cast<float>(d);
}

// Stops at the first unknown member, so a misspelled name is reported and not ignored. It does not
// require any of the keys to be present.
void CheckKeys(const Json& obj, std::initializer_list<const char*> keys, const Where& at, const char* what) {
  for (auto& [key, item] : obj.items()) {
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (!known) at.Fail(std::string("unknown member \"") + key + "\" in " + what);
  }
}

// Returns a reference to the string inside `v`, not a copy.
const std::string& ReadString(const Json& v, const Where& at) {
  if (!v.is_string()) at.Fail("expected a string, got " + KindName(v));
  return v.get_ref<const std::string&>();
}

const Json& ReadObject(const Json& v, const Where& at) {
  if (!v.is_object()) at.Fail("expected an object, got " + KindName(v));
  return v;
}

const Json& ReadArray(const Json& v, const Where& at) {
  if (!v.is_array()) at.Fail("expected an array, got " + KindName(v));
  return v;
}

namespace {

// Components from an array or from the named members of an object; missing object members take
// the defaults.
void ReadComponents(const Json& v, const Where& at, const char* const* names, size_t count, size_t required,
                    const float* defaults, float* out, const char* shape) {
  if (v.is_array()) {
    // The minimum applies to arrays only. A quaternion array needs four entries, yet the object
    // {"x": 1} is accepted.
    if (v.size() < required || v.size() > count)
      at.Fail(std::string("expected ") + shape + ", got an array of " + std::to_string(v.size()));
    // Entries the array leaves out take their defaults: [1, 2] read as a 3D vector with zero
    // defaults gives 1, 2, 0.
    for (size_t i = 0; i < count; ++i)
      out[i] = i < v.size() ? static_cast<float>(ReadNumber(v[i], at.Index(i))) : defaults[i];
    return;
  }
  if (v.is_object()) {
    for (auto& [key, item] : v.items()) {
      bool known = false;
      for (size_t i = 0; i < count; ++i) known = known || key == names[i];
      if (!known) at.Fail(std::string("unknown member \"") + key + "\" in " + shape);
    }
    for (size_t i = 0; i < count; ++i) {
      const Json* m = Member(v, names[i]);
      out[i] = m ? static_cast<float>(ReadNumber(*m, at.Key(names[i]))) : defaults[i];
    }
    return;
  }
  at.Fail(std::string("expected ") + shape + ", got " + KindName(v));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Returns false for any other shape and leaves the error message to the caller. `rgba` may be
// partly written by then, so it may be used only after true. "#FF8000" gives 255, 128, 0 and alpha
// 255.
bool ReadHexColor(const std::string& s, std::uint8_t rgba[4]) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // Set before the loop so that the nine-character form can overwrite it with its fourth pair.
  rgba[3] = 255;
  for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    rgba[c] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return true;
}

}  // namespace

// Each case hands ReadComponents the number of components and the fewest an array may have. Bounds
// calls back into this function for its vectors.
FieldValue ReadMath(const Json& v, FieldType type, const Where& at) {
  static const char* const xyzw[] = {"x", "y", "z", "w"};
  static const char* const rgba[] = {"r", "g", "b", "a"};
  static const char* const rect[] = {"x", "y", "width", "height"};
  static const float zeros[] = {0, 0, 0, 0};
  static const float ones[] = {1, 1, 1, 1};
  // The identity rotation, so an object that leaves out w gets 1.
  static const float quat[] = {0, 0, 0, 1};
  float f[4] = {0, 0, 0, 0};
  switch (type) {
    case FieldType::Vector2:
      ReadComponents(v, at, xyzw, 2, 2, zeros, f, "a 2D vector ([x, y] or {\"x\", \"y\"})");
      return FieldValue(Vector2(f[0], f[1]));
    case FieldType::Vector3:
      ReadComponents(v, at, xyzw, 3, 2, zeros, f, "a 3D vector ([x, y, z] or {\"x\", \"y\", \"z\"})");
      return FieldValue(Vector3(f[0], f[1], f[2]));
    case FieldType::Vector4:
      ReadComponents(v, at, xyzw, 4, 2, zeros, f, "a 4D vector ([x, y, z, w] or {\"x\", .., \"w\"})");
      return FieldValue(Vector4(f[0], f[1], f[2], f[3]));
    case FieldType::Quaternion:
      ReadComponents(v, at, xyzw, 4, 4, quat, f, "a quaternion ([x, y, z, w] or {\"x\", .., \"w\"})");
      return FieldValue(Quaternion(f[0], f[1], f[2], f[3]));
    case FieldType::Rect:
      ReadComponents(v, at, rect, 4, 4, zeros, f,
                     "a rectangle ([x, y, width, height] or {\"x\", \"y\", \"width\", \"height\"})");
      return FieldValue(Rect(f[0], f[1], f[2], f[3]));
    case FieldType::Color:
    case FieldType::Color32: {
      std::uint8_t hex[4];
      // The string form is shared by both colour types and is read as bytes; a Color is then
      // converted from the Color32.
      if (v.is_string()) {
        if (!ReadHexColor(v.get<std::string>(), hex))
          at.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + v.get<std::string>() + "\"");
        Color32 c(hex[0], hex[1], hex[2], hex[3]);
        return type == FieldType::Color ? FieldValue(Color(c)) : FieldValue(c);
      }
      if (type == FieldType::Color) {
        ReadComponents(v, at, rgba, 4, 3, ones, f, "a colour ([r, g, b, a] from 0 to 1, {\"r\", ..} or \"#RRGGBBAA\")");
        return FieldValue(Color(f[0], f[1], f[2], f[3]));
      }
      // Alpha defaults to 255 here, against 1 for the float colour above, because the channels are
      // on the byte scale.
      static const float opaque[] = {0, 0, 0, 255};
      ReadComponents(v, at, rgba, 4, 3, opaque, f,
                     "a colour ([r, g, b, a] from 0 to 255, {\"r\", ..} or \"#RRGGBBAA\")");
      // Must run before the casts to bytes below. The range test is written negated so that NaN,
      // which fails every comparison, is refused along with 256 and 12.5.
      for (int i = 0; i < 4; ++i)
        if (!(f[i] >= 0 && f[i] <= 255) || f[i] != std::floor(f[i]))
          at.Fail("colour channels must be whole numbers from 0 to 255");
      return FieldValue(Color32(static_cast<std::uint8_t>(f[0]), static_cast<std::uint8_t>(f[1]),
                                static_cast<std::uint8_t>(f[2]), static_cast<std::uint8_t>(f[3])));
    }
    case FieldType::Bounds: {
      const Json& o = ReadObject(v, at);
      const Json* c = Member(o, "center");
      const Json* s = Member(o, "size");
      const Json* e = Member(o, "extents");
      for (auto& [key, item] : o.items())
        if (key != "center" && key != "size" && key != "extents") at.Fail("unknown member \"" + key + "\" in a box");
      // Both describe the same dimension, so accepting the pair would leave one silently
      // overriding the other.
      if (s && e) at.Fail("a box takes \"size\" or \"extents\", not both");
      // All three members are optional. The extended Where makes an error inside a vector name
      // "center", "size" or "extents" as well.
      Vector3 center = c ? ReadMath(*c, FieldType::Vector3, at.Key("center")).As<Vector3>() : Vector3();
      Bounds b(center, Vector3());
      if (s) b.set_size(ReadMath(*s, FieldType::Vector3, at.Key("size")).As<Vector3>());
      if (e) b.set_extents(ReadMath(*e, FieldType::Vector3, at.Key("extents")).As<Vector3>());
      return FieldValue(b);
    }
    default:
      at.Fail("not a math value");
  }
}

}  // namespace engine::json_support
