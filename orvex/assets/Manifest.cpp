/*
 * Builds bundle records from the index text and stops with an exception at the first value that
 * does not fit. FromJson works from the outer object inwards and hands the Reader the place
 * reached so far, so that a message can point to the exact member. Members it does not ask for are
 * ignored, and the run-time fields of each record keep their defaults.
 */
#include "orvex/assets/Manifest.h"

#include <limits>

#include "engine/base/Exception.h"
#include "orvex/data/JSON.h"

namespace Orvex {

namespace {

const char* KindName(const Value& v) {
  if (v.IsNull() || v.IsUndefined()) return "null";
  if (v.IsBoolean()) return "a boolean";
  if (v.IsNumber()) return "a number";
  if (v.IsString()) return "a string";
  if (v.IsList()) return "an array";
  if (v.IsDictionary()) return "an object";
  return "a value of another kind";
}

// Maps the parsed document onto the records, naming the place of the first fault.
class Reader {
 public:
  explicit Reader(const std::string& file) : m_File(file) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    // An empty `where` means the document as a whole, and its part of the message is left out.
    throw engine::InvalidDataException(m_File + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  const Dictionary& Object(const Value& v, const std::string& where) const {
    if (!v.IsDictionary()) Fail(where, std::string("expected an object, got ") + KindName(v));
    return v.AsDictionary();
  }
  // An absent or null member is an empty list.
  const List* Array(const Dictionary& d, const char* key, const std::string& where) const {
    const Value* v = d.Find(key);
    if (!v || v->IsNull()) return nullptr;
    if (!v->IsList()) Fail(where + "." + key, std::string("expected an array, got ") + KindName(*v));
    return &v->AsList();
  }
  std::string String(const Value& v, const std::string& where) const {
    if (!v.IsString()) Fail(where, std::string("expected a string, got ") + KindName(v));
    return std::string(v.AsString());
  }
  // One wrong element fails the whole list, with its index in the message, such as
  // bundles[0].assets[0].aliases[2].
  std::vector<std::string> Strings(const Dictionary& d, const char* key, const std::string& where) const {
    std::vector<std::string> out;
    if (const List* list = Array(d, key, where)) {
      out.reserve(list->size());
      for (size_t i = 0; i < list->size(); ++i)
        out.push_back(String(list->at(i), where + "." + key + "[" + std::to_string(i) + "]"));
    }
    return out;
  }
  // An absent or null member gives 0. The value is range-checked at 64 bits before narrowing:
  // 3000000000 is above 2147483647 and fails, where a bare cast would give -1294967296.
  std::int32_t Int32(const Dictionary& d, const char* key, const std::string& where) const {
    const Value* v = d.Find(key);
    if (!v || v->IsNull()) return 0;
    const std::string at = where + "." + key;
    if (!v->IsInteger()) Fail(at, std::string("expected an integer, got ") + KindName(*v));
    // True for the signed kinds, whatever the sign of the value; it selects the accessor, so that
    // a large unsigned value is not read as signed.
    const bool negative = v->kind() == ValueKind::SByte || v->kind() == ValueKind::Int16 ||
                          v->kind() == ValueKind::Int32 || v->kind() == ValueKind::Int64;
    if (negative) {
      const std::int64_t n = v->AsInt64();
      if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(n);
    } else if (v->AsUInt64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      return static_cast<std::int32_t>(v->AsUInt64());
    }
    Fail(at, "does not fit a 32-bit integer");
  }

 private:
  // Only a reference, so the name passed to the constructor must outlive the reader.
  const std::string& m_File;
};

bool Blank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<Assets::Manifest> Assets::Manifest::FromJson(std::string_view text, const std::string& file) {
  // Drops a UTF-8 byte order mark, which would keep the blank and "null" tests below from
  // matching.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Has to be decided on the text, because after parsing a null result is taken for a broken
  // document.
  if (Blank(text) || Trimmed(text) == "null") return std::nullopt;
  Reader r(file);
  Value doc;
  try {
    doc = JSON::Parse(text);
  } catch (const std::exception& e) {
    // Reissues the parser's exception as InvalidDataException, the type the other faults of the
    // index raise.
    r.Fail("", std::string("not readable as JSON (") + e.what() + ")");
  }
  // The reader turns a document cut short into null.
  if (doc.IsNull()) r.Fail("", "not a complete JSON document (malformed or cut short)");
  // From here on the records are filled through references into `doc`, so it must stay unchanged
  // until the end.
  const Dictionary& top = r.Object(doc, "");
  Manifest m;
  if (const List* list = r.Array(top, "bundles", "")) {
    m.bundles.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string at = "bundles[" + std::to_string(i) + "]";
      const Dictionary& b = r.Object(list->at(i), at);
      auto bundle = std::make_shared<Bundle>();
      const Value* name = b.Find("name");
      // Only a bundle's name and an asset's path are required, since Initialize uses them as table
      // keys.
      if (!name) r.Fail(at, "no \"name\"");
      bundle->name = r.String(*name, at + ".name");
      if (const List* assets = r.Array(b, "assets", at)) {
        bundle->assets.reserve(assets->size());
        for (size_t k = 0; k < assets->size(); ++k) {
          const std::string aat = at + ".assets[" + std::to_string(k) + "]";
          const Dictionary& a = r.Object(assets->at(k), aat);
          const Value* path = a.Find("path");
          if (!path) r.Fail(aat, "no \"path\"");
          bundle->assets.push_back(Asset{r.String(*path, aat + ".path"), r.Strings(a, "aliases", aat)});
        }
      }
      bundle->scenes = r.Strings(b, "scenes", at);
      bundle->depends = r.Strings(b, "depends", at);
      bundle->dependents = r.Int32(b, "dependents", at);
      m.bundles.push_back(std::move(bundle));
    }
  }
  return m;
}

}  // namespace Orvex
