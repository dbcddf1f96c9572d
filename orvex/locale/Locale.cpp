#include "orvex/locale/Locale.h"

#include <exception>
#include <memory>

#include "engine/assets/TextAsset.h"
#include "engine/base/Utf.h"
#include "engine/core/Log.h"
#include "orvex/assets/Assets.h"

namespace Orvex {

namespace {
const LocaleTable kNoTexts;
}  // namespace

const LocaleTable* Locale::s_InUse = &kNoTexts;
std::uint64_t Locale::s_TableVersion = 0;

// The table in use is shared, so that it stays the one it was when its language's entry is
// replaced while another language is current.
struct LocaleState {
  static void Use(std::shared_ptr<const LocaleTable>& slot, std::shared_ptr<const LocaleTable> table) {
    slot = std::move(table);
    Locale::s_InUse = slot ? slot.get() : &kNoTexts;
    ++Locale::s_TableVersion;
  }
};

namespace {

struct State {
  engine::Event<> onLocalized;
  engine::Event<> onInternalLocalized;
  std::optional<std::string> m_Language;
  std::unordered_map<std::string, std::shared_ptr<const LocaleTable>, TextKeyHash, std::equal_to<>> m_LangDict;
  std::shared_ptr<const LocaleTable> m_LangKeyDict;  // the table in use; none is the empty table
};

State& S() {
  // Never destroyed: components unsubscribe from destructors that may run at exit.
  static State* state = new State();
  return *state;
}

// The framework's subscribers first, then the scripts'; each runs even when an earlier one
// failed, and the first failure reaches whoever changed the table.
void Announce() {
  State& s = S();
  std::exception_ptr first = s.onInternalLocalized.InvokeAll();
  std::exception_ptr later = s.onLocalized.InvokeAll();
  if (!first) first = later;
  if (first) std::rethrow_exception(first);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Appends text with every backslash-n pair, scanning left to right, as a line feed.
void Unescape(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
}

}  // namespace

engine::Event<>& Locale::onLocalized() { return S().onLocalized; }
engine::Event<>& Locale::onInternalLocalized() { return S().onInternalLocalized; }
const std::optional<std::string>& Locale::language() { return S().m_Language; }

void Locale::set_language(std::optional<std::string> value) {
  State& s = S();
  if (value == s.m_Language) return;
  s.m_Language = std::move(value);
  if (s.m_Language) {
    if (auto it = s.m_LangDict.find(*s.m_Language); it != s.m_LangDict.end())
      LocaleState::Use(s.m_LangKeyDict, it->second);
  }
  Announce();
}

void Locale::Load(std::string_view language, std::span<const std::string> paths) {
  LocaleTable table;
  for (const std::string& path : paths) {
    auto asset = Assets::Load<engine::TextAsset>(path);
    if (!asset) continue;
    const auto& bytes = asset->bytes();
    const LocaleFileReport report =
        ReadLocaleFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), table);
    if (report.firstBadLine != 0)
      engine::Log::Warning("Language file " + path + " is not valid UTF-8 (first at line " +
                           std::to_string(report.firstBadLine) + "); its bad bytes read as U+FFFD");
  }
  Set(language, std::move(table));
}

void Locale::Set(std::string_view language, std::optional<LocaleTable> data) {
  State& s = S();
  auto table = std::make_shared<const LocaleTable>(data ? std::move(*data) : LocaleTable());
  auto it = s.m_LangDict.find(language);
  if (it == s.m_LangDict.end())
    s.m_LangDict.emplace(std::string(language), table);
  else
    it->second = table;
  if (s.m_Language && *s.m_Language == language) {
    LocaleState::Use(s.m_LangKeyDict, std::move(table));
    Announce();
  }
}

std::string Locale::GetText(std::string_view key, std::span<const engine::FormatArg> args) {
  const LocaleTable& table = *s_InUse;
  auto it = table.find(key);
  if (it == table.end()) return std::string(key);
  if (args.empty()) return it->second;
  return engine::Format(it->second, args);
}

LocaleFileReport ReadLocaleFile(std::string_view text, LocaleTable& table) {
  LocaleFileReport report;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::string decoded;  // a line with invalid UTF-8, read with U+FFFD in place of each bad sequence
  std::string value;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    if (!engine::IsValidUtf8(line)) {
      if (report.firstBadLine == 0) report.firstBadLine = lineNumber;
      decoded = engine::DecodeUtf8(line);
      line = decoded;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq);
    const std::string_view rest = line.substr(eq + 1);
    auto it = table.find(key);
    if (rest.find("\\n") == std::string_view::npos) {
      if (it == table.end())
        table.emplace(std::string(key), std::string(rest));
      else
        it->second.assign(rest);
    } else {
      Unescape(rest, value);
      if (it == table.end())
        table.emplace(std::string(key), value);
      else
        it->second = value;
    }
    ++report.entriesRead;
  }
  return report;
}

}  // namespace Orvex
