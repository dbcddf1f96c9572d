#include "orvex/locale/Locale.h"

namespace Orvex {

namespace {

struct State {
  engine::Event<> onLocalized;
  engine::Event<> onInternalLocalized;
  std::optional<std::string> m_Language;
  std::unordered_map<std::string, LocaleTable, TextKeyHash, std::equal_to<>> m_LangDict;
  LocaleTable m_EmptyTable;
  const LocaleTable* m_LangKeyDict = &m_EmptyTable;
};

State& S() {
  // Never destroyed: components unsubscribe from destructors that may run at exit.
  static State* state = new State();
  return *state;
}

}  // namespace

engine::Event<>& Locale::onLocalized() { return S().onLocalized; }
engine::Event<>& Locale::onInternalLocalized() { return S().onInternalLocalized; }
const std::optional<std::string>& Locale::language() { return S().m_Language; }
const LocaleTable& Locale::currentTable() { return *S().m_LangKeyDict; }

}  // namespace Orvex
