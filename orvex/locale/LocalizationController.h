#pragma once
// LocalizationController switches the whole application to a language: it loads that language's
// pack (a template whose Localization marker names the language's font and atlas), points the
// shared UI font and UI atlas at them, and then sets Locale.language, which makes every active
// localized component redo its element. Localization is the marker of a pack template.
// Game-side classes: no namespace, as the game's templates name them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/core/Behaviour.h"
#include "orvex/ui/controls/UIAtlas.h"
#include "orvex/ui/controls/UIFont.h"

class Localization : public engine::Behaviour {
  ENGINE_OBJECT(Localization, engine::Behaviour, "Localization")

 public:
  std::string language;
  std::shared_ptr<engine::Font> font;
  std::shared_ptr<Orvex::UIAtlas> atlas;

  static void Describe(engine::Descriptor<Localization>& d);
};

class LocalizationController : public engine::Behaviour {
  ENGINE_OBJECT(LocalizationController, engine::Behaviour, "LocalizationController")

 public:
  // A language and the asset path of its pack template.
  class LocalizationLanguageMapping : public engine::Object {
    ENGINE_OBJECT(LocalizationLanguageMapping, engine::Object, "LocalizationController.LocalizationLanguageMapping")
   public:
    std::string language;
    std::string localizationPath;
    static void Describe(engine::Descriptor<LocalizationLanguageMapping>& d);
  };

  std::string m_FontPath;
  std::string m_AtlasPath;
  std::shared_ptr<Orvex::UIAtlas> m_Atlas;       // loaded on first use
  std::shared_ptr<Orvex::UIFont> m_Font;         // loaded on first use
  std::shared_ptr<Localization> m_Localization;  // the pack applied last
  std::vector<std::shared_ptr<LocalizationLanguageMapping>> m_Mappings;

  // Loads the shared font and atlas when not loaded yet, finds the language's pack (the first
  // mapping with exactly that code), gives the shared font and atlas the pack's font and atlas as
  // their replacements and sets Locale.language. A missing mapping, pack or marker is logged at
  // error level and changes nothing. A shared font or atlas that cannot be loaded throws
  // InvalidOperationException before anything changes; the next call tries the loads again.
  // Announcement failures of Locale reach the caller.
  void SetLanguage(const std::string& language);

  static void Describe(engine::Descriptor<LocalizationController>& d);
};
