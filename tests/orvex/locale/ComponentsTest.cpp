// The localized components and the language controller on small real templates: our own atlas
// sheets, and fonts copied from the system's DejaVu family.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/base/Exception.h"
#include "engine/base/HeapInUse.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "orvex/assets/Assets.h"
#include "orvex/locale/LocalizationController.h"
#include "orvex/locale/Localize.h"
#include "orvex/locale/bind_locale.h"
#include "script/Script.h"
#include "script/ScriptLog.h"
#include "script/engine/EngineClasses.h"
#include "tests/orvex/locale/Support.h"
#include "tests/support/LuaState.h"

namespace locale_test {

// Counts its redos; otherwise a LocalizeText.
class CountingText : public Orvex::LocalizeText {
  ENGINE_OBJECT(CountingText, Orvex::LocalizeText, "LocaleTest.CountingText")
 public:
  int redos = 0;
  // Shared by all instances, so it still counts the redos of components that have since been
  // destroyed. It is not reset between tests, which therefore compare differences.
  static inline int allRedos = 0;

 protected:
  void OnLocalized(const std::string& key) override {
    ++redos;
    ++allRedos;
    LocalizeText::OnLocalized(key);
  }
};
ENGINE_OBJECT_DEFINE(CountingText)

namespace {

using Orvex::Assets;
using Orvex::Locale;
using Orvex::UIAtlas;
using Orvex::UIFont;

// Loads the English and French text tables with no language chosen, then instantiates the screen
// template and finds its controller. The tables come first so that they are ready when a test
// switches, and the language is cleared so that one left by an earlier test cannot localise the
// new screen.
class Components : public LocaleWorld {
 protected:
  void SetUp() override {
    if (!InstallPackFixture()) GTEST_SKIP() << "the DejaVu fonts are not installed (fonts-dejavu-core)";
    LocaleWorld::SetUp();
    engine::Player::Reset();
    Locale::set_language(std::nullopt);
    for (const char* code : {"en", "fr"}) {
      const std::vector<std::string> paths{std::string("Text/") + code + ".txt"};
      Locale::Load(code, paths);
    }
    screen = Assets::InstantiatePrefab("UI/Screen");
    ASSERT_TRUE(screen);
    controller = screen->Find("Controller")->GetComponent<LocalizationController>();
  }
  void TearDown() override {
    // The screen is null when SetUp skipped or failed before creating it, and TearDown still runs
    // then.
    if (screen) engine::Object::DestroyImmediate(screen);
    screen.reset();
    engine::Player::Reset();
    LocaleWorld::TearDown();
  }
  // Finds a component by node path under the screen; a path that leads to no node gives null.
  template <class T>
  T* At(const char* path) const {
    engine::Node* n = screen->Find(path);
    return n ? n->GetComponent<T>() : nullptr;
  }
  // Looks the sprite up afresh. Assets gives one object per path, so tests can compare the result
  // by pointer with what a component shows.
  static std::shared_ptr<engine::Sprite> Sprite(const char* atlas, const char* name) {
    return Assets::Load<UIAtlas>(std::string("Atlases/") + atlas)->GetSpriteByName(name);
  }
  // The font a language pack carries in its Localization component, which is what the shared
  // font's replacement should become after a switch to that pack.
  static std::shared_ptr<engine::Font> PackFont(const char* pack) {
    auto node = Assets::Load<engine::Node>(std::string("Packs/") + pack);
    return node->GetComponent<Localization>()->font;
  }

  std::shared_ptr<engine::Node> screen;
  LocalizationController* controller = nullptr;
};

TEST_F(Components, ASwitchRedoesTextsImagesButtonsAndMeshes) {
  ASSERT_NE(controller, nullptr);
  // Before any language: every active component has been localised once, against no table.
  EXPECT_EQ(At<engine::Text>("Title")->text(), "title");
  controller->SetLanguage("en");
  const std::shared_ptr<engine::Font> en = PackFont("en");
  ASSERT_TRUE(en);
  EXPECT_EQ(Locale::language(), std::optional<std::string>("en"));
  EXPECT_EQ(At<engine::Text>("Title")->text(), "Welcome");
  // The font a text draws with is the object the controller set: one object per path.
  EXPECT_EQ(At<engine::Text>("Title")->font(), en);
  // Components refer to one shared UIFont, and a switch changes only its replacement. That is how
  // all of them get the new font without being assigned one each.
  EXPECT_EQ(controller->m_Font->replacement, en);
  EXPECT_EQ(controller->m_Font, Assets::Load<UIFont>("Fonts/Shared"));
  EXPECT_EQ(At<Orvex::LocalizeText>("Title")->m_Font, controller->m_Font);
  // Without a key the authored text stays, but the font still follows the language.
  EXPECT_EQ(At<engine::Text>("NoKey")->text(), "kept as authored");
  EXPECT_EQ(At<engine::Text>("NoKey")->font(), en);
  EXPECT_EQ(At<engine::Text>("PlainText")->text(), "Welcome");
  // This text is localised but has no shared font assigned, so its own font is left as it was.
  EXPECT_EQ(At<engine::Text>("PlainText")->font(), nullptr);
  EXPECT_EQ(At<engine::TextMesh>("Mesh")->text(), "Welcome");
  EXPECT_EQ(At<engine::TextMesh>("Mesh")->font(), en);

  struct ImageCase {
    const char* node;
    const char* sprite;  // in AtlasEn, null: none
  } images[] = {{"Flag", "flag"}, {"NamedBySprite", "btn_pressed"}, {"MissingSprite", nullptr}};
  // A sprite name the atlas does not have clears the image rather than leaving the previous sprite
  // in place.
  for (const auto& c : images)
    EXPECT_EQ(At<engine::Image>(c.node)->sprite(), c.sprite ? Sprite("AtlasEn", c.sprite) : nullptr) << c.node;
  // If the lookup itself returned null, the comparisons above could pass as null against null;
  // this rules that out.
  ASSERT_TRUE(Sprite("AtlasEn", "flag"));

  // Empty pressed and disabled keys drop the sprites the button was authored with.
  const engine::SpriteState plain = At<engine::Button>("Button")->spriteState();
  EXPECT_EQ(plain.highlightedSprite, Sprite("AtlasEn", "btn"));
  EXPECT_EQ(plain.pressedSprite, nullptr);
  EXPECT_EQ(plain.selectedSprite, nullptr);
  EXPECT_EQ(plain.disabledSprite, nullptr);
  const engine::SpriteState full = At<engine::Button>("FullButton")->spriteState();
  EXPECT_EQ(full.highlightedSprite, Sprite("AtlasEn", "btn"));
  EXPECT_EQ(full.pressedSprite, Sprite("AtlasEn", "btn_pressed"));
  // The localized button leaves the selected sprite empty even when the other three have keys.
  EXPECT_EQ(full.selectedSprite, nullptr);
  EXPECT_EQ(full.disabledSprite, Sprite("AtlasEn", "btn_disabled"));

  controller->SetLanguage("fr");  // the first "fr" mapping wins, its path asked for as a template
  EXPECT_EQ(At<engine::Text>("Title")->text(), "Bienvenue");
  EXPECT_EQ(At<engine::Text>("Title")->font(), PackFont("fr"));
  // The two packs must really differ in font, or the check above would pass without any change.
  EXPECT_NE(PackFont("fr"), en);
  EXPECT_EQ(At<engine::Image>("Flag")->sprite(), Sprite("AtlasFr", "flag"));
  EXPECT_EQ(At<engine::Button>("FullButton")->spriteState().disabledSprite, Sprite("AtlasFr", "btn_disabled"));
  EXPECT_EQ(controller->m_Localization->language, "fr");
}

TEST_F(Components, TheTemplateGivesTheButtonItsAuthoredSprites) {
  // A fresh copy whose localized button has not run: the authored state as the template wrote it.
  auto raw = Assets::Load<engine::Node>("UI/Screen");
  // Assets::Load returns the template itself, not an instance. Its components have not been
  // enabled, so nothing has replaced the authored sprites.
  const engine::SpriteState s = raw->Find("Button")->GetComponent<engine::Button>()->spriteState();
  auto ui = [](const char* name) {
    return std::dynamic_pointer_cast<engine::Sprite>(
        engine::Resources::LoadFile(std::string("Atlas/ui.png#") + name, engine::Sprite::StaticType()));
  };
  EXPECT_EQ(s.highlightedSprite, ui("old_h"));
  EXPECT_EQ(s.pressedSprite, ui("old_p"));
  EXPECT_EQ(s.selectedSprite, ui("old_h"));
  EXPECT_EQ(s.disabledSprite, ui("old_d"));
  // Guards against every lookup returning null, which would make the four comparisons pass on
  // nothing.
  ASSERT_TRUE(s.pressedSprite);
}

TEST_F(Components, AnInactiveTextRedoesOnceWithTheLastLanguage) {
  auto node = engine::Node::Create("Counted", screen.get());
  auto* text = node->AddComponent<engine::Text>();
  auto* counted = node->AddComponent<CountingText>();
  // AddComponent on an active node localises at once, before the key is assigned. The redo counted
  // below therefore ran without this key, which first takes effect at the next redo.
  counted->m_Key = "title";
  EXPECT_EQ(counted->redos, 1);  // localised when first enabled
  node->SetActive(false);
  // Four switches while the node is hidden only set the dirty flag. However many are missed,
  // showing the node costs one redo, using the language current at that moment.
  for (const char* code : {"en", "fr", "en", "fr"}) controller->SetLanguage(code);
  EXPECT_EQ(counted->redos, 1);
  EXPECT_TRUE(counted->m_IsDirty);
  node->SetActive(true);
  EXPECT_EQ(counted->redos, 2);
  EXPECT_EQ(text->text(), "Bienvenue");
  EXPECT_FALSE(counted->m_IsDirty);
  // Hiding and showing again with no switch in between finds the component clean, so nothing is
  // redone.
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_EQ(counted->redos, 2);
  // The template's own inactive text catches up the same way.
  EXPECT_EQ(At<engine::Text>("Hidden")->text(), "hidden authored");
  screen->Find("Hidden")->SetActive(true);
  EXPECT_EQ(At<engine::Text>("Hidden")->text(), "Bienvenue");
}

TEST_F(Components, AFailedSwitchLogsItsLineAndChangesNothing) {
  controller->SetLanguage("en");
  // Font, atlas and pack are recorded after a good switch, as the state each failing switch must
  // leave untouched.
  const auto font = controller->m_Font->replacement;
  const auto atlas = controller->m_Atlas->replacement;
  const auto pack = controller->m_Localization;
  // Created after the first switch, so it records only announcements made by the failing ones.
  Announcements seen;
  // Four ways to fail: a code that no mapping lists, a known code in the wrong case, a mapping
  // whose prefab does not load, and a prefab that loads without a Localization component.
  struct Case {
    const char* code;
    const char* line;
  } cases[] = {
      {"zz", "Could not find any language prefab for zz"},
      {"EN", "Could not find any language prefab for EN"},
      {"xx", "Could not load the localization prefab Packs/none.prefab"},
      {"empty", "Loaded language pack EmptyPack does not contain any localization settings."},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    controller->SetLanguage(c.code);
    const auto entries = log.entries();
    // One switch, one line: a second entry would mean that the failure was reported twice or that
    // the switch had carried on.
    ASSERT_EQ(entries.size(), 1u) << c.code;
    EXPECT_EQ(entries[0].type, engine::LogType::Error) << c.code;
    EXPECT_EQ(entries[0].text, c.line);
    EXPECT_EQ(Locale::language(), std::optional<std::string>("en")) << c.code;
    EXPECT_EQ(controller->m_Font->replacement, font) << c.code;
    EXPECT_EQ(controller->m_Atlas->replacement, atlas) << c.code;
    EXPECT_EQ(controller->m_Localization, pack) << c.code;
    EXPECT_EQ(At<engine::Text>("Title")->text(), "Welcome");
  }
  EXPECT_TRUE(seen.Take().empty());
}

TEST_F(Components, TheCurrentLanguageAgainReappliesFontAndAtlasSilently) {
  controller->SetLanguage("en");
  // Both replacements are cleared by hand, so finding them set again proves that the call
  // reapplied them even though the language did not change.
  controller->m_Font->replacement = nullptr;
  controller->m_Atlas->replacement = nullptr;
  Announcements seen;
  controller->SetLanguage("en");
  EXPECT_TRUE(seen.Take().empty());
  EXPECT_EQ(controller->m_Font->replacement, PackFont("en"));
  EXPECT_EQ(controller->m_Atlas->replacement, Assets::Load<UIAtlas>("Atlases/AtlasEn"));
}

// A missing shared font or atlas is thrown as an exception, unlike a missing language, which is
// only logged. In both cases the lookup has to come before the first change, or a failed switch
// would leave the language and the shared objects out of step.
TEST_F(Components, AMissingSharedFontOrAtlasFailsBeforeAnythingChanges) {
  controller->SetLanguage("en");
  const auto pack = controller->m_Localization;
  const auto enFont = controller->m_Font->replacement;
  const auto enAtlas = controller->m_Atlas->replacement;
  struct Case {
    const char* fontPath;
    const char* atlasPath;
    const char* error;
  } cases[] = {
      {"Fonts/Missing", "Atlases/Shared", "Could not load the shared font Fonts/Missing"},
      {"Fonts/Shared", "Atlases/Missing", "Could not load the shared atlas Atlases/Missing"},
  };
  for (const Case& c : cases) {
    auto node = engine::Node::Create("Broken");
    auto* broken = node->AddComponent<LocalizationController>();
    broken->m_FontPath = c.fontPath;
    broken->m_AtlasPath = c.atlasPath;
    // With the working controller's mappings, French itself can be found, so the wrong path is the
    // only thing that can fail.
    broken->m_Mappings = controller->m_Mappings;
    Announcements seen;
    try {
      broken->SetLanguage("fr");
      ADD_FAILURE() << c.error;
    } catch (const engine::InvalidOperationException& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    EXPECT_TRUE(seen.Take().empty());
    // English is still current, though the broken controller was asked for French.
    EXPECT_EQ(Locale::language(), std::optional<std::string>("en"));
    // The shared objects are the same ones the working controller uses: neither moved.
    EXPECT_EQ(controller->m_Font->replacement, enFont) << c.error;
    EXPECT_EQ(controller->m_Atlas->replacement, enAtlas) << c.error;
    // The pack is recorded only by a switch that succeeds.
    EXPECT_EQ(broken->m_Localization, nullptr);
    EXPECT_EQ(controller->m_Localization, pack);
    // Once the path is right, the next call loads again and switches.
    broken->m_FontPath = "Fonts/Shared";
    // A failed lookup is not remembered: the same controller tries the corrected paths on its next
    // call.
    broken->m_AtlasPath = "Atlases/Shared";
    broken->SetLanguage("fr");
    EXPECT_EQ(Locale::language(), std::optional<std::string>("fr"));
    EXPECT_EQ(controller->m_Font->replacement, PackFont("fr"));
    // Returns to English so that the second case starts from the state recorded at the top.
    controller->SetLanguage("en");
    engine::Object::DestroyImmediate(node);
  }
}

TEST_F(Components, TextsShowTheNewTextInsideTheScriptsAnnouncement) {
  std::string seenInside;
  // There are two announcements: components listen to onInternalLocalized, scripts to onLocalized.
  // The second must come after the components are done, or a script would read the old text inside
  // its handler.
  const auto token = Locale::onLocalized().Add([&] { seenInside = At<engine::Text>("Title")->text(); });
  controller->SetLanguage("fr");
  // The handler refers to local variables, so it has to be removed before they go out of scope.
  Locale::onLocalized().Remove(token);
  EXPECT_EQ(seenInside, "Bienvenue");
}

TEST_F(Components, DestroyedComponentsAndTargetsAreLeftAlone) {
  // Everything is measured against this count, because the screen's own components are subscribed
  // already.
  const std::size_t subscribed = Locale::onInternalLocalized().Count();
  auto make = [&](const char* name) {
    auto n = engine::Node::Create(name, screen.get());
    n->AddComponent<engine::Text>();
    n->AddComponent<CountingText>()->m_Key = "title";
    return n;
  };
  // A destroyed component has left the announcement.
  auto gone = make("Gone");
  // Only the localized component subscribes; the plain text beside it does not, so the count rises
  // by one.
  EXPECT_EQ(Locale::onInternalLocalized().Count(), subscribed + 1);
  engine::Object::DestroyImmediate(gone);
  EXPECT_EQ(Locale::onInternalLocalized().Count(), subscribed);

  // One destroyed by an earlier subscriber while the announcement runs is not called.
  const auto sweeper = Locale::onInternalLocalized().Add([&] {
    // Subscribed before the node it destroys, so it runs first while that node's component is
    // still waiting its turn in the same announcement.
    if (engine::Node* n = screen->Find("Doomed")) engine::Object::DestroyImmediate(n);
  });
  make("Doomed");
  auto kept = make("Kept");
  const int before = CountingText::allRedos;
  controller->SetLanguage("en");
  EXPECT_EQ(screen->Find("Doomed"), nullptr);
  // The static counter is used because the destroyed component's own count is gone with it.
  EXPECT_EQ(CountingText::allRedos - before, 1);  // only "Kept"
  EXPECT_EQ(kept->GetComponent<engine::Text>()->text(), "Welcome");
  Locale::onInternalLocalized().Remove(sweeper);
  engine::Object::DestroyImmediate(kept);
  EXPECT_EQ(Locale::onInternalLocalized().Count(), subscribed);

  // A target gone: the component does nothing and stays clean.
  auto* title = At<Orvex::LocalizeText>("Title");
  engine::Object::DestroyImmediate(At<engine::Text>("Title"));
  controller->SetLanguage("fr");
  // The redo counts as done although there was no text to write to; staying dirty would make the
  // component try again each time it is enabled.
  EXPECT_FALSE(title->m_IsDirty);

  // A shared font destroyed with its template (its bundle closed): the controller loads it again,
  // and a text still holding the dead one leaves its font alone.
  auto deadFont = controller->m_Font;
  const auto noKeyFont = At<engine::Text>("NoKey")->font();
  // The shared font is destroyed along with its node. The test and the controller still hold
  // pointers to it, so the object can be asked whether it is alive but must no longer be used as a
  // font.
  engine::Object::DestroyImmediate(deadFont->node());
  EXPECT_FALSE(deadFont->alive());
  controller->SetLanguage("en");
  // The controller notices that its font is dead and loads the path again, which gives a new
  // object with the current language's replacement.
  EXPECT_NE(controller->m_Font, deadFont);
  EXPECT_TRUE(controller->m_Font->alive());
  EXPECT_EQ(controller->m_Font->replacement, PackFont("en"));
  // This component still points to the dead shared font, so it keeps the French font from the
  // switch before.
  EXPECT_EQ(At<engine::Text>("NoKey")->font(), noKeyFont);
  EXPECT_EQ(At<engine::Text>("PlainText")->text(), "Welcome");
}

TEST_F(Components, SubscribersBetweenTextsSeeTheEarlierOnesDoneAndTheLaterNotYet) {
  auto make = [&](const char* name) {
    auto n = engine::Node::Create(name, screen.get());
    n->AddComponent<engine::Text>();
    n->AddComponent<Orvex::LocalizeText>()->m_Key = "title";
    return n->GetComponent<engine::Text>();
  };
  // Subscribers are called in the order they joined: this text, then the handler, then the text
  // made after it. The order of these three steps is what the test relies on.
  engine::Text* before = make("Before");
  std::vector<std::string> seen;
  const auto token = Locale::onInternalLocalized().Add([&] {
    seen.push_back(At<engine::Text>("Before")->text());
    seen.push_back(At<engine::Text>("After")->text());
    // A subscriber between them may rewrite an earlier text: the later redo does not undo it.
    At<engine::Text>("Before")->set_text("set by the view");
  });
  engine::Text* after = make("After");
  // Creating the texts already localised them once, so both are set to a known old value before
  // the switch that is being observed.
  before->set_text("old");
  after->set_text("old");
  controller->SetLanguage("fr");
  Locale::onInternalLocalized().Remove(token);
  // Inside the handler the earlier text is already French while the later one still shows the old
  // value.
  EXPECT_THAT(seen, testing::ElementsAre("Bienvenue", "old"));
  EXPECT_EQ(before->text(), "set by the view");
  EXPECT_EQ(after->text(), "Bienvenue");
}

// Destroys (or hides) the node named victim when it redoes: a component of the same switch.
class SweepingText : public Orvex::LocalizeText {
  ENGINE_OBJECT(SweepingText, Orvex::LocalizeText, "LocaleTest.SweepingText")
 public:
  // Name of a sibling node to act on. While it is empty the component behaves like any other
  // LocalizeText, which is the case when AddComponent first localises it.
  std::string victim;
  bool hide = false;

 protected:
  void OnLocalized(const std::string& key) override {
    if (victim.empty()) return LocalizeText::OnLocalized(key);
    // The victim is looked up by name under the common parent and dealt with before this component
    // redoes its own text. Once it is gone, later redos find nothing and only localise.
    if (engine::Node* n = node()->parent()->Find(victim)) {
      if (hide)
        n->SetActive(false);
      else
        engine::Object::DestroyImmediate(n);
    }
    LocalizeText::OnLocalized(key);
  }
};
ENGINE_OBJECT_DEFINE(SweepingText)

TEST_F(Components, ATextDestroyedOrHiddenByAnEarlierRedoOfTheSameSwitchIsPassedBy) {
  auto make = [&](const char* name) {
    auto n = engine::Node::Create(name, screen.get());
    n->AddComponent<engine::Text>();
    n->AddComponent<CountingText>()->m_Key = "title";
    return n;
  };
  // The sweeper is created first so that it is called first, while its victims are still waiting
  // in the same switch.
  auto sweeperNode = engine::Node::Create("Sweeper", screen.get());
  sweeperNode->AddComponent<engine::Text>();
  auto* sweeper = sweeperNode->AddComponent<SweepingText>();
  sweeper->m_Key = "title";
  sweeper->victim = "Doomed";
  make("Doomed");
  auto kept = make("Kept");
  const int before = CountingText::allRedos;
  controller->SetLanguage("fr");
  EXPECT_EQ(screen->Find("Doomed"), nullptr);
  EXPECT_EQ(CountingText::allRedos - before, 1);  // only "Kept"
  EXPECT_EQ(kept->GetComponent<engine::Text>()->text(), "Bienvenue");
  // The next switch: the sweeper takes a later text, and the one after that is still redone once.
  sweeper->victim = "Kept";
  // Created after the next victim, so it stands behind it in the calling order. Removing an entry
  // in the middle must not make the switch skip the one that follows.
  auto* fresh = make("Fresh")->GetComponent<CountingText>();
  // Already counts the redo from being enabled, so the checks below are relative to it.
  const int freshBefore = fresh->redos;
  controller->SetLanguage("en");
  EXPECT_EQ(screen->Find("Kept"), nullptr);
  EXPECT_EQ(fresh->redos, freshBefore + 1);
  EXPECT_EQ(fresh->node()->GetComponent<engine::Text>()->text(), "Welcome");
  // Hidden by the earlier redo: only marked, and caught up once when shown again.
  sweeper->victim = "Fresh";
  sweeper->hide = true;
  controller->SetLanguage("fr");
  EXPECT_EQ(fresh->redos, freshBefore + 1);
  // Hidden during the announcement, it must be passed by like one hidden before the switch: marked
  // dirty, with no redo yet.
  EXPECT_TRUE(fresh->m_IsDirty);
  fresh->node()->SetActive(true);
  EXPECT_EQ(fresh->redos, freshBefore + 2);
  EXPECT_EQ(fresh->node()->GetComponent<engine::Text>()->text(), "Bienvenue");
}

TEST_F(Components, ScriptsSwitchThroughTheControllerAndSeeTheElements) {
  test_support::LuaState server;
  std::vector<std::string> logged;
  // Collects whatever the script side logs, so a failing script shows its message in the assertion
  // below rather than only missing results.
  script::SetLogHandler([&](script::LogLevel, std::string_view text) { logged.emplace_back(text); });
  server.Register(script::EngineCoreClasses());
  server.Register(script::EngineUIClasses());
  // The language, locale and controller bindings are registered on top of the engine's core and UI
  // classes, and all of it before the script file runs.
  server.Register({"custom classes", {&Orvex::BindLanguage, &Orvex::BindLocale, &Orvex::BindLocalizationController}});
  lua_State* L = server.G();
  script::Push(L, screen.get());
  // The script reaches the screen through this global and leaves its findings in a global table
  // named results, which is read further down.
  lua_setglobal(L, "screen");
  engine::LogCapture log;
  server.doFile("controller");
  script::SetLogHandler(nullptr);
  ASSERT_TRUE(logged.empty()) << logged.front();
  // Running the file must leave the Lua stack as it was.
  EXPECT_EQ(lua_gettop(L), 0);
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"title", "Bienvenue"}, {"inHandler", "Bienvenue"}, {"mesh", "Bienvenue"},   {"language", "fr"},
      {"fontsAlike", "true"}, {"enabled", "true"},        {"highlighted", "true"}, {"pressed", "true"},
      {"selected", "true"},   {"written", "true"},        {"fontCleared", "true"}, {"meshText", "written"},
      {"afterNil", "fr"},
  };
  for (const Case& c : cases) {
    lua_getglobal(L, "results");
    lua_getfield(L, -1, c.key);
    // luaL_tolstring turns booleans into text as well, so a single table of strings can hold every
    // expected value. It pushes its result, which the settop below clears together with the table
    // and the field.
    EXPECT_STREQ(luaL_tolstring(L, -1, nullptr), c.expected) << c.key;
    lua_settop(L, 0);
  }
  // The script's writes are checked from the engine's side too: a font and a sprite set to nil
  // there must be null here.
  EXPECT_EQ(At<engine::Text>("Title")->font(), nullptr);
  EXPECT_EQ(At<engine::TextMesh>("Mesh")->text(), "written");
  EXPECT_EQ(At<engine::Button>("FullButton")->spriteState().highlightedSprite, nullptr);
  // A nil code is the empty code, which no mapping lists.
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not find any language prefab for "));
  // The nil code is the only error expected, so any other one logged during the script would fail
  // this count.
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

// Switching back and forth between two languages, each with its own font and atlas, keeps
// nothing: once both have been shown, the heap in use comes back to its level.
TEST_F(Components, SwitchingBackAndForthKeepsNothingOnTheHeap) {
  ASSERT_NE(controller, nullptr);
  auto switchTimes = [&](int n) {
    for (int i = 0; i < n; ++i) {
      // Even steps go to French and odd ones to English, so an even count ends in English and each
      // call really changes the language.
      controller->SetLanguage(i % 2 ? "en" : "fr");
      engine::Player::Step(1.0f / 60);  // the canvas update drains what the switch queued
    }
  };
  // Warming up first lets fonts, atlases and tables load and grow to their lasting size, so that
  // one-time cost stays out of the measurement.
  switchTimes(20);
  constexpr int kSwitches = 200;
  const std::size_t before = engine::HeapInUseBytes();
  switchTimes(kSwitches);
  const std::size_t after = engine::HeapInUseBytes();
  // Signed, because the heap may also be smaller afterwards, and an unsigned difference would wrap
  // to a huge number.
  const long long kept = static_cast<long long>(after) - static_cast<long long>(before);
  // Room for a table or two reaching a new capacity once, not for anything kept per switch.
  EXPECT_LT(kept, 8 * 1024) << kept / kSwitches << " bytes per switch";
  EXPECT_EQ(At<engine::Text>("Title")->text(), "Welcome") << "the last switch was to English";
}

}  // namespace
}  // namespace locale_test
