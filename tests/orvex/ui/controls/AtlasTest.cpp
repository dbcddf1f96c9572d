#include <gtest/gtest.h>

#include "orvex/ui/controls/UIAtlas.h"
#include "orvex/ui/controls/UIFont.h"
#include "orvex/ui/controls/UIVirtualAtlas.h"
#include "tests/orvex/ui/controls/ControlsWorld.h"

namespace controls_test {
namespace {

using Orvex::UIAtlas;
using Orvex::UIAtlasBase;
using Orvex::UIVirtualAtlas;

class AtlasTest : public ControlsWorld {};

// Every lookup of the fixture atlases: which sprite file a name gives through the chain, or none.
TEST_F(AtlasTest, LookupsThroughTheFixtureAtlases) {
  struct Case {
    const char* atlas;
    const char* name;
    const char* sprite;  // expected sprite's file path, or null for none
  } cases[] = {
      // A -> B -> C: only C answers.
      {"Atlases/A", "red", "Atlas/Icons.png#yellow"},
      {"Atlases/A", "only_c", "Atlas/Icons.png#blue"},
      {"Atlases/A", "only_b", nullptr},
      {"Atlases/B", "only_b", nullptr},
      {"Atlases/C", "only_c", "Atlas/Icons.png#blue"},
      // The first of two equal names wins.
      {"Atlases/Common", "red", "Atlas/Icons.png#red"},
      {"Atlases/Common", "blue", "Atlas/Icons.png#blue"},
      {"Atlases/Common", "purple", nullptr},
      {"Atlases/Common", "", nullptr},
      // A virtual atlas without a directory: two paths share a file name, the later one loads.
      {"Atlases/Virtual", "star", "Icons/Set2/star.png"},
      {"Atlases/Virtual", "moon", "Icons/Set1/moon.png"},
      {"Atlases/Virtual", "star.png", nullptr},
      {"Atlases/Virtual", "Icons/Set1/star", nullptr},
      // With a directory and an extension, any name loads from there, listed or not.
      {"Atlases/VirtualDir", "star", "Icons/Set1/star.png"},
      {"Atlases/VirtualDir", "moon", "Icons/Set1/moon.png"},
      {"Atlases/VirtualDir", "sun", nullptr},
      {"Atlases/Units", "move_0", "Atlas/Icons.png#blue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.atlas) + " / " + c.name);
    auto atlas = Load<UIAtlasBase>(c.atlas);
    ASSERT_TRUE(atlas);
    auto got = atlas->GetSprite(c.name);
    if (!c.sprite) {
      EXPECT_EQ(got, nullptr);
    } else {
      auto want = SpriteAt(c.sprite);
      ASSERT_TRUE(want);
      EXPECT_EQ(got, want);
    }
  }
  EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(AtlasTest, CountsAndSpriteListsOfEachKind) {
  struct Case {
    const char* atlas;
    int spriteCount;  // this atlas's own
    int listed;       // sprites through the chain, -1 for none
  } cases[] = {
      {"Atlases/A", 1, 2},        {"Atlases/B", 2, 2},           {"Atlases/C", 2, 2},     {"Atlases/Common", 4, 4},
      {"Atlases/Virtual", 3, -1}, {"Atlases/VirtualDir", 1, -1}, {"Atlases/Units", 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atlas);
    auto atlas = Load<UIAtlasBase>(c.atlas);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->spriteCount(), c.spriteCount);
    const auto* list = atlas->sprites();
    EXPECT_EQ(list ? static_cast<int>(list->size()) : -1, c.listed);
  }
  // The list through the chain is the last atlas's own, in order.
  auto a = Load<UIAtlasBase>("Atlases/A");
  ASSERT_TRUE(a->sprites());
  EXPECT_EQ(a->sprites()->at(0), SpriteAt("Atlas/Icons.png#yellow"));
}

TEST_F(AtlasTest, ListsOfDifferentLengthsFailTheLoadAndLeaveTheMapEmpty) {
  auto bad = Load<UIAtlas>("Atlases/Mismatch");
  ASSERT_TRUE(bad);  // the template loads; the atlas's hook failed
  EXPECT_EQ(CountLogged("there are 3 keys and 2 values after deserialization. Make sure that both key and value "
                        "types are serializable."),
            1u);
  EXPECT_TRUE(bad->spriteDict().empty());
  EXPECT_EQ(bad->GetSprite("red"), nullptr);
  EXPECT_EQ(bad->spriteCount(), 2);

  // A map built before stays empty after a failing rebuild.
  UIAtlas atlas;
  atlas.SetSprites({"a"}, {SpriteAt("Atlas/Icons.png#red")});
  ASSERT_EQ(atlas.GetSprite("a"), SpriteAt("Atlas/Icons.png#red"));
  try {
    atlas.SetSprites({"a", "b"}, {SpriteAt("Atlas/Icons.png#red")});
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "there are 2 keys and 1 values after deserialization. Make sure that both key and value types are "
                 "serializable.");
  }
  EXPECT_EQ(atlas.GetSprite("a"), nullptr);
}

TEST_F(AtlasTest, ReplacementCyclesEndAtTheLastAtlasBeforeTheRepeat) {
  auto make = [](const char* name, const char* sheetSprite) {
    auto node = engine::Node::CreateDetached(name);
    auto* atlas = node->AddComponent<UIAtlas>();
    atlas->SetSprites({"x"}, {SpriteAt(std::string("Atlas/Icons.png#") + sheetSprite)});
    return std::pair{node, atlas->SharedFromThis<UIAtlas>()};
  };
  auto [na, a] = make("CycleA", "red");
  auto [nb, b] = make("CycleB", "green");
  auto [nc, c] = make("CycleC", "blue");

  // A -> B -> A answers from B, and from B's view A does.
  a->replacement = b;
  b->replacement = a;
  EXPECT_EQ(a->GetSprite("x"), SpriteAt("Atlas/Icons.png#green"));
  EXPECT_EQ(a->GetSprite("x"), SpriteAt("Atlas/Icons.png#green"));
  EXPECT_EQ(b->GetSprite("x"), SpriteAt("Atlas/Icons.png#red"));
  EXPECT_EQ(CountLogged("replacements of CycleA"), 1u) << "one warning per atlas";
  EXPECT_EQ(CountLogged("replacements of CycleB"), 1u);

  // A -> A answers from A.
  c->replacement = c;
  EXPECT_EQ(c->GetSprite("x"), SpriteAt("Atlas/Icons.png#blue"));
  ASSERT_TRUE(c->sprites());
  EXPECT_EQ(c->sprites()->size(), 1u);

  // A longer way round: A -> C -> B -> C answers from B.
  c->replacement = b;
  b->replacement = c;
  a->replacement = c;
  EXPECT_EQ(a->GetSprite("x"), SpriteAt("Atlas/Icons.png#green"));

  // A destroyed replacement counts as none.
  b->replacement = nullptr;
  engine::Object::DestroyImmediate(nb.get());
  EXPECT_EQ(a->GetSprite("x"), SpriteAt("Atlas/Icons.png#blue"));
  a->replacement = c->replacement = nullptr;
}

// Replacements depend on this: however an atlas is reached, it is the one object.
TEST_F(AtlasTest, TheSameTemplatePathGivesTheSameAtlasAndFont) {
  auto c = Load<UIAtlas>("Atlases/C");
  ASSERT_TRUE(c);
  EXPECT_EQ(Load<UIAtlasBase>("Atlases/C"), c);
  EXPECT_EQ(Load<UIAtlasBase>("Atlases/C.prefab"), c);
  auto b = Load<UIAtlasBase>("Atlases/B");
  EXPECT_EQ(b->replacement, c) << "the template's reference";

  // An atlas held only through another's replacement stays the one its path gives, as whichever
  // kind it is asked for.
  b.reset();
  c.reset();
  auto a = Load<UIAtlas>("Atlases/A");
  ASSERT_TRUE(a && a->replacement);
  EXPECT_EQ(Load<UIAtlas>("Atlases/B").get(), a->replacement.get());
  EXPECT_EQ(Load<UIAtlasBase>("Atlases/B").get(), a->replacement.get());
  EXPECT_EQ(Load<SpriteCollection>("Atlases/B"), nullptr) << "a packed atlas is no sprite collection";

  auto font = Load<Orvex::UIFont>("Atlases/Font");
  ASSERT_TRUE(font);
  EXPECT_EQ(Load<engine::Behaviour>("Atlases/Font").get(), font.get());
  const auto* fontType = engine::TypeInfo::Find("Orvex.UIFont");
  ASSERT_TRUE(fontType);
  EXPECT_TRUE(fontType->FindField("replacement"));
}

TEST_F(AtlasTest, ChangingAReplacementRedirectsLaterLookupsOnly) {
  auto common = Load<UIAtlasBase>("Atlases/Common");
  auto alt = Load<UIAtlasBase>("Atlases/CommonAlt");
  ASSERT_TRUE(common && alt);
  auto before = common->GetSprite("green");
  common->replacement = alt;
  EXPECT_EQ(common->GetSprite("green"), SpriteAt("Atlas/IconsAlt.png#green"));
  EXPECT_EQ(before, SpriteAt("Atlas/Icons.png#green"));
  common->replacement = nullptr;
  EXPECT_EQ(common->GetSprite("green"), before);
}

}  // namespace
}  // namespace controls_test
