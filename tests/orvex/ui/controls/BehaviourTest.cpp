/*
 * Drives small UI behaviours on a live canvas with simulated touches and direct setter calls, then
 * checks what they did to nodes, colours, anchors, sibling order and callbacks. The fixture adds a
 * frame step and a tap to the atlas world, which supplies the canvas, the event system and the
 * fixture templates. Behaviours that act on start need a Step after they are set up, while touches
 * and setters take effect at once, so most checks follow them without a frame in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "orvex/ui/controls/ClickSound.h"
#include "orvex/ui/controls/EventTriggerListener.h"
#include "orvex/ui/controls/UIButton.h"
#include "orvex/ui/controls/UIGraphicsDarkEffect.h"
#include "orvex/ui/controls/UISliderMinValueKeeper.h"
#include "orvex/ui/controls/UITabButtonDepthKeeper.h"
#include "orvex/ui/controls/UIToggleButton.h"
#include "tests/orvex/ui/controls/AtlasWorld.h"

namespace controls_test {
namespace {

using engine_ui_test::Place;
using engine_ui_test::Rt;
using engine_ui_test::UiNode;
using ::testing::ElementsAre;

class BehaviourTest : public AtlasWorld {
 protected:
  void Step() { engine::Player::Step(1.0f / 60); }
  // Presses and releases at one point with no frame between, so both events reach the target
  // before any update runs.
  void Tap(float x, float y) {
    Down(x, y);
    Up(x, y);
  }
};

TEST_F(BehaviourTest, AToggleButtonShowsItsStateFromTheStartAndSwapsOnAToggle) {
  auto node = Orvex::Assets::InstantiatePrefab("UI/ToggleButton");
  ASSERT_TRUE(node);
  node->SetParent(canvasNode.get());
  auto* toggle = node->GetComponent<Orvex::UIToggleButton>();
  engine::Node* on = node->Find("On");
  engine::Node* off = node->Find("Off");
  ASSERT_TRUE(toggle && on && off);
  ASSERT_TRUE(toggle->isOn());
  // The template shows the wrong node; the start puts it right before anything draws.
  EXPECT_FALSE(on->activeSelf());
  Step();
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  Tap(150, 125);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  toggle->set_isOn(true);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());

  // Absent nodes are skipped: an off-node destroyed, and one never set.
  engine::Object::DestroyImmediate(off);
  // The off pointer dangles from here on, so only the on-node is checked.
  toggle->set_isOn(false);
  EXPECT_FALSE(on->activeSelf());
  auto bare = UiNode("Bare", canvasNode.get());
  auto* plain = bare->AddComponent<Orvex::UIToggleButton>();
  Step();
  // Neither node was ever assigned, so the test is that the state still changes without one to
  // show.
  plain->set_isOn(false);
  EXPECT_FALSE(plain->isOn());
}

TEST_F(BehaviourTest, AButtonPlaysTheClickSoundOnEveryPressBeforeItsOwnHandling) {
  std::vector<std::string> played;
  std::vector<bool> selectedAtSound;
  // The player is shared by all buttons and captures this test's locals, so it has to be removed
  // before the test returns; the SetPlayer(nullptr) further down does that.
  Orvex::ClickSound::SetPlayer([&](const std::string& sound) {
    played.push_back(sound);
    selectedAtSound.push_back(events->currentSelectedGameObject() != nullptr);
  });
  auto* img = AddImage("button", nullptr, 100, 100, 100, 50);
  auto* button = img->node()->AddComponent<UIButton>();
  int clicks = 0;
  button->onClick().Add([&] { ++clicks; });
  Tap(150, 120);
  EXPECT_EQ(clicks, 1);
  // A press that ends elsewhere is no click but still sounds.
  events->SetSelectedGameObject(nullptr);
  // The first tap left the button selected. Without clearing that, the second sound would see a
  // selection and could not show that it comes before the button's own.
  Down(150, 120);
  Up(600, 600);
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(played, ElementsAre("ui_click", "ui_click"));
  EXPECT_THAT(selectedAtSound, ElementsAre(false, false)) << "the sound comes before the button selects itself";
  EXPECT_EQ(events->currentSelectedGameObject(), img->node());

  // Without a player the press is silent and the button works as before.
  Orvex::ClickSound::SetPlayer(nullptr);
  Tap(150, 120);
  EXPECT_EQ(clicks, 2);
  // The two sounds are from the first tap and the abandoned press; the last tap added a click but
  // no sound.
  EXPECT_EQ(played.size(), 2u);
}

TEST_F(BehaviourTest, TheDarkEffectDarkensOnceAndTurnsWhiteAfter) {
  auto* a = AddImage("a", nullptr, 0, 0, 10, 10);
  auto* b = AddImage("b", nullptr, 20, 0, 10, 10);
  auto* gone = AddImage("gone", nullptr, 40, 0, 10, 10);
  a->set_color({1, 0, 0, 1});
  b->set_color({0, 1, 0, 0.5f});
  auto host = engine::Node::Create("Dark");
  auto* effect = host->AddComponent<UIGraphicsDarkEffect>();
  const engine::Color dark{0.2f, 0.3f, 0.4f, 0.5f};
  effect->set_darkColor(dark);
  effect->graphics() = {a, nullptr, gone, b};
  // Destroyed after it was listed, so the effect holds an entry whose object is gone. Both that
  // and the null must be skipped, and b, which follows them, must still be darkened.
  engine::Object::DestroyImmediate(gone->node());

  effect->set_dark(false);  // not dark already: nothing is touched
  EXPECT_EQ(a->color(), engine::Color(1, 0, 0, 1));
  effect->set_dark(true);
  EXPECT_EQ(a->color(), dark);
  EXPECT_EQ(b->color(), dark);
  // Repainted by hand so that a second darkening, if it happened, would show.
  a->set_color({1, 0, 0, 1});
  effect->set_dark(true);  // the second time changes nothing
  EXPECT_EQ(a->color(), engine::Color(1, 0, 0, 1));
  effect->set_dark(false);
  EXPECT_EQ(a->color(), engine::Color::white());
  // b began as half-transparent green, so white here shows that the original colours are not
  // restored.
  EXPECT_EQ(b->color(), engine::Color::white());
  EXPECT_FALSE(effect->dark());
}

class SliderKeeperTest : public BehaviourTest {
 protected:
  // A slider of the given width with a fill spanning 0..value of it, and a keeper of minimum 20.
  void Make(float width, float minValue = 0, float maxValue = 1, float startValue = 0.5f) {
    auto n = UiNode("Slider", canvasNode.get());
    Place(Rt(n), 0, 0, width, 20);
    keeper = n->AddComponent<UISliderMinValueKeeper>();
    slider = n->GetComponent<engine::Slider>();
    ASSERT_TRUE(slider) << "adding the keeper adds the slider";
    keeper->set_minWidth(20);
    auto f = UiNode("Fill", n.get());
    fill = Rt(f);
    // With no size of its own, the fill is exactly as wide as its anchors span, so on a 200 wide
    // slider an anchor of 0.1 means 20.
    fill->set_sizeDelta({0, 0});
    slider->set_minValue(minValue);
    slider->set_maxValue(maxValue);
    // Set without notifying, so that the keeper's first change comes from the test itself.
    slider->SetValueWithoutNotify(startValue);
    slider->set_fillRect(fill);
    Step();  // the keeper starts
  }
  // The fill's right edge as a fraction of the slider's width. It equals the normalized value
  // unless the keeper has widened the fill.
  float AnchorX() const { return fill->anchorMax().x; }

  UISliderMinValueKeeper* keeper = nullptr;
  engine::Slider* slider = nullptr;
  engine::RectTransform* fill = nullptr;
};

// The expected anchor is the larger of the normalized value and 20 / width. For 10.5 in 10..20 the
// value is 0.05, or 10 of 200 units, so the anchor becomes 20 / 200 = 0.1. The lowest value and a
// zero width are exceptions.
TEST_F(SliderKeeperTest, KeepsTheFillAtItsMinimumWidth) {
  struct Case {
    float width, min, max, start, value, anchor;
  } cases[] = {
      {200, 0, 1, 0.5f, 0.05f, 0.1f},  // fill 10 wide: widened to 20
      {200, 0, 1, 0.5f, 0.5f, 0.5f},   // wide enough already
      {200, 0, 1, 0.5f, 0.0f, 0.0f},   // the minimum value is left alone
      {200, 0, 100, 50, 5, 0.1f},      // any range: the normalized value counts
      {200, 10, 20, 15, 10.5f, 0.1f},  // a range that does not start at 0
      {0, 0, 1, 0.5f, 0.05f, 0.05f},   // a fill with no width yet is left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " range " << c.min << ".." << c.max << " value "
                                    << c.value);
    // Builds another slider for each case and points the fixture's fields at it; the earlier ones
    // stay on the canvas.
    Make(c.width, c.min, c.max, c.start);
    slider->set_value(c.value);
    EXPECT_NEAR(AnchorX(), c.anchor, 1e-5f);
    // Matters for the zero-width case, where dividing the minimum by the width would give
    // infinity.
    EXPECT_TRUE(std::isfinite(AnchorX()));
    // Picks out the widened cases, whose actual width must be the minimum of 20.
    if (c.width > 0 && c.anchor < 0.5f && c.anchor > 0) EXPECT_NEAR(fill->rect().width, 20, 1e-3f);
  }
}

TEST_F(SliderKeeperTest, TheStartingValueWaitsForTheFirstChange) {
  // A start of 0.05 is only 10 wide, yet the frame in Make leaves it, since the keeper acts on
  // changes and not on start.
  Make(200, 0, 1, 0.05f);
  EXPECT_NEAR(AnchorX(), 0.05f, 1e-6f);
  slider->set_value(0.06f);
  EXPECT_NEAR(AnchorX(), 0.1f, 1e-5f);
  // Without a fill rect a change does nothing.
  slider->set_fillRect(nullptr);
  slider->set_value(0.02f);
  // The detached rect keeps the 0.1 it got from the change before.
  EXPECT_NEAR(AnchorX(), 0.1f, 1e-5f);
}

TEST_F(BehaviourTest, TheTabKeeperLiftsATabWhenItTurnsOn) {
  auto bar = UiNode("Tabs", canvasNode.get());
  std::vector<engine::Toggle*> tabs;
  for (const char* name : {"t0", "t1", "t2"}) {
    auto n = UiNode(name, bar.get());
    n->AddComponent<UITabButtonDepthKeeper>();
    tabs.push_back(n->GetComponent<engine::Toggle>());
    ASSERT_TRUE(tabs.back()) << "adding the keeper adds the toggle";
    // Starts each tab off without raising an event, so that turning one on later is a real change.
    tabs.back()->SetIsOnWithoutNotify(false);
  }
  auto order = [&] {
    std::vector<std::string> names;
    for (int i = 0; i < bar->childCount(); ++i) names.push_back(bar->GetChild(i)->name());
    return names;
  };
  tabs[0]->set_isOn(true);
  EXPECT_THAT(order(), ElementsAre("t1", "t2", "t0"));
  // t0 stays on, as the toggles share no group, but it still gives up the last place to t1.
  tabs[1]->set_isOn(true);
  EXPECT_THAT(order(), ElementsAre("t2", "t0", "t1"));
  // Turning a tab off must not move it.
  tabs[1]->set_isOn(false);
  EXPECT_THAT(order(), ElementsAre("t2", "t0", "t1"));
}

TEST_F(BehaviourTest, TheListenerRunsTheTriggerEntriesFirstAndRaisesOnDrogOnADrop) {
  std::vector<std::string> seen;
  auto* source = AddImage("source", nullptr, 100, 100, 100, 100)->node()->AddComponent<EventTriggerListener>();
  auto* zone = AddImage("zone", nullptr, 400, 100, 100, 100)->node()->AddComponent<EventTriggerListener>();
  zone->AddEntry(engine::EventTriggerType::Drop).Add([&](engine::BaseEventData&) { seen.push_back("entry"); });
  // This callback runs on a drop; pointerDrag names the object being dragged, not the zone under
  // the pointer.
  zone->onDrog = [&](engine::PointerEventData& e) { seen.push_back("onDrog from " + e.pointerDrag.get()->name()); };
  source->onBeginDrag = [&](engine::PointerEventData&) { seen.push_back("begin"); };
  source->onEndDrag = [&](engine::PointerEventData&) { seen.push_back("end"); };
  source->onPointerClick = [&](engine::PointerEventData&) { seen.push_back("click"); };
  Down(150, 150);
  // The first move leaves the source, which spans 100..200, and starts the drag; the second
  // reaches the zone at 400..500.
  Move(300, 150);
  Move(450, 150);
  Up(450, 150);
  // The drop arrives before the drag's end, and a release away from the source gives no click.
  EXPECT_THAT(seen, ElementsAre("begin", "entry", "onDrog from source", "end"));

  // Every handler runs the trigger's own entries, then the callback of its field.
  seen.clear();
  // Hand-made event data lets the handlers be called directly, without touches.
  engine::PointerEventData pointer(events);
  engine::AxisEventData axis(events);
  engine::BaseEventData base(events);
  zone->AddEntry(engine::EventTriggerType::Move).Add([&](engine::BaseEventData&) { seen.push_back("move entry"); });
  zone->onMove = [&](engine::AxisEventData&) { seen.push_back("onMove"); };
  zone->onSubmit = [&](engine::BaseEventData&) { seen.push_back("onSubmit"); };
  zone->OnMove(axis);
  zone->OnSubmit(base);
  zone->OnCancel(base);  // no callback set: only the (absent) entries run
  // With the callback cleared, the drop still runs the entry added at the top of the test, which
  // is the final "entry" below.
  zone->onDrog = nullptr;
  zone->OnDrop(pointer);
  EXPECT_THAT(seen, ElementsAre("move entry", "onMove", "onSubmit", "entry"));
  Tap(150, 150);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "click"), 1);
}

}  // namespace
}  // namespace controls_test
