// The scroller's physics and pointer handling, on a bare scroller with a content node: a view of
// 300 x 500 at the screen's bottom-left and a content 1000 tall hanging from the view's top edge.
#include <cmath>

#include "ControlsWorld.h"
#include "engine/ui/RectTransformUtility.h"

using namespace controls_test;
using engine::PointerEventData;
using engine::Vector2;
using Orvex::UIScroller;

namespace {

class ScrollerTest : public World {
 protected:
  UIScroller* Make(float contentLength = 1000, UIScroller::Direction dir = UIScroller::Direction::Vertical,
                   UIScroller::MovementType type = UIScroller::MovementType::Elastic) {
    viewNode = engine::Node::Create("Scroller", canvasNode.get());
    viewNode->SetActive(false);
    Place(viewNode->AddComponent<engine::RectTransform>(), 0, 0, 300, 500);
    viewNode->AddComponent<engine::Image>();
    auto* s = viewNode->AddComponent<UIScroller>();
    s->m_Direction = dir;
    s->m_MovementType = type;
    auto c = UiNode("Content", viewNode.get());
    content = Rt(c.get());
    content->set_pivot({0, 1});
    if (dir == UIScroller::Direction::Vertical) {
      content->set_anchorMin({0, 1});
      content->set_anchorMax({1, 1});
      content->set_sizeDelta({0, contentLength});
    } else {
      content->set_anchorMin({0, 0});
      content->set_anchorMax({0, 1});
      content->set_sizeDelta({contentLength, 0});
    }
    content->set_anchoredPosition({0, 0});
    s->set_content(content);
    viewNode->SetActive(true);
    Step();
    return s;
  }
  PointerEventData Press(Vector2 at) {
    PointerEventData e(events);
    e.position = at;
    e.pressPosition = at;
    return e;
  }
  // A drag by hand: begin at `from`, one drag event at `to`.
  void DragBy(UIScroller* s, Vector2 from, Vector2 to) {
    PointerEventData e = Press(from);
    s->OnInitializePotentialDrag(e);
    s->OnBeginDrag(e);
    e.position = to;
    s->OnDrag(e);
  }
  float Y() const { return content->anchoredPosition().y; }

  std::shared_ptr<engine::Node> viewNode;
  engine::RectTransform* content = nullptr;
};

TEST_F(ScrollerTest, RubberDelta) {
  struct Case {
    float over, view, expected;
  } cases[] = {
      {100, 500, 49.5495f},    // 500 * (1 - 1 / (100 * 0.55 / 500 + 1))
      {-100, 500, -49.5495f},  // the sign follows the stretch
      {0, 500, 0},             // sign(0) = +1 on a zero stretch
      {1000, 500, 261.9048f},  // far stretches approach but never reach the view size
  };
  for (const auto& c : cases) EXPECT_NEAR(UIScroller::RubberDelta(c.over, c.view), c.expected, 1e-3f) << c.over;
  EXPECT_FALSE(std::signbit(UIScroller::RubberDelta(0, 500)));
}

TEST_F(ScrollerTest, DraggingPastTheTopMovesByTheRubberBandOnly) {
  UIScroller* s = Make();
  DragBy(s, {150, 300}, {150, 200});  // the finger goes down 100: the content would follow by 100
  EXPECT_TRUE(s->dragging());
  EXPECT_NEAR(Y(), -49.5495f, 1e-3f);
}

TEST_F(ScrollerTest, CalculateOffsetTestsTheLeadingEdgeFirst) {
  struct Case {
    UIScroller::Direction dir;
    float length;
    Vector2 at, delta, expected;
  } cases[] = {
      // vertical, 1000 long content in a 500 view: top gap, bottom gap, inside
      {UIScroller::Direction::Vertical, 1000, {0, 0}, {0, -30}, {0, 30}},
      {UIScroller::Direction::Vertical, 1000, {0, 500}, {0, 40}, {0, -40}},
      {UIScroller::Direction::Vertical, 1000, {0, 200}, {0, 100}, {0, 0}},
      // horizontal, 1000 wide in a 300 view: left gap, right gap, inside
      {UIScroller::Direction::Horizontal, 1000, {0, 0}, {25, 0}, {-25, 0}},
      {UIScroller::Direction::Horizontal, 1000, {-700, 0}, {-10, 0}, {10, 0}},
      {UIScroller::Direction::Horizontal, 1000, {-300, 0}, {-100, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    UIScroller* s = Make(c.length, c.dir);
    content->set_anchoredPosition(c.at);
    s->UpdateBounds();
    const Vector2 off = s->CalculateOffset(c.delta);
    EXPECT_NEAR(off.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(off.y, c.expected.y, 1e-3f);
    viewNode->SetActive(false);
  }
  // Content shorter than the view on both ends: the top edge wins.
  UIScroller* s = Make(200);
  s->UpdateBounds();
  EXPECT_NEAR(s->CalculateOffset({0, -10}).y, 10, 1e-3f);
  EXPECT_NEAR(s->CalculateOffset({0, 10}).y, -10, 1e-3f);
}

TEST_F(ScrollerTest, TheSpringReturnsWithoutOvershooting) {
  UIScroller* s = Make();
  content->set_anchoredPosition({0, -120});  // stretched 120 past the top
  float previous = Y();
  for (int i = 0; i < 90; ++i) {
    Step();
    EXPECT_LE(Y(), 1e-4f) << "frame " << i;
    EXPECT_GE(Y(), previous - 1e-4f) << "frame " << i;
    previous = Y();
  }
  EXPECT_NEAR(Y(), 0, 0.01f);
  // With smooth time 0.1 s most of the way is done within 0.3 s.
  content->set_anchoredPosition({0, -120});
  s->set_velocity(0);
  Step(18);
  EXPECT_GT(Y(), -10);
}

TEST_F(ScrollerTest, InertiaDecaysByTheRatePerSecondAndStopsBelowOne) {
  UIScroller* s = Make(10000);
  content->set_anchoredPosition({0, 1000});
  s->set_velocity(800);
  float v = 800;
  for (int i = 0; i < 12; ++i) {
    const float y = Y();
    Step();
    v *= std::pow(0.135f, kDt);
    EXPECT_NEAR(s->velocity(), v, 1e-2f);
    EXPECT_NEAR(Y() - y, v * kDt, 1e-2f);
  }
  // 0.135^t falls below 1/800 after about 3.3 s; then the list rests.
  Step(60 * 4);
  EXPECT_EQ(s->velocity(), 0.0f);
  const float rest = Y();
  Step(5);
  EXPECT_EQ(Y(), rest);
}

TEST_F(ScrollerTest, WheelFollowsTheLargerAxisAndTiesGoToTheDefault) {
  struct Case {
    UIScroller::Direction dir;
    Vector2 wheel;
    Vector2 move;
  } cases[] = {
      {UIScroller::Direction::Vertical, {0, 1}, {0, -20}},    // wheel down pulls the list down
      {UIScroller::Direction::Vertical, {2, 1}, {0, 40}},     // |dx| > |dy|: dx
      {UIScroller::Direction::Vertical, {-1, -1}, {0, 20}},   // tie: -dy
      {UIScroller::Direction::Horizontal, {0, 1}, {-20, 0}},  // |dy| > |dx|: -dy
      {UIScroller::Direction::Horizontal, {1, -1}, {20, 0}},  // tie: dx
      {UIScroller::Direction::Horizontal, {-3, 2}, {-60, 0}},
  };
  for (const auto& c : cases) {
    UIScroller* s = Make(2000, c.dir);
    const Vector2 start = c.dir == UIScroller::Direction::Vertical ? Vector2{0, 300} : Vector2{-300, 0};
    content->set_anchoredPosition(start);
    PointerEventData e = Press({100, 100});
    e.scrollDelta = c.wheel;
    s->OnScroll(e);
    EXPECT_NEAR(content->anchoredPosition().x - start.x, c.move.x, 1e-3f) << c.wheel.x << "," << c.wheel.y;
    EXPECT_NEAR(content->anchoredPosition().y - start.y, c.move.y, 1e-3f) << c.wheel.x << "," << c.wheel.y;
    viewNode->SetActive(false);
  }
}

TEST_F(ScrollerTest, ShortContentReadsOneOrZeroAndCannotScroll) {
  UIScroller* s = Make(200);
  EXPECT_EQ(s->normalizedPosition(), 0.0f);  // padded down to the view: the view's minimum is not above
  content->set_anchoredPosition({0, -10});
  EXPECT_EQ(s->normalizedPosition(), 1.0f);
  content->set_anchoredPosition({0, 0});
  DragBy(s, {150, 100}, {150, 250});
  s->OnEndDrag(*std::make_unique<PointerEventData>(events));
  Step(60);
  EXPECT_NEAR(Y(), 0, 0.01f);
}

TEST_F(ScrollerTest, NormalizedPositionMapsTheEnds) {
  UIScroller* s = Make(1000);
  EXPECT_NEAR(s->normalizedPosition(), 1, 1e-5f);
  s->set_normalizedPosition(0);
  EXPECT_NEAR(Y(), 500, 1e-3f);
  s->set_normalizedPosition(0.5f);
  EXPECT_NEAR(Y(), 250, 1e-3f);
  EXPECT_NEAR(s->normalizedPosition(), 0.5f, 1e-5f);
}

TEST_F(ScrollerTest, TinyNormalizedMovesChangeNothingAndKeepTheVelocity) {
  UIScroller* s = Make(1000);
  s->set_normalizedPosition(0.5f);
  s->set_velocity(300);
  s->set_normalizedPosition(0.5f - 0.008f / 500);  // under 0.01 units
  EXPECT_NEAR(Y(), 250, 1e-3f);
  EXPECT_EQ(s->velocity(), 300);
  s->set_normalizedPosition(0.4f);  // a real move stops the fling
  EXPECT_NEAR(Y(), 300, 1e-3f);
  EXPECT_EQ(s->velocity(), 0);
}

TEST_F(ScrollerTest, ClampedNeverPassesAnEdgeNorSprings) {
  UIScroller* s = Make(1000, UIScroller::Direction::Vertical, UIScroller::MovementType::Clamped);
  DragBy(s, {150, 300}, {150, 100});  // down past the top
  EXPECT_NEAR(Y(), 0, 1e-4f);
  s->OnEndDrag(*std::make_unique<PointerEventData>(events));
  PointerEventData wheel = Press({100, 100});
  wheel.scrollDelta = {0, 5};
  s->OnScroll(wheel);
  EXPECT_NEAR(Y(), 0, 1e-4f);
  content->set_anchoredPosition({0, 450});
  s->set_velocity(3000);  // a fling towards the end
  for (int i = 0; i < 30; ++i) {
    Step();
    EXPECT_LE(Y(), 500 + 1e-3f);
  }
  EXPECT_NEAR(Y(), 500, 1e-3f);
}

TEST_F(ScrollerTest, ATouchStopsAFlingInThatSameEvent) {
  UIScroller* s = Make(10000);
  content->set_anchoredPosition({0, 2000});
  s->set_velocity(2000);
  Step();
  ASSERT_GT(s->velocity(), 100);
  Down(150, 250);  // through the event system: the press reaches the drag handler at once
  EXPECT_EQ(s->velocity(), 0);
  EXPECT_FALSE(s->dragging());
  Up(150, 250);
  // Only the primary button stops it.
  s->set_velocity(500);
  PointerEventData right = Press({150, 250});
  right.button = PointerEventData::InputButton::Right;
  s->OnInitializePotentialDrag(right);
  EXPECT_EQ(s->velocity(), 500);
}

TEST_F(ScrollerTest, AFailedScreenToLocalConversion) {
  UIScroller* s = Make(1000);
  content->set_anchoredPosition({0, 200});
  // A camera whose rays run along the view's plane: no point converts.
  engine::RectTransformUtility::SetCameraHooks(
      [](engine::Camera*, Vector2 p) {
        return engine::Ray{{p.x, p.y, -5}, {1, 0, 0}};
      },
      nullptr);
  int token = 0;
  PointerEventData e = Press({150, 300});
  e.pressEventCamera = reinterpret_cast<engine::Camera*>(&token);
  s->OnBeginDrag(e);
  EXPECT_TRUE(s->dragging());  // the start cursor stays zero
  e.position = {150, 100};
  s->OnDrag(e);  // no local point: no move
  EXPECT_NEAR(Y(), 200, 1e-4f);
  engine::RectTransformUtility::SetCameraHooks(nullptr, nullptr);
  s->OnEndDrag(e);
}

TEST_F(ScrollerTest, DragVelocityIsMeasuredAndAZeroFrameKeepsIt) {
  UIScroller* s = Make(10000);
  content->set_anchoredPosition({0, 1000});
  Step();
  PointerEventData e = Press({150, 100});
  s->OnBeginDrag(e);
  for (int i = 1; i <= 10; ++i) {
    e.position = {150, 100.0f + 10.0f * i};  // 10 units a frame: 600 units/s
    s->OnDrag(e);
    Step();
  }
  EXPECT_GT(s->velocity(), 300);
  const float v = s->velocity();
  engine::Player::Step(0);  // no time passed
  EXPECT_EQ(s->velocity(), v);
  EXPECT_TRUE(std::isfinite(s->velocity()));
  s->OnEndDrag(e);
  Step();
  EXPECT_GT(Y(), 1100);  // the release keeps the velocity: the list flies on
}

TEST_F(ScrollerTest, ABareScrollerWithoutContentIsInert) {
  viewNode = engine::Node::Create("Bare", canvasNode.get());
  Place(viewNode->AddComponent<engine::RectTransform>(), 0, 0, 300, 500);
  auto* s = viewNode->AddComponent<UIScroller>();
  Step();
  EXPECT_FALSE(s->IsActive());
  s->set_normalizedPosition(0.3f);  // nothing to move
  EXPECT_EQ(s->normalizedPosition(), 0.0f);
  PointerEventData e = Press({10, 10});
  s->OnBeginDrag(e);
  EXPECT_FALSE(s->dragging());
  Step(3);
}

}  // namespace
