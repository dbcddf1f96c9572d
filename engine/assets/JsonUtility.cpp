/*
 * Writes an object's public fields as JSON text, and overwrites an object's fields from such text
 * by handing the work to TemplateReader. ToJson runs one Writer, which walks the type's field list
 * and appends to a single string. WriteValue picks the form for each value and recurses through
 * lists and through WriteRef, which decides whether an object is written out in full or only as an
 * instance ID.
 */
#include "engine/assets/JsonUtility.h"

#include <cmath>

#include "engine/assets/Gradient.h"
#include "engine/assets/TemplateReader.h"
#include "engine/base/NumberText.h"
#include "engine/base/Utf.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

// Appends to m_Out as it goes, with no tree in between. Each Open needs its Close, and the code
// between them shares one `first` flag: it starts true, Comma clears it, and Close reads it to
// tell whether anything was written. Nested containers need flags of their own.
class Writer {
 public:
  explicit Writer(bool pretty) : m_Pretty(pretty) {}

  void WriteObject(const Object& obj) {
    // Gradients have a fixed layout of mode and keys, so they leave before the walk over the
    // fields.
    if (auto* g = dynamic_cast<const Gradient*>(&obj)) return WriteGradient(*g);
    Open('{');
    bool first = true;
    for (const FieldInfo& f : obj.GetType().fields()) {
      // Non-public fields are left out of the output without any trace.
      if (!f.isPublic) continue;
      Member(f.name, first);
      WriteValue(f.get(obj), f.type);
    }
    Close('}', first);
  }

  // Moves the text out, so call it once, after the writing is done.
  std::string take() { return std::move(m_Out); }

 private:
  void Newline() {
    if (!m_Pretty) return;
    m_Out += '\n';
    // Four spaces for each open container: at depth 2 a line starts with eight.
    m_Out.append(static_cast<size_t>(m_Depth) * 4, ' ');
  }
  void Open(char c) {
    m_Out += c;
    ++m_Depth;
  }
  void Close(char c, bool empty) {
    // The depth drops before the line break so that the closing bracket lines up with the line
    // that opened it. An empty container gets no break and stays "{}" or "[]".
    --m_Depth;
    if (!empty) Newline();
    m_Out += c;
  }
  // Comes before an item, not after it, so no comma trails the last one. The line break is added
  // for the first item too.
  void Comma(bool& first) {
    if (!first) m_Out += ',';
    first = false;
    Newline();
  }
  void Member(std::string_view name, bool& first) {
    Comma(first);
    WriteString(name);
    m_Out += m_Pretty ? ": " : ":";
  }

  // Walks by code point, not by byte, so that multi-byte characters stay whole. Quotes,
  // backslashes and the common control characters get their short escapes.
  void WriteString(std::string_view s) {
    m_Out += '"';
    size_t pos = 0;
    while (pos < s.size()) {
      size_t start = pos;
      char32_t cp = DecodeCodePoint(s, pos, true);
      switch (cp) {
        case '"':
          m_Out += "\\\"";
          break;
        case '\\':
          m_Out += "\\\\";
          break;
        case '\n':
          m_Out += "\\n";
          break;
        case '\r':
          m_Out += "\\r";
          break;
        case '\t':
          m_Out += "\\t";
          break;
        case '\b':
          m_Out += "\\b";
          break;
        case '\f':
          m_Out += "\\f";
          break;
        default:
          // Control characters and lone surrogates are escaped so that nothing is lost.
          if (cp < 0x20 || (cp >= 0xD800 && cp <= 0xDFFF)) {
            static const char* hex = "0123456789abcdef";
            m_Out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) m_Out += hex[(cp >> shift) & 0xF];
          } else {
            // Copies the source bytes of this character unchanged, so non-ASCII text is not
            // escaped.
            m_Out.append(s.substr(start, pos - start));
          }
      }
    }
    m_Out += '"';
  }

  // JSON has no numbers for NaN and the infinities, so they are written as the quoted names that
  // ReadNumber in JsonSupport accepts. Negative zero compares equal to zero, so its sign has to be
  // tested separately to be kept.
  void WriteFloat(float f) {
    if (std::isnan(f))
      m_Out += "\"NaN\"";
    else if (std::isinf(f))
      m_Out += f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    else if (f == 0 && std::signbit(f))
      m_Out += "-0.0";
    else
      m_Out += ToRoundTripText(f);
  }
  void WriteDouble(double d) {
    if (std::isnan(d))
      m_Out += "\"NaN\"";
    else if (std::isinf(d))
      m_Out += d > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    else if (d == 0 && std::signbit(d))
      m_Out += "-0.0";
    else
      m_Out += ToRoundTripText(d);
  }

  // Members come out in the order of the list.
  void WriteFloats(std::initializer_list<std::pair<const char*, float>> members) {
    Open('{');
    bool first = true;
    for (auto& [n, v] : members) {
      Member(n, first);
      WriteFloat(v);
    }
    Close('}', first);
  }

  // Plain data objects are written in full, in place. Nodes, components, objects whose type has no
  // fields and null are written as a reference by ID.
  void WriteRef(const std::shared_ptr<Object>& obj) {
    bool engineObject = !obj || obj->IsA<Node>() || obj->IsA<Component>() || obj->GetType().fields().empty();
    if (obj && !engineObject) {
      WriteObject(*obj);
      return;
    }
    // Reached by a gradient whose type lists no fields: it counts as an engine object in the test
    // above, but its keys are still written out here.
    if (obj && obj->IsA<Gradient>()) {
      WriteGradient(static_cast<const Gradient&>(*obj));
      return;
    }
    Open('{');
    bool first = true;
    Member("instanceID", first);
    // Null and objects that are no longer alive both give 0.
    AppendInteger(m_Out, static_cast<int64_t>(obj && obj->alive() ? obj->GetInstanceID() : 0));
    Close('}', first);
  }

  // The mode is written as its integer value, and colour and alpha keys go into two separate
  // arrays, each key with its own time.
  void WriteGradient(const Gradient& g) {
    Open('{');
    bool first = true;
    Member("mode", first);
    AppendInteger(m_Out, static_cast<int64_t>(g.mode()));
    Member("colorKeys", first);
    Open('[');
    bool firstKey = true;
    for (auto& k : g.colorKeys()) {
      Comma(firstKey);
      Open('{');
      bool f = true;
      Member("color", f);
      WriteFloats({{"r", k.color.r}, {"g", k.color.g}, {"b", k.color.b}, {"a", k.color.a}});
      Member("time", f);
      WriteFloat(k.time);
      Close('}', f);
    }
    Close(']', firstKey);
    Member("alphaKeys", first);
    Open('[');
    // The flag is used again for the second array and must be reset, or the array would start with
    // a comma.
    firstKey = true;
    for (auto& k : g.alphaKeys()) {
      Comma(firstKey);
      Open('{');
      bool f = true;
      Member("alpha", f);
      WriteFloat(k.alpha);
      Member("time", f);
      WriteFloat(k.time);
      Close('}', f);
    }
    Close(']', firstKey);
    Close('}', first);
  }

  // The value's own type selects the form. `declared` matters only when the value is empty: a list
  // field then gives "[]", an object field gives an instance ID of 0, and others give null.
  void WriteValue(const FieldValue& v, FieldType declared) {
    switch (v.type()) {
      case FieldType::None:
        if (declared == FieldType::List)
          m_Out += "[]";
        else if (declared == FieldType::ObjectRef)
          WriteRef(nullptr);
        else
          m_Out += "null";
        return;
      case FieldType::Bool:
        m_Out += v.AsBool() ? "true" : "false";
        return;
      case FieldType::Int:
      case FieldType::Long:
      case FieldType::Enum:
        AppendInteger(m_Out, v.AsInteger());
        return;
      case FieldType::Float:
        WriteFloat(v.As<float>());
        return;
      case FieldType::Double:
        WriteDouble(v.As<double>());
        return;
      case FieldType::String:
        WriteString(v.AsString());
        return;
      case FieldType::Vector2: {
        auto p = v.As<Vector2>();
        WriteFloats({{"x", p.x}, {"y", p.y}});
        return;
      }
      case FieldType::Vector3: {
        auto p = v.As<Vector3>();
        WriteFloats({{"x", p.x}, {"y", p.y}, {"z", p.z}});
        return;
      }
      case FieldType::Vector4: {
        auto p = v.As<Vector4>();
        WriteFloats({{"x", p.x}, {"y", p.y}, {"z", p.z}, {"w", p.w}});
        return;
      }
      case FieldType::Quaternion: {
        auto p = v.As<Quaternion>();
        WriteFloats({{"x", p.x}, {"y", p.y}, {"z", p.z}, {"w", p.w}});
        return;
      }
      case FieldType::Color: {
        auto c = v.As<Color>();
        WriteFloats({{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
        return;
      }
      case FieldType::Color32: {
        auto c = v.As<Color32>();
        Open('{');
        bool first = true;
        // Channels are written as integers, the form ReadMath requires when it reads a Color32.
        for (auto [n, x] : {std::pair{"r", c.r}, std::pair{"g", c.g}, std::pair{"b", c.b}, std::pair{"a", c.a}}) {
          Member(n, first);
          AppendInteger(m_Out, static_cast<int64_t>(x));
        }
        Close('}', first);
        return;
      }
      case FieldType::Rect: {
        auto r = v.As<Rect>();
        WriteFloats({{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
        return;
      }
      case FieldType::Bounds: {
        auto b = v.As<Bounds>();
        Open('{');
        bool first = true;
        Member("center", first);
        WriteFloats({{"x", b.center.x}, {"y", b.center.y}, {"z", b.center.z}});
        // Only the extents are written, never the size with them, as ReadMath refuses a box that
        // has both.
        Member("extents", first);
        WriteFloats({{"x", b.extents.x}, {"y", b.extents.y}, {"z", b.extents.z}});
        Close('}', first);
        return;
      }
      case FieldType::ObjectRef:
        WriteRef(v.AsObject());
        return;
      case FieldType::List: {
        Open('[');
        bool first = true;
        for (auto& item : v.AsList()) {
          Comma(first);
          // List items carry no declared type, so an empty item is written as null.
          WriteValue(item, FieldType::None);
        }
        Close(']', first);
        return;
      }
    }
  }

  std::string m_Out;
  bool m_Pretty;
  int m_Depth = 0;
};

}  // namespace

// `prettyPrint` changes only line breaks, indentation and the space after a colon; the values are
// the same either way.
std::string JsonUtility::ToJson(const Object& obj, bool prettyPrint) {
  Writer w(prettyPrint);
  w.WriteObject(obj);
  return w.take();
}

// Changes `obj` in place instead of creating a new object. The type's full name is passed along to
// label the JSON.
void JsonUtility::FromJsonOverwrite(std::string_view json, Object& obj) {
  TemplateReader::ReadFields(json, obj, obj.GetType().fullName() + " JSON", nullptr);
}

}  // namespace engine
