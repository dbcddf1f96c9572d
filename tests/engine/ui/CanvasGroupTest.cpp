// Canvas groups in hit testing and interaction, mesh effects on graphics' meshes, and the scroll
// rect with its scroll bars.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "UiWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"

namespace engine_ui_test {
namespace {

using namespace engine;

class CanvasGroupTest : public World {
 protected:
  // The top node hit at a screen point, or "" when none is.
  std::string HitAt(float x, float y) {
    PointerEventData data(events);
    data.position = {x, y};
    std::vector<RaycastResult> results;
    events->RaycastAll(data, results);
    // Results are ordered from the top down, so the first is the one a pointer would reach.
    return results.empty() ? "" : results.front().gameObject->name();
  }
};

TEST_F(CanvasGroupTest, BlocksRaycastsDecidesWhatTheGraphicsBelowTakeUpToAGroupIgnoringItsParents) {
  // Back covers the screen; Panel (with a group) holds Front, which has a group of its own.
  struct Case {
    const char* what;
    bool panelBlocks, frontBlocks, frontIgnoresParents, frontGroupEnabled;
    const char* hit;
  };
  // Front can be hit only if its own group and the panel's group both block, unless it ignores its
  // parents. In the last case its group says no but is disabled, so the panel's setting decides.
  // The panel has no image of its own, so whatever passes Front lands on Back.
  const Case cases[] = {
      {"both block", true, true, false, true, "Front"},
      {"the panel lets hits through", false, true, false, true, "Back"},
      {"the front group lets hits through", true, false, false, true, "Back"},
      {"the front group ignores the panel's", false, true, true, true, "Front"},
      {"ignoring parents does not lift its own setting", true, false, true, true, "Back"},
      {"a disabled group has no say", true, false, false, false, "Front"},
  };
  AddImage("Back", nullptr, 0, 0, 1280, 720);
  auto panel = UiNode("Panel", canvasNode.get());
  Place(Rt(panel), 100, 100, 400, 400);
  auto* panelGroup = panel->AddComponent<CanvasGroup>();
  Image* front = AddImage("Front", panel.get(), 0, 0, 200, 200);
  auto* frontGroup = front->node()->AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All four settings are written for every case, so nothing carries over from the one before.
    panelGroup->set_blocksRaycasts(c.panelBlocks);
    frontGroup->set_blocksRaycasts(c.frontBlocks);
    frontGroup->set_ignoreParentGroups(c.frontIgnoresParents);
    frontGroup->set_enabled(c.frontGroupEnabled);
    EXPECT_EQ(HitAt(150, 150), c.hit);
  }
}

TEST_F(CanvasGroupTest, InteractableAndAlphaReachEverythingBelow) {
  auto panel = UiNode("Panel", canvasNode.get());
  Place(Rt(panel), 0, 0, 400, 400);
  auto* outer = panel->AddComponent<CanvasGroup>();
  auto inner = UiNode("Inner", panel.get());
  Place(Rt(inner), 0, 0, 400, 400);
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  Image* img = AddImage("Button", inner.get(), 0, 0, 100, 100);
  auto* button = img->node()->AddComponent<Button>();
  int clicks = 0;
  button->onClick().Add([&] { ++clicks; });
  Player::Step(1.0f / 60);

  struct Case {
    float outerAlpha, innerAlpha;
    bool outerInteractable, innerIgnores;
    float alpha;
    bool interactable;
  };
  // Alphas multiply down the tree: 0.5 * 0.5 = 0.25. A group that ignores its parents starts
  // afresh, hence 0.8 alone. In the last case 2 and -1 become 1 and 0, so the button is invisible
  // and yet still takes the click.
  const Case cases[] = {
      {1, 1, true, false, 1, true},
      {0.5f, 0.5f, true, false, 0.25f, true},
      {0.5f, 0.5f, false, false, 0.25f, false},
      {0.5f, 0.8f, false, true, 0.8f, true},  // the inner group stops the outer one's say
      {2.0f, -1.0f, true, false, 0, true},    // alpha is kept within 0..1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outerAlpha << " " << c.innerAlpha << " " << c.outerInteractable);
    outer->set_alpha(c.outerAlpha);
    innerGroup->set_alpha(c.innerAlpha);
    outer->set_interactable(c.outerInteractable);
    innerGroup->set_ignoreParentGroups(c.innerIgnores);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(img->node()), c.alpha);
    EXPECT_EQ(button->IsInteractable(), c.interactable);
    // The counter runs on across the cases, so each one looks only at the clicks it added.
    const int before = clicks;
    Down(50, 50);
    Up(50, 50);
    EXPECT_EQ(clicks - before, c.interactable ? 1 : 0);
  }
  // A button that turns non-interactable through its group shows the disabled colour at once.
  outer->set_alpha(1);
  // The last case left alpha and other settings behind; the inner group must follow its parent
  // again for the outer setting to reach the button. No frame or canvas update runs before the
  // colour is read.
  innerGroup->set_ignoreParentGroups(false);
  outer->set_interactable(false);
  EXPECT_EQ(img->canvasRenderer()->GetColor(), button->colors().disabledColor);
}

TEST_F(CanvasGroupTest, ShadowAndOutlineAddCopiesBeneathTheMesh) {
  Image* img = AddImage("Box", nullptr, 100, 100, 20, 10);
  img->set_color(Color(1, 1, 1, 0.5f));
  CanvasUpdateRegistry::instance().PerformUpdate();
  // Taken as a copy, since the renderer's own mesh changes with the next update and the original
  // vertices are needed for comparison.
  const UIMesh plain = img->canvasRenderer()->mesh();
  ASSERT_EQ(plain.indices.size(), 6u);

  auto* shadow = img->node()->AddComponent<Shadow>();
  shadow->set_effectDistance({3, -2});
  shadow->set_effectColor(Color(1, 0, 0, 1));
  CanvasUpdateRegistry::instance().PerformUpdate();
  const UIMesh& shadowed = img->canvasRenderer()->mesh();
  // Six indices for the shadow copy and six for the image itself.
  ASSERT_EQ(shadowed.indices.size(), 12u);
  // The copy first (drawn beneath), moved and red at the graphic's alpha; then the graphic as it was.
  const UIVertex& copy = shadowed.vertices[static_cast<std::size_t>(shadowed.indices[0])];
  const UIVertex& orig = plain.vertices[static_cast<std::size_t>(plain.indices[0])];
  EXPECT_FLOAT_EQ(copy.position.x, orig.position.x + 3);
  EXPECT_FLOAT_EQ(copy.position.y, orig.position.y - 2);
  EXPECT_EQ(copy.color.r, 255);
  EXPECT_EQ(copy.color.g, 0);
  // The effect's alpha is multiplied by the graphic's: 1 * 0.5 gives 128.
  EXPECT_EQ(copy.color.a, 128);
  // Index 6 is the first one after the copy's six, so it leads to the image's own vertices.
  const UIVertex& last = shadowed.vertices[static_cast<std::size_t>(shadowed.indices[6])];
  EXPECT_FLOAT_EQ(last.position.x, orig.position.x);
  EXPECT_EQ(last.color, orig.color);

  shadow->set_useGraphicAlpha(false);
  CanvasUpdateRegistry::instance().PerformUpdate();
  // Without the graphic's alpha the shadow keeps its own, which is fully opaque.
  EXPECT_EQ(img->canvasRenderer()->mesh().vertices[0].color.a, 255);

  // The shadow has to go first, or its copy would be counted among those of the outline.
  Object::DestroyImmediate(shadow);
  auto* outline = img->node()->AddComponent<Outline>();
  outline->set_effectDistance({1, 1});
  CanvasUpdateRegistry::instance().PerformUpdate();
  EXPECT_EQ(img->canvasRenderer()->mesh().indices.size(), 5u * 6u) << "four copies and the graphic";
  outline->set_enabled(false);
  CanvasUpdateRegistry::instance().PerformUpdate();
  // Disabling the effect rebuilds the mesh from the plain image, with no copies left behind.
  EXPECT_EQ(img->canvasRenderer()->mesh().indices.size(), 6u);
}

// The content is 200 units larger than the view on both axes, so that is the scroll range. From
// the start at (0, 0), scrolling right takes x down to -200 and scrolling down takes y up to 200.
class ScrollRectTest : public World {
 protected:
  void SetUp() override {
    // The canvas node used below comes from the base class, so its set-up has to run first.
    World::SetUp();
    // A 200 x 100 view at (100, 100) over a 400 x 300 content anchored to its top-left.
    Image* view = AddImage("View", nullptr, 100, 100, 200, 100);
    scroll = view->node()->AddComponent<ScrollRect>();
    auto c = UiNode("Content", view->node());
    content = Rt(c);
    content->set_anchorMin({0, 1});
    content->set_anchorMax({0, 1});
    content->set_pivot({0, 1});
    content->set_sizeDelta({400, 300});
    content->set_anchoredPosition({0, 0});
    c->AddComponent<Image>();
    scroll->set_content(content);
    auto bar = UiNode("Bar", canvasNode.get());
    Place(Rt(bar), 310, 100, 20, 100);
    bar->AddComponent<Image>();
    vbar = bar->AddComponent<Scrollbar>();
    // With this direction the value 1 is at the top, which matches the vertical normalized
    // position.
    vbar->set_direction(Scrollbar::Direction::BottomToTop);
    scroll->set_verticalScrollbar(vbar);
    scroll->onValueChanged().Add([this](Vector2 v) { changes.push_back(v); });
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Scrollbar* vbar = nullptr;
  // Each position reported by onValueChanged, oldest first.
  std::vector<Vector2> changes;
};

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContentAndTheScrollbarShowsIt) {
  // At the top-left: horizontally at the start (0), vertically at the top (1).
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  // The handle's size is the visible share of the content: 100 of 300.
  EXPECT_NEAR(vbar->size(), 100.0f / 300.0f, 1e-5f);
  EXPECT_FLOAT_EQ(vbar->value(), 1);
  struct Case {
    Vector2 normalized;
    Vector2 anchored;
  };
  // With a range of 200, x is -200 * normalized x and y is 200 * (1 - normalized y). The middle
  // (0.5, 0.5) therefore gives (-100, 100).
  const Case cases[] = {{{1, 0}, {-200, 200}}, {{0.5f, 0.5f}, {-100, 100}}, {{0, 1}, {0, 0}}};
  for (const Case& c : cases) {
    scroll->set_normalizedPosition(c.normalized);
    EXPECT_NEAR(content->anchoredPosition().x, c.anchored.x, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().y, c.anchored.y, 1e-3f);
    EXPECT_NEAR(vbar->value(), c.normalized.y, 1e-5f);
  }
  ASSERT_FALSE(changes.empty());
  // Dragging the bar's value scrolls the content.
  vbar->set_value(0.25f);
  // (1 - 0.25) * 200 = 150; the bar drives the content just as the content drives the bar.
  EXPECT_NEAR(content->anchoredPosition().y, 150, 1e-3f);
  EXPECT_NEAR(changes.back().y, 0.25f, 1e-5f);
}

TEST_F(ScrollRectTest, DragsMoveTheContentWhichSpringsBackOrStaysClamped) {
  struct Case {
    ScrollRect::MovementType type;
    float dragY;      // pointer movement upwards (content follows)
    float afterDrag;  // content y right after the drag
    float settled;    // after a second of frames
  };
  // Dragging down from the top would pull the content past its edge: unrestricted it goes to -50,
  // clamped it stays at 0. Dragging up by 300 stops at the end of the range, 200.
  const Case cases[] = {
      {ScrollRect::MovementType::Unrestricted, -50, -50, -50},
      {ScrollRect::MovementType::Clamped, -50, 0, 0},
      {ScrollRect::MovementType::Clamped, 120, 120, 120},
      {ScrollRect::MovementType::Clamped, 300, 200, 200},
  };
  // With inertia off, any movement after release can only come from the movement type.
  scroll->set_inertia(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.dragY);
    scroll->set_movementType(c.type);
    content->set_anchoredPosition({0, 0});
    // The content follows the pointer from where the drag began (past the drag threshold).
    const float start = c.dragY < 0 ? 130 : 170;
    Down(150, 150);
    // This first move of 20 passes the threshold and starts the drag. It does not move the content
    // itself, so a drag of -50 ends at -50 and not at -70.
    Move(150, start);
    for (int i = 1; i <= 4; ++i) Move(150, start + c.dragY * static_cast<float>(i) / 4);
    EXPECT_NEAR(content->anchoredPosition().y, c.afterDrag, 0.01f);
    Up(150, start + c.dragY);
    // The test advances the scroll rect by hand, 60 steps of 1/60 s, which makes one second.
    for (int i = 0; i < 60; ++i) scroll->Advance(1.0f / 60);
    EXPECT_NEAR(content->anchoredPosition().y, c.settled, 0.01f);
  }
  // Elastic: a drag past the top edge moves less than the pointer and springs back after.
  scroll->set_movementType(ScrollRect::MovementType::Elastic);
  content->set_anchoredPosition({0, 0});
  Down(150, 150);
  Move(150, 130);
  // The pointer travels 100 down after the drag has begun, so undamped content would be at -100.
  for (int i = 1; i <= 4; ++i) Move(150, 130 - 25.0f * static_cast<float>(i));
  const float stretched = content->anchoredPosition().y;
  EXPECT_LT(stretched, 0);
  EXPECT_GT(stretched, -100) << "damped beyond the edge";
  Up(150, 50);
  for (int i = 0; i < 60; ++i) scroll->Advance(1.0f / 60);
  // The spring approaches the edge gradually, hence the wider tolerance.
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAndTheWheelScrolls) {
  // No edge can clamp or pull the content here, so what happens after release is due to inertia
  // alone.
  scroll->set_movementType(ScrollRect::MovementType::Unrestricted);
  Down(150, 150);
  for (int i = 1; i <= 6; ++i) {
    Move(150, 150 + 10.0f * static_cast<float>(i));
    // Time has to pass between the moves, as velocity is distance over time; here the pointer does
    // 10 units per frame.
    scroll->Advance(1.0f / 60);
  }
  Up(150, 210);
  const float released = content->anchoredPosition().y;
  EXPECT_GT(scroll->velocity().y, 0);
  for (int i = 0; i < 30; ++i) scroll->Advance(1.0f / 60);
  EXPECT_GT(content->anchoredPosition().y, released) << "carried on";
  for (int i = 0; i < 600; ++i) scroll->Advance(1.0f / 60);
  // The comparison is exact, so the velocity has to end at zero itself and not just close to it
  // after these ten seconds.
  EXPECT_EQ(scroll->velocity(), Vector2::zero()) << "decayed to a stop";

  scroll->set_movementType(ScrollRect::MovementType::Clamped);
  content->set_anchoredPosition({0, 0});
  PointerEventData wheel(events);
  wheel.scrollDelta = {0, 30};
  scroll->OnScroll(wheel);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 30);
  // From 30 this would lead to -70, which lies past the top edge.
  wheel.scrollDelta = {0, -100};
  scroll->OnScroll(wheel);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0) << "clamped at the top";
}

}  // namespace
}  // namespace engine_ui_test
