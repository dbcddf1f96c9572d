/*
 * Pins down when sprite components look their sprite up again from atlas and name, and shows that
 * a rectangle which paints nothing still takes taps. The sprite tests start from one prefab,
 * placed under the canvas and stepped a frame, so the components hold their saved values until a
 * test changes a property. Results are compared with sprites fetched by path, where the part after
 * # names the colour. Atlases are shared assets, so a change to one has to be undone in TearDown.
 */
#include <gtest/gtest.h>

#include "engine/media/Renderer.h"
#include "engine/render/CanvasPainter.h"
#include "engine/ui/Button.h"
#include "orvex/ui/controls/EventTriggerListener.h"
#include "orvex/ui/controls/UIAtlas.h"
#include "orvex/ui/controls/UIImage.h"
#include "orvex/ui/controls/UIRect.h"
#include "orvex/ui/controls/UIRendererSprite.h"
#include "tests/orvex/ui/controls/AtlasWorld.h"

namespace controls_test {
namespace {

using Orvex::UIAtlasBase;
using Orvex::UIIcon;
using Orvex::UIImage;

// The component pointers belong to nodes inside the images prefab, so they are valid from SetUp
// until images is reset.
class SpriteComponentTest : public AtlasWorld {
 protected:
  void SetUp() override {
    AtlasWorld::SetUp();
    images = Orvex::Assets::InstantiatePrefab("UI/Images");
    ASSERT_TRUE(images);
    images->SetParent(canvasNode.get());
    image = images->Find("Image")->GetComponent<UIImage>();
    icon = images->Find("Icon")->GetComponent<UIIcon>();
    unit = images->Find("Unit")->GetComponent<UIRendererSprite>();
    // A failed assertion here makes gtest skip the test body, so no test runs with a null
    // component. TearDown still runs after such a failure.
    ASSERT_TRUE(image && icon && unit);
    engine::Player::Step(1.0f / 60);
  }
  void TearDown() override {
    // The replacement is written to the loaded atlas and not to a component, so it could outlive
    // the test and redirect lookups in the next one. The null check covers a load that failed.
    if (auto common = Load<UIAtlasBase>("Atlases/Common")) common->replacement = nullptr;
    // The prefab instance is released before the base class takes down the world that holds its
    // parent canvas.
    images.reset();
    AtlasWorld::TearDown();
  }
  // The component must sit on a node with a RectTransform, because the result of the cast is
  // dereferenced directly.
  engine::Vector2 Size(engine::Component* c) {
    return dynamic_cast<engine::RectTransform*>(c->transform())->sizeDelta();
  }

  std::shared_ptr<engine::Node> images;
  UIImage* image = nullptr;
  UIIcon* icon = nullptr;
  UIRendererSprite* unit = nullptr;
};

TEST_F(SpriteComponentTest, AnImageKeepsItsSavedSpriteUntilAPropertyChanges) {
  // Saved with the yellow sprite although its atlas and name say green: nothing refreshed it.
  EXPECT_EQ(image->sprite(), SpriteAt("Atlas/Icons.png#yellow"));
  // Atlas and name point to green while the sprite is yellow, so any unwanted refresh would show
  // as a change of sprite.
  EXPECT_EQ(image->atlas(), Load<UIAtlasBase>("Atlases/Common"));
  EXPECT_EQ(image->spriteName(), "green");
  // This is the saved size. A refresh would have replaced it with the native 8 x 8.
  EXPECT_EQ(Size(image), engine::Vector2(50, 50));

  // The same name touches nothing, not even a sprite set by hand.
  image->set_spriteName("green");
  EXPECT_EQ(image->sprite(), SpriteAt("Atlas/Icons.png#yellow"));
  image->set_atlas(image->atlas());
  EXPECT_EQ(image->sprite(), SpriteAt("Atlas/Icons.png#yellow"));

  // A new name refreshes, and the found sprite sets the native size (8 x 8 pixels at 100 per unit).
  image->set_spriteName("blue");
  EXPECT_EQ(image->sprite(), SpriteAt("Atlas/Icons.png#blue"));
  EXPECT_EQ(Size(image), engine::Vector2(8, 8));

  // An unknown name clears the sprite and leaves the size; so do no atlas and an empty name.
  dynamic_cast<engine::RectTransform*>(image->transform())->set_sizeDelta({30, 30});
  // The size was set to 30 x 30 just before because that differs from the native 8 x 8: the check
  // below can tell a size left alone from one set again.
  image->set_spriteName("purple");
  EXPECT_EQ(image->sprite(), nullptr);
  EXPECT_EQ(Size(image), engine::Vector2(30, 30));
  image->set_spriteName("red");
  EXPECT_EQ(image->sprite(), SpriteAt("Atlas/Icons.png#red"));
  image->set_atlas(nullptr);
  EXPECT_EQ(image->sprite(), nullptr);
  // The name is still "red" from before the atlas was removed, so setting the atlas is enough to
  // find the sprite again.
  image->set_atlas(Load<UIAtlasBase>("Atlases/Common"));
  EXPECT_EQ(image->sprite(), SpriteAt("Atlas/Icons.png#red"));
  image->set_spriteName("");
  EXPECT_EQ(image->sprite(), nullptr);
}

TEST_F(SpriteComponentTest, AReplacementSetLaterRefreshesNothingAlreadyShown) {
  image->set_spriteName("red");
  ASSERT_EQ(image->sprite(), SpriteAt("Atlas/Icons.png#red"));
  auto common = Load<UIAtlasBase>("Atlases/Common");
  // The replacement redirects lookups made through the atlas, but the image is not told of it and
  // keeps the sprite it found earlier.
  common->replacement = Load<UIAtlasBase>("Atlases/CommonAlt");
  EXPECT_EQ(image->sprite(), SpriteAt("Atlas/Icons.png#red"));
  // The new name triggers a lookup, which now goes through the replacement: green comes from
  // IconsAlt and not from Icons.
  image->set_spriteName("green");
  EXPECT_EQ(image->sprite(), SpriteAt("Atlas/IconsAlt.png#green"));
}

TEST_F(SpriteComponentTest, AnIconLoadsItsAtlasAtEachRefreshUntilOneLoads) {
  // No atlas and an empty name: the refresh still loads the atlas, then clears the sprite.
  ASSERT_EQ(icon->atlas(), nullptr);
  // A sprite is set by hand so that the clearing can be seen; with none set, the null check below
  // would pass even if the refresh did nothing.
  icon->set_sprite(SpriteAt("Atlas/Icons.png#red"));
  icon->UpdateSprite();
  EXPECT_EQ(icon->atlas(), Load<UIAtlasBase>("Atlases/Common"));
  EXPECT_EQ(icon->sprite(), nullptr);
  icon->set_spriteName("blue");
  EXPECT_EQ(icon->sprite(), SpriteAt("Atlas/Icons.png#blue"));

  // A path that loads nothing leaves the atlas unset and the sprite clear, and is tried again.
  auto n = engine_ui_test::UiNode("Lost", canvasNode.get());
  auto* lost = n->AddComponent<UIIcon>();
  lost->set_atlasPath("Atlases/Missing");
  lost->set_spriteName("red");
  EXPECT_EQ(lost->atlas(), nullptr);
  EXPECT_EQ(lost->sprite(), nullptr);
  // The atlas is still null after the failed load, so the next refresh goes back to the path and
  // picks up the corrected one.
  lost->set_atlasPath("Atlases/Common");
  lost->set_spriteName("green");
  EXPECT_EQ(lost->atlas(), Load<UIAtlasBase>("Atlases/Common"));
  EXPECT_EQ(lost->sprite(), SpriteAt("Atlas/Icons.png#green"));
  EXPECT_TRUE(logged.empty()) << "failed loads are not logged here";
}

TEST_F(SpriteComponentTest, ARendererSpriteRefreshesOnANewNameOnly) {
  // The sprite is shown by a separate renderer, so the checks read it there and not from the
  // component.
  auto* renderer = unit->renderer();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->sprite(), SpriteAt("Atlas/Icons.png#yellow")) << "saved sprite kept";
  unit->set_spriteName("idle_0");
  EXPECT_EQ(renderer->sprite(), SpriteAt("Atlas/Icons.png#yellow")) << "same name, untouched";
  unit->set_spriteName("idle_1");
  EXPECT_EQ(renderer->sprite(), SpriteAt("Atlas/Icons.png#green"));
  // No frame exists under this name, as the dead count of 0 below confirms, so the lookup fails
  // and the old sprite is removed.
  unit->set_spriteName("dead_0");
  EXPECT_EQ(renderer->sprite(), nullptr);
  unit->set_spriteName("attack_0");
  EXPECT_EQ(renderer->sprite(), SpriteAt("Atlas/Icons.png#yellow"));
  unit->set_atlas(nullptr);
  unit->set_spriteName("move_0");
  EXPECT_EQ(renderer->sprite(), nullptr);
  // The sprite collection's frame counts come from its template.
  auto units = Load<SpriteCollection>("Atlases/Units");
  ASSERT_TRUE(units);
  // The counts agree with the names tried above: idle_0 and idle_1 for two idle frames, attack_0
  // for one attack frame.
  EXPECT_EQ(units->idleFrames, 2);
  EXPECT_EQ(units->moveFrames, 1);
  EXPECT_EQ(units->deadFrames, 0);
  EXPECT_EQ(units->attackFrames, 1);
}

}  // namespace
}  // namespace controls_test

namespace controls_test {
namespace {

class UIRectTest : public AtlasWorld {};

TEST_F(UIRectTest, TakesTapsAndDrawsNothing) {
  engine::Player::Step(1.0f / 60);
  // Three pictures are compared: the bare screen, the screen with the image, and the screen with
  // the rectangle added over it.
  const engine::PixelBuffer empty = engine::CanvasPainter::PaintScreen();
  auto* under = AddImage("Under", nullptr, 100, 100, 200, 200);
  under->set_color({0.2f, 0.6f, 0.9f, 1});
  engine::Player::Step(1.0f / 60);
  const engine::PixelBuffer without = engine::CanvasPainter::PaintScreen();
  // This proves that a drawn graphic changes the picture. Without it, the zero difference at the
  // end would also pass if nothing were ever painted.
  ASSERT_GT(without.MaxDifference(empty), 0) << "the image below is drawn";

  auto blocker = engine_ui_test::UiNode("Blocker", canvasNode.get());
  // At 50, 50 with a size of 400 x 400, the rectangle covers the tap point 150, 150.
  engine_ui_test::Place(engine_ui_test::Rt(blocker), 50, 50, 400, 400);
  auto* rect = blocker->AddComponent<Orvex::UIRect>();
  EXPECT_TRUE(rect->useLegacyMeshGeneration());
  EXPECT_TRUE(rect->maskable());
  int clicks = 0;
  // The button sits on the image below, so its counter rises only if the tap gets through the
  // rectangle.
  under->node()->AddComponent<engine::Button>()->onClick().Add([&] { ++clicks; });
  auto* taps = blocker->AddComponent<EventTriggerListener>();
  int blocked = 0;
  taps->onPointerClick = [&](engine::PointerEventData&) { ++blocked; };
  engine::Player::Step(1.0f / 60);

  Down(150, 150);
  Up(150, 150);
  EXPECT_EQ(blocked, 1) << "the rectangle above takes the tap";
  EXPECT_EQ(clicks, 0);
  const engine::PixelBuffer with = engine::CanvasPainter::PaintScreen();
  EXPECT_EQ(with.MaxDifference(without), 0) << "and draws nothing";
}

}  // namespace
}  // namespace controls_test
