#pragma once
// Orvex::Locale: the translated texts of the application, one key-to-text table per language, and
// the current language. GetText resolves a key through the table in use; every change of that
// table is announced, first to the framework (onInternalLocalized: views, localized components),
// then to scripts (onLocalized). Process-wide static state; main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Format.h"
#include "engine/core/Event.h"

namespace Orvex {

// Hash for string-keyed tables looked up by std::string_view without making a string.
struct TextKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// One language's key-to-text table.
using LocaleTable = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;

class Locale {
 public:
  Locale() = delete;

  // Raised after every change of the table in use, each only when it has handlers; the internal
  // one always first. A failing framework subscriber does not stop the others: every subscriber
  // runs, onLocalized follows, and the first error is then raised to whoever made the change.
  static engine::Event<>& onLocalized();
  static engine::Event<>& onInternalLocalized();

  // The current code; none before the first set. Setting the code it already has (none equals
  // none) does nothing; otherwise the language's table becomes the one in use when it has one
  // (the previous table stays in use until it arrives) and the change is announced.
  static const std::optional<std::string>& language();
  static void set_language(std::optional<std::string> value);

  // Builds one table from the text assets at paths (in order; a path that yields nothing is
  // skipped) and installs it with Set, even when nothing was found.
  static void Load(std::string_view language, std::span<const std::string> paths);
  // Stores data as the language's table (none stores an empty one); announces when language is
  // the current code.
  static void Set(std::string_view language, std::optional<LocaleTable> data);

  // The text of key in the table in use, or key itself when it has none. The stored text is
  // handed back as it is; the returned view lives until the table in use changes.
  static std::string_view GetText(std::string_view key) {
    const LocaleTable& table = *s_InUse;
    auto it = table.find(key);
    return it == table.end() ? key : std::string_view(it->second);
  }
  // With arguments the text is a composite format ("{0}", "{1,5}", "{0:D3}", "{{"); a format that
  // does not fit the arguments raises engine::FormatException. An absent key gives the key itself,
  // unformatted. No arguments behaves as the form above.
  static std::string GetText(std::string_view key, std::span<const engine::FormatArg> args);

  // The table in use (for tests and tools).
  static const LocaleTable& currentTable() { return *s_InUse; }
  // Changes whenever another table comes into use: texts looked up before are stale once it has.
  static std::uint64_t tableVersion() { return s_TableVersion; }

 private:
  // The table in use, read by every lookup without a call; the tables themselves are owned by the
  // locale's state, which sets this whenever the table in use changes.
  static const LocaleTable* s_InUse;
  static std::uint64_t s_TableVersion;
  friend struct LocaleState;
};

// Reads one language file (its text, after a leading byte-order mark has been dropped) into
// table: lines end at a line feed alone (a carriage return before it stays in the line); empty
// lines and lines without "=" are skipped; the key is everything before the first "=", the text
// everything after it, both untrimmed; "\n" in a text becomes a line feed; a key that occurs
// again replaces the earlier text. Invalid UTF-8 is read with every bad sequence as U+FFFD.
struct LocaleFileReport {
  // 1-based line of the first invalid UTF-8 sequence, 0 when the text was valid.
  std::size_t firstBadLine = 0;
  std::size_t entriesRead = 0;
};
LocaleFileReport ReadLocaleFile(std::string_view text, LocaleTable& table);

}  // namespace Orvex
