#include "orvex/locale/LocalizationController.h"

#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "orvex/assets/Assets.h"
#include "orvex/locale/Locale.h"
#include "orvex/locale/Localize.h"

using Orvex::Live;

namespace {

// A handle on a template's component that keeps the template loaded (so the same path gives the
// same pack again) and the component readable after it has been destroyed.
template <class C>
std::shared_ptr<C> HoldWithTemplate(std::shared_ptr<engine::Node> node, C* component) {
  struct Holder {
    std::shared_ptr<engine::Node> node;
    std::shared_ptr<C> component;
  };
  auto holder = std::make_shared<Holder>(Holder{std::move(node), component->template SharedFromThis<C>()});
  return std::shared_ptr<C>(holder, component);
}

}  // namespace

void LocalizationController::SetLanguage(const std::string& language) {
  if (!Live(m_Font)) m_Font = Orvex::Assets::Load<Orvex::UIFont>(m_FontPath);
  if (!Live(m_Atlas)) m_Atlas = Orvex::Assets::Load<Orvex::UIAtlas>(m_AtlasPath);

  const LocalizationLanguageMapping* mapping = nullptr;
  for (const auto& m : m_Mappings)
    if (Live(m) && m->language == language) {
      mapping = m.get();
      break;
    }
  if (!mapping) {
    engine::Log::Error("Could not find any language prefab for " + language);
    return;
  }
  std::shared_ptr<engine::Node> pack = Orvex::Assets::Load<engine::Node>(mapping->localizationPath);
  if (!Live(pack)) {
    engine::Log::Error("Could not load the localization prefab " + mapping->localizationPath);
    return;
  }
  Localization* marker = pack->GetComponent<Localization>();
  if (!marker) {
    engine::Log::Error("Loaded language pack " + pack->name() + " does not contain any localization settings.");
    return;
  }
  // Both shared objects are checked before either changes, so a failure leaves the previous
  // language, font and atlas in place.
  if (!Live(m_Font)) throw engine::InvalidOperationException("Could not load the shared font " + m_FontPath);
  if (!Live(m_Atlas)) throw engine::InvalidOperationException("Could not load the shared atlas " + m_AtlasPath);
  m_Localization = HoldWithTemplate(std::move(pack), marker);
  m_Font->replacement = Live(marker->font) ? marker->font : nullptr;
  m_Atlas->replacement = Live(marker->atlas) ? marker->atlas : nullptr;
  Orvex::Locale::set_language(language);
}
