/*
 * Keeps typed values in one in-memory map and mirrors it to a line-based text file. Accessors go
 * through EnsureLoaded, which fills the map from the file the first time and does nothing
 * afterwards. Changes touch the map and raise the dirty flag; Save turns the map into entries,
 * then into text, and lowers the flag once the write succeeds. Serialize and Parse are inverses
 * that work on text alone, without the shared state.
 */
#include "engine/core/Prefs.h"

#include <cmath>
#include <limits>
#include <map>

#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "engine/base/NumberParse.h"
#include "engine/base/NumberText.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Parse compares the whole first line with this, so changing it makes every existing file read as
// empty.
constexpr std::string_view kHeader = "orvex-prefs 1";

// A tagged value: kind tells which of the three fields counts, and the others stay at their
// defaults.
struct Value {
  char kind = 'i';
  int i = 0;
  float f = 0.0f;
  std::string s;
};

// The values mean something only while loaded is set, since loading clears them first. The ordered
// map makes Save write keys in sorted order, whatever order they were set in.
struct PrefsState {
  bool loaded = false;
  bool dirty = false;
  std::map<std::string, Value> values;
};

PrefsState& S() {
  // Never destroyed: objects released during exit may still reach it.
  static PrefsState* s = new PrefsState;
  return *s;
}

// Leaves no raw tab or line break in the text, because Parse splits on those. The backslash is
// doubled so that a literal backslash followed by t does not read back as a tab. Carriage returns
// are escaped too, as Parse drops one at the end of a line.
std::string Escape(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (char c : in) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Undoes Escape. Gives nullopt for a backslash at the very end or before an unknown letter, which
// makes Parse skip the line.
std::optional<std::string> Unescape(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    // Steps onto the character after the backslash, so the loop's own increment then passes the
    // whole pair.
    if (++i >= in.size()) return std::nullopt;
    switch (in[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

// The non-finite spellings must stay the same as the ones ParseFloatText compares against.
std::string FloatText(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
  return ToRoundTripText(f);
}

std::optional<float> ParseFloatText(std::string_view t) {
  if (t == "nan") return std::numeric_limits<float>::quiet_NaN();
  if (t == "inf") return std::numeric_limits<float>::infinity();
  if (t == "-inf") return -std::numeric_limits<float>::infinity();
  auto d = TryParseDouble(t);
  if (!d) return std::nullopt;
  return static_cast<float>(*d);
}

void EnsureLoaded() {
  PrefsState& s = S();
  if (s.loaded) return;
  // Set before reading, so a missing or unreadable file leaves an empty store and is not tried
  // again on each access. Only Reload clears it.
  s.loaded = true;
  s.values.clear();
  s.dirty = false;
  const std::string path = Prefs::filePath();
  if (!Files::Exists(path)) return;
  std::string text;
  try {
    text = Files::ReadAllText(path);
  } catch (const engine::Exception& e) {
    Log::Warning("Preferences could not be read from '" + path + "': " + e.message());
    return;
  }
  std::vector<int> skipped;
  for (auto& e : Prefs::Parse(text, &skipped)) {
    Value v;
    v.kind = e.kind;
    if (e.kind == 'i')
      v.i = ParseInt32(e.value);
    else if (e.kind == 'f')
      v.f = *ParseFloatText(e.value);
    else
      v.s = e.value;
    // When the file repeats a key, the last line wins, even if its kind differs.
    s.values[e.key] = std::move(v);
  }
  if (!skipped.empty())
    Log::Warning("Preferences file '" + path + "' has " + std::to_string(skipped.size()) +
                 " unreadable line(s); skipped");
}

// Loads before storing, because a later load would clear the map and lose the new value. The whole
// Value is replaced, so the key takes on the new kind.
void Put(const std::string& key, Value v) {
  EnsureLoaded();
  S().values[key] = std::move(v);
  S().dirty = true;
}

// Null when the key is absent or holds another kind, which the getters turn into their default.
// The pointer goes into the map, so use it before the key is erased or the store reloaded.
const Value* Get(const std::string& key, char kind) {
  EnsureLoaded();
  auto it = S().values.find(key);
  return it != S().values.end() && it->second.kind == kind ? &it->second : nullptr;
}

}  // namespace

std::string Prefs::filePath() { return Path::Join(Application::persistentDataPath(), "preferences.txt"); }

int Prefs::GetInt(const std::string& key, int defaultValue) {
  const Value* v = Get(key, 'i');
  return v ? v->i : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
  Value v;
  v.kind = 'i';
  v.i = value;
  Put(key, std::move(v));
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
  const Value* v = Get(key, 'f');
  return v ? v->f : defaultValue;
}

void Prefs::SetFloat(const std::string& key, float value) {
  Value v;
  v.kind = 'f';
  v.f = value;
  Put(key, std::move(v));
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  const Value* v = Get(key, 's');
  return v ? v->s : defaultValue;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  Value v;
  v.kind = 's';
  v.s = value;
  Put(key, std::move(v));
}

// Ignores the kind: a key stored as a string counts here even though GetInt gives its default for
// it.
bool Prefs::HasKey(const std::string& key) {
  EnsureLoaded();
  return S().values.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
  EnsureLoaded();
  // Deleting an absent key changes nothing, so it does not cause a save.
  if (S().values.erase(key) > 0) S().dirty = true;
}

// The store stays loaded, so the old file is not read back in.
void Prefs::DeleteAll() {
  EnsureLoaded();
  if (!S().values.empty()) S().dirty = true;
  S().values.clear();
}

// Does not trigger a load; a store that was never used has nothing to save.
bool Prefs::dirty() { return S().loaded && S().dirty; }

void Prefs::Reload() {
  S().loaded = false;
  S().dirty = false;
  S().values.clear();
}

// Writes even when nothing is dirty. Values go into the entries unescaped, as Serialize does the
// escaping.
bool Prefs::Save() {
  EnsureLoaded();
  std::vector<Entry> entries;
  for (auto& [key, v] : S().values) {
    Entry e{v.kind, key, {}};
    if (v.kind == 'i')
      e.value = ToText(static_cast<std::int32_t>(v.i));
    else if (v.kind == 'f')
      e.value = FloatText(v.f);
    else
      e.value = v.s;
    entries.push_back(std::move(e));
  }
  const std::string path = filePath();
  try {
    Files::CreateDirectories(Application::persistentDataPath());
    Files::WriteAllText(path, Serialize(entries));
  } catch (const engine::Exception& e) {
    Log::Error("Preferences could not be saved to '" + path + "': " + e.message());
    return false;
  }
  // Reached only after a successful write; a failure returns earlier with the flag as it was.
  S().dirty = false;
  return true;
}

std::string Prefs::Serialize(const std::vector<Entry>& entries) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& e : entries) {
    out += e.kind;
    out += '\t';
    out += Escape(e.key);
    out += '\t';
    // Number text holds no tab, line break or backslash, so only strings need escaping.
    out += e.kind == 's' ? Escape(e.value) : e.value;
    out += '\n';
  }
  return out;
}

std::vector<Prefs::Entry> Prefs::Parse(std::string_view text, std::vector<int>* skipped) {
  std::vector<Entry> out;
  int lineNo = 0;
  bool headerSeen = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // The last line may lack its line break; pos then goes past the end and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Accepts files whose lines end in a carriage return and line feed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!headerSeen) {
      if (line == kHeader) {
        headerSeen = true;
        continue;
      }
      // Not a preferences file of ours: read nothing rather than guess.
      if (skipped) skipped->push_back(lineNo);
      return out;
    }
    // Blank lines are not reported as skipped, but they still count in the line numbers.
    if (line.empty()) continue;
    auto bad = [&] {
      if (skipped) skipped->push_back(lineNo);
    };
    std::size_t t1 = line.find('\t');
    std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
    // The first tab must be at index 1, so the kind is exactly one character. In "i", tab,
    // "volume", tab, "7" the tabs are at 1 and 8, the key is the 6 characters from 2, and the
    // value starts at 9.
    if (t1 != 1 || t2 == std::string_view::npos) {
      bad();
      continue;
    }
    char kind = line[0];
    auto key = Unescape(line.substr(t1 + 1, t2 - t1 - 1));
    std::string_view raw = line.substr(t2 + 1);
    if (!key) {
      bad();
      continue;
    }
    Entry e{kind, std::move(*key), {}};
    if (kind == 'i' || kind == 'f') {
      // Number parsing tolerates blanks around the digits; keep the text without them, so what is
      // read is what the next save writes.
      const std::size_t first = raw.find_first_not_of(" \t\r\v\f");
      // Text of blanks alone becomes empty. For two blanks, "7" and a blank, first and last are
      // both 2, so the length is 1.
      raw = first == std::string_view::npos ? std::string_view()
                                            : raw.substr(first, raw.find_last_not_of(" \t\r\v\f") - first + 1);
    }
    if (kind == 'i') {
      if (!TryParseInt32(raw)) {
        bad();
        continue;
      }
      e.value = std::string(raw);
    } else if (kind == 'f') {
      if (!ParseFloatText(raw)) {
        bad();
        continue;
      }
      e.value = std::string(raw);
    } else if (kind == 's') {
      auto v = Unescape(raw);
      if (!v) {
        bad();
        continue;
      }
      e.value = std::move(*v);
    } else {
      bad();
      continue;
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace engine
