/*
 * Drives the process-wide Locale through its static calls and checks three things after each
 * change: the current language, the text a key gives and which subscribers were told. A table
 * stored for a language comes into use when that language is current or becomes so, and the
 * announcement follows the installation. As state outlives a test, each one that switches language
 * uses codes of its own and takes its subscriptions back before its locals go.
 */
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "orvex/locale/Locale.h"
#include "tests/orvex/locale/Support.h"

namespace locale_test {
namespace {

using Orvex::Locale;
using Orvex::LocaleTable;
using ::testing::ElementsAre;

// The locale is process-wide: its state is taken before the first test runs.
TEST_F(LocaleWorld, StartsWithoutLanguageAndWithAnEmptyTable) {
  EXPECT_FALSE(InitialLocale().hadLanguage);
  EXPECT_TRUE(InitialLocale().tableWasEmpty);
  // A key without an entry comes back as its own text, which is what an empty table gives for
  // every key.
  EXPECT_EQ(InitialLocale().titleText, "title");
}

TEST_F(LocaleWorld, TheLanguageSetterAndTheTablesFollowTheirSteps) {
  WriteFile("Steps/s2.txt", "k=two\n");
  WriteFile("Steps/s3.txt", "k=three\n");
  // Clears the language before the recorder exists, so a change left over from an earlier test is
  // not counted in the first step.
  Locale::set_language(std::nullopt);
  Announcements seen;
  const std::vector<std::string> once{"internal", "public"};
  const std::vector<std::string> none;
  // Each row runs on the state the rows above it left, so their order matters. A textOfK of "k"
  // means that the table in use has no entry for the key.
  struct Step {
    const char* what;
    std::function<void()> run;
    std::vector<std::string> announced;
    std::string textOfK;
  } steps[] = {
      {"Set of a language that is not current is silent",
       [] {
         // No language is current yet, so the table is only stored under s1 and the lookup still
         // falls back to the key.
         Locale::Set("s1", LocaleTable{{"k", "one"}});
       },
       none, "k"},
      {"setting a language with a table", [] { Locale::set_language("s1"); }, once, "one"},
      {"the same code twice announces once", [] { Locale::set_language("s1"); }, none, "one"},
      {"a language without a table keeps the table in use", [] { Locale::set_language("s3"); }, once, "one"},
      {"Load of another language is silent",
       [] {
         // The current language is s3, which has no table, so the text stays "one" from s1 while
         // this table waits for the switch to s2.
         const std::vector<std::string> paths{"Steps/s2.txt"};
         Locale::Load("s2", paths);
       },
       none, "one"},
      {"the later Load of the current language installs and announces",
       [] {
         // s3 became current two rows earlier without a table; its first table now replaces the
         // one kept from s1.
         const std::vector<std::string> paths{"Steps/s3.txt"};
         Locale::Load("s3", paths);
       },
       once, "three"},
      {"replacing another language's table leaves the table in use",
       [] {
         // The text stays "three" here, and "uno" shows only once s1 is current again.
         Locale::Set("s1", LocaleTable{{"k", "uno"}});
       },
       none, "three"},
      {"Set with none empties the current table", [] { Locale::Set("s3", std::nullopt); }, once, "k"},
      {"back to a language with a table", [] { Locale::set_language("s1"); }, once, "uno"},
      {"none is a language change", [] { Locale::set_language(std::nullopt); }, once, "uno"},
      {"none equals none", [] { Locale::set_language(std::nullopt); }, none, "uno"},
      {"a language whose table was replaced meanwhile", [] { Locale::set_language("s2"); }, once, "two"},
      {"Set of the current language announces",
       [] {
         Locale::Set("s2", LocaleTable{{"k", "dos"}});
       },
       once, "dos"},
      {"Load with only missing paths installs an empty table",
       [] {
         // Files that are not found still leave a result: the empty table replaces the one with
         // "dos", and the lookup falls back to "k".
         const std::vector<std::string> paths{"Steps/missing.txt", "Steps/absent"};
         Locale::Load("s2", paths);
       },
       once, "k"},
      {"codes compare exactly", [] { Locale::set_language("S1"); }, once, "k"},
  };
  for (const Step& step : steps) {
    step.run();
    // Take must hand over only what came since the previous call, or a silent step would show the
    // announcement of the step before it.
    EXPECT_EQ(seen.Take(), step.announced) << step.what;
    EXPECT_EQ(Locale::GetText("k"), step.textOfK) << step.what;
  }
  // Had "S1" matched "s1", the last step would have found "uno"; instead the empty table of s2
  // stayed in use.
  EXPECT_EQ(Locale::language(), std::optional<std::string>("S1"));
}

TEST_F(LocaleWorld, GetTextFormatsOnlyWithArguments) {
  Locale::Set("fmt", LocaleTable{{"plain", "Hello"},
                                 {"braces", "{0} and {x}"},
                                 {"one", "Hi {0}"},
                                 {"two", "{1}-{0}"},
                                 {"align", "[{0,5}][{0,-5}]"},
                                 {"number", "{0:D3}"},
                                 {"doubled", "{{{0}}}"},
                                 {"kinds", "{0}|{1}|{2}|{3}|"},
                                 {"beyond", "{1}"},
                                 {"unclosed", "{0"},
                                 {"stray", "a } b {0}"},
                                 {"hugeIndex", "{1000000}"},
                                 {"hugeAlignment", "{0,1000000}"}});
  Locale::set_language("fmt");
  EXPECT_EQ(Locale::GetText("plain"), "Hello");
  // Without arguments the braces are plain characters, so a text that is no valid format can still
  // be fetched.
  EXPECT_EQ(Locale::GetText("braces"), "{0} and {x}");
  EXPECT_EQ(Locale::GetText("absent"), "absent");
  // An absent key is returned unformatted even with arguments, so "absent {0}" keeps its
  // placeholder. In the align row a width of 5 pads 42 on the left and -5 pads it on the right,
  // and in the doubled row the outer brace pairs become single ones, giving "{5}". A default
  // FormatArg prints as nothing.
  struct Case {
    const char* key;
    std::vector<engine::FormatArg> args;
    const char* expected;  // null: a format error
  } cases[] = {
      {"absent {0}", {1}, "absent {0}"}, {"plain", {1}, "Hello"},
      {"one", {"Ann"}, "Hi Ann"},        {"two", {1, 2}, "2-1"},
      {"align", {42}, "[   42][42   ]"}, {"number", {7}, "007"},
      {"doubled", {5}, "{5}"},           {"kinds", {true, false, 1.5, engine::FormatArg()}, "True|False|1.5||"},
      {"beyond", {1}, nullptr},          {"unclosed", {1}, nullptr},
      {"stray", {1}, nullptr},           {"hugeIndex", {1}, nullptr},
      {"hugeAlignment", {1}, nullptr},
  };
  for (const Case& c : cases) {
    if (c.expected)
      EXPECT_EQ(Locale::GetText(c.key, c.args), c.expected) << c.key;
    else
      EXPECT_THROW(Locale::GetText(c.key, c.args), engine::FormatException) << c.key;
  }
  // No arguments hands back the stored text itself.
  EXPECT_EQ(Locale::GetText("plain").data(), Locale::currentTable().find("plain")->second.data());
}

// Subscribers run in turn, internal ones before public ones, and the first exception reaches the
// setter only after the last of them has run. View 2 reads "v", so the new table is in place
// before anyone is told, and the language stays changed despite the throw.
TEST_F(LocaleWorld, AFailingSubscriberStopsNeitherTheOthersNorTheChange) {
  std::vector<std::string> seen;
  auto& internal = Locale::onInternalLocalized();
  auto& pub = Locale::onLocalized();
  // The callbacks hold references to the local vector, so the tokens are kept to remove them
  // before it goes out of scope.
  const auto t1 = internal.Add([&] {
    seen.push_back("view 1");
    throw std::runtime_error("view 1 failed");
  });
  const auto t2 = internal.Add([&] {
    seen.push_back("view 2 sees " + std::string(Locale::GetText("k")));
    throw std::runtime_error("view 2 failed");
  });
  const auto t3 = pub.Add([&] { seen.push_back("script"); });
  // Stored while "fail" is not current, which is silent; an announcement here would throw outside
  // the try block.
  Locale::Set("fail", LocaleTable{{"k", "v"}});
  try {
    Locale::set_language("fail");
    ADD_FAILURE() << "the first failure reaches the setter";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "view 1 failed");
  }
  EXPECT_THAT(seen, ElementsAre("view 1", "view 2 sees v", "script"));
  EXPECT_EQ(Locale::language(), std::optional<std::string>("fail"));
  internal.Remove(t1);
  internal.Remove(t2);
  pub.Remove(t3);
}

TEST_F(LocaleWorld, LoadReadsTheFilesInOrderAndWarnsOfInvalidText) {
  // With the byte-order mark left in, the first key would not be "title". The second "same"
  // replaces the first, and the one in extra.txt replaces both.
  WriteFile("Text/base.txt", "\xEF\xBB\xBFtitle=Base\nsame=first\nsame=second\nonly=base");
  WriteFile("Text/extra.txt", "same=from extra\r\nlegacy=caf\xE9\n");
  WriteFile("Text/pack.prefab", "fromPrefab=yes\n");
  engine::LogCapture log;
  const std::vector<std::string> paths{"Text/base.txt", "Text/none.txt", "Text/extra.txt", "Text/pack"};
  Locale::Load("load", paths);
  Locale::set_language("load");
  const LocaleTable& t = Locale::currentTable();
  // The five keys are title, same, only, legacy and fromPrefab; the repeated "same" counts once.
  EXPECT_EQ(t.size(), 5u);
  EXPECT_EQ(Locale::GetText("title"), "Base");
  EXPECT_EQ(Locale::GetText("same"), "from extra\r");
  EXPECT_EQ(Locale::GetText("only"), "base");
  EXPECT_EQ(Locale::GetText("legacy"), "caf\xEF\xBF\xBD");
  // A path without an extension is asked for as a template.
  EXPECT_EQ(Locale::GetText("fromPrefab"), "yes");
  // The single warning is for the invalid byte in the second line of extra.txt; the missing
  // none.txt is passed over silently.
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Text/extra.txt"));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "line 2"));
  EXPECT_FALSE(log.Contains("none.txt"));
}

// How an open view takes part: it subscribes its OnLocalized by its own identity when it opens
// and leaves when it closes, whatever else subscribed in between.
TEST_F(LocaleWorld, AnOpenViewIsToldOfASwitchUntilItCloses) {
  struct View {
    std::vector<std::string> seen;
    void Open() { Locale::onInternalLocalized().Add(this, &View::OnLocalized); }
    void Close() { Locale::onInternalLocalized().Remove(this, &View::OnLocalized); }
    // Storing the text at the moment of the call shows which table was in use when the view was
    // told.
    void OnLocalized() { seen.emplace_back(Locale::GetText("k")); }
  };
  Locale::Set("view-a", LocaleTable{{"k", "a"}});
  Locale::Set("view-b", LocaleTable{{"k", "b"}});
  View first, second;
  first.Open();
  second.Open();
  Locale::set_language("view-a");
  first.Close();
  Locale::set_language("view-b");
  second.Close();
  // Nobody is left to hear this switch: the first view closed after "a" and the second after "b".
  Locale::set_language("view-a");
  EXPECT_THAT(first.seen, ElementsAre("a"));
  EXPECT_THAT(second.seen, ElementsAre("a", "b"));
  EXPECT_FALSE(Locale::onInternalLocalized().Contains(engine::CallbackKey::Of(&second, &View::OnLocalized)));
}

}  // namespace
}  // namespace locale_test
