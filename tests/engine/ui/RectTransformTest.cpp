/*
 * Checks the geometry of UI rects: how anchors, pivot, size delta and anchored position give a
 * rect, a local position and world corners, and how points map back from the screen. The tests
 * build small node trees under one 400 x 300 parent, under nodes without a parent, or under an
 * overlay canvas, change a property, and read the result straight away with no frame step between.
 * That immediacy is part of what is checked, since a rect must follow a change made above it by
 * the next read. Expected numbers are worked out by hand from the parent's size, so changing the
 * parent set up here changes most of the tables.
 */
#include <array>

#include "UiWorld.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIBehaviour.h"

using namespace engine;
using engine_ui_test::Rt;
using engine_ui_test::UiNode;

namespace {

// The parent has no node above it, so its anchored position is also its world position. Expected
// world corners are therefore a child's parent-space corners plus (640, 360).
class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Engine state is shared by the whole process, so it is reset on both sides of a test; nodes
    // left by one test must not reach the next.
    Player::Reset();
    // A 400 x 300 parent with its pivot in the middle, placed at world (640, 360).
    parent = UiNode("parent", nullptr);
    Rt(parent)->set_sizeDelta({400, 300});
    Rt(parent)->set_anchoredPosition({640, 360});
  }
  void TearDown() override { Player::Reset(); }
  std::shared_ptr<Node> parent;
};

// The change functions in the tables below receive plain node references, so they cannot use the
// helper that takes a shared pointer. The cast gives null for a node whose transform is not a rect
// transform.
RectTransform* RtOf(Node& n) { return dynamic_cast<RectTransform*>(n.transform()); }

// The tolerance absorbs float rounding in positions that went through anchors, matrices or
// rotations. Values that are stored or simply derived are compared exactly elsewhere.
void ExpectVec(Vector3 got, Vector3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3) << what;
}

TEST_F(RectTransformTest, NewRectHasTheUsualDefaults) {
  auto n = UiNode("child", parent.get());
  auto* rt = Rt(n);
  EXPECT_TRUE(rt->anchorMin().ExactlyEquals({0.5f, 0.5f}));
  EXPECT_TRUE(rt->anchorMax().ExactlyEquals({0.5f, 0.5f}));
  EXPECT_TRUE(rt->pivot().ExactlyEquals({0.5f, 0.5f}));
  EXPECT_TRUE(rt->sizeDelta().ExactlyEquals({100, 100}));
  EXPECT_TRUE(rt->anchoredPosition().ExactlyEquals({0, 0}));
  // The rect is measured from the pivot, so its corner is minus pivot times size: -0.5 * 100 = -50
  // on both axes.
  EXPECT_EQ(rt->rect(), Rect(-50, -50, 100, 100));
}

// One row of inputs and the results they must give. The rect is relative to the node's own pivot,
// while the local position is where that pivot lies in the parent's space. Two opposite world
// corners are enough because these rects are neither turned nor scaled.
struct RectCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
  Rect rect;
  Vector3 local;
  Vector3 worldBottomLeft, worldTopRight;
};

// Size is the anchor span times the parent's size, plus the size delta. The pivot lands at the
// point that divides the anchor span in the pivot's proportion, plus the anchored position. For
// the left column with inset, the height is 300 - 20 = 280, the anchor point is (-200, 150), the
// local position is (-195, 140), and the world bottom-left is (640 - 195, 360 + 140 - 280) = (445,
// 220).
TEST_F(RectTransformTest, AnchorPivotAndSizeGiveRectLocalPositionAndCorners) {
  // Parent rect is (-200, -150, 400, 300); its origin sits at world (640, 360).
  const RectCase cases[] = {
      {"centred default",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 100},
       {0, 0},
       {-50, -50, 100, 100},
       {0, 0, 0},
       {590, 310, 0},
       {690, 410, 0}},
      {"stretched over the parent",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {-200, -150, 400, 300},
       {0, 0, 0},
       {440, 210, 0},
       {840, 510, 0}},
      {"top strip, pivot top-left",
       {0, 1},
       {1, 1},
       {0, 1},
       {0, 50},
       {0, 0},
       {0, -50, 400, 50},
       {-200, 150, 0},
       {440, 460, 0},
       {840, 510, 0}},
      {"bottom-left corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {80, 40},
       {10, 20},
       {0, 0, 80, 40},
       {-190, -130, 0},
       {450, 230, 0},
       {530, 270, 0}},
      {"left column with inset",
       {0, 0},
       {0, 1},
       {0, 1},
       {120, -20},
       {5, -10},
       {0, -280, 120, 280},
       {-195, 140, 0},
       {445, 220, 0},
       {565, 500, 0}},
      {"right half, pivot right",
       {0.5f, 0},
       {1, 1},
       {1, 0.5f},
       {-10, 0},
       {0, 0},
       {-190, -150, 190, 300},
       {200, 0, 0},
       {650, 210, 0},
       {840, 510, 0}},
  };
  for (const RectCase& c : cases) {
    auto n = UiNode(c.name, parent.get());
    auto* rt = Rt(n);
    rt->set_anchorMin(c.anchorMin);
    rt->set_anchorMax(c.anchorMax);
    rt->set_pivot(c.pivot);
    rt->set_sizeDelta(c.sizeDelta);
    rt->set_anchoredPosition(c.anchored);
    EXPECT_EQ(rt->rect(), c.rect) << c.name;
    ExpectVec(rt->localPosition(), c.local, c.name);
    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    // Corners run clockwise from the bottom-left: bottom-left, top-left, top-right, bottom-right.
    // Callers index them by this order, so it is checked corner by corner.
    ExpectVec(corners[0], c.worldBottomLeft, c.name);
    ExpectVec(corners[1], {c.worldBottomLeft.x, c.worldTopRight.y, 0}, c.name);
    ExpectVec(corners[2], c.worldTopRight, c.name);
    ExpectVec(corners[3], {c.worldTopRight.x, c.worldBottomLeft.y, 0}, c.name);
  }
}

TEST_F(RectTransformTest, OffsetsMoveSizeAndAnchoredPosition) {
  auto n = UiNode("c", parent.get());
  auto* rt = Rt(n);
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 1});
  rt->set_pivot({0, 1});
  rt->set_sizeDelta({120, -20});
  rt->set_anchoredPosition({5, -10});
  // Offsets are the distances of the rect's corners from their anchors. The lower one is anchored
  // position minus size delta times pivot: (5 - 0, -10 + 20) = (5, 10). The upper one adds size
  // delta times one minus pivot: (5 + 120, -10 + 0) = (125, -10).
  EXPECT_TRUE(rt->offsetMin().ExactlyEquals({5, 10}));
  EXPECT_TRUE(rt->offsetMax().ExactlyEquals({125, -10}));
  // Moving one edge keeps the other where it was.
  rt->set_offsetMax({200, 0});
  EXPECT_TRUE(rt->offsetMin().ExactlyEquals({5, 10}));
  EXPECT_TRUE(rt->offsetMax().ExactlyEquals({200, 0}));
  // Width is 200 - 5 = 195 between two coincident anchors. Height is the full 300 less the 10 kept
  // at the bottom, and the top pivot puts the rect's lower edge at -290.
  EXPECT_EQ(rt->rect(), Rect(0, -290, 195, 290));
  rt->set_offsetMin({0, 0});
  rt->set_offsetMax({0, 0});
  // With both offsets zero the edges sit on their anchors: no width, because the two x anchors
  // coincide, and the parent's full height.
  EXPECT_EQ(rt->rect(), Rect(0, -300, 0, 300));
  EXPECT_TRUE(rt->sizeDelta().ExactlyEquals({0, 0}));
  EXPECT_TRUE(rt->anchoredPosition().ExactlyEquals({0, 0}));
}

TEST_F(RectTransformTest, LocalPositionWritesMoveTheAnchoredPositionAndReparentKeepsIt) {
  auto n = UiNode("c", parent.get());
  auto* rt = Rt(n);
  rt->set_anchorMin({0, 1});
  rt->set_anchorMax({0, 1});
  // The anchor reference is the parent's top-left corner (-200, 150).
  rt->set_localPosition({-150, 100, 3});
  // The anchored position is the local position minus the anchor reference: (-150 + 200, 100 -
  // 150) = (50, -50). The z value has no anchor and passes through unchanged.
  EXPECT_TRUE(rt->anchoredPosition3D().ExactlyEquals({50, -50, 3}));

  auto other = UiNode("other", nullptr);
  Rt(other)->set_sizeDelta({100, 100});
  n->SetParent(other.get());
  // Anchored position kept; the local position follows the new parent's top-left (-50, 50).
  EXPECT_TRUE(rt->anchoredPosition3D().ExactlyEquals({50, -50, 3}));
  ExpectVec(rt->localPosition(), {0, 0, 3}, "after reparent");
}

TEST_F(RectTransformTest, SizeChangesAreReadAtOnceAndRippleToStretchedChildren) {
  // Counts the notifications a node receives, to show that one resize reaches an affected node
  // exactly once and leaves an unaffected one alone.
  struct Counter : UIBehaviour {
    int calls = 0;
    void OnRectTransformDimensionsChange() override { ++calls; }
  };
  auto stretched = UiNode("stretched", parent.get());
  Rt(stretched)->set_anchorMin({0, 0});
  Rt(stretched)->set_anchorMax({1, 1});
  Rt(stretched)->set_sizeDelta({0, 0});
  auto fixed = UiNode("fixed", parent.get());
  auto grandchild = UiNode("grandchild", stretched.get());
  Rt(grandchild)->set_anchorMin({0, 0});
  Rt(grandchild)->set_anchorMax({1, 0});
  // The counters are added after the anchors and sizes are set, so notifications from the set-up
  // are not counted.
  auto* onParent = parent->AddComponent<Counter>();
  auto* onStretched = stretched->AddComponent<Counter>();
  auto* onFixed = fixed->AddComponent<Counter>();
  auto* onGrandchild = grandchild->AddComponent<Counter>();

  Rt(parent)->set_sizeDelta({500, 300});
  EXPECT_EQ(Rt(stretched)->rect().width, 500);
  // The grandchild still has its default size delta of 100, which is added to the stretched width:
  // 500 + 100 = 600. It depends on the resized parent through the stretched node between them.
  EXPECT_EQ(Rt(grandchild)->rect().width, 600);
  EXPECT_EQ(onParent->calls, 1);
  EXPECT_EQ(onStretched->calls, 1);
  EXPECT_EQ(onGrandchild->calls, 1);
  EXPECT_EQ(onFixed->calls, 0);  // its rect did not change
  Rt(parent)->set_sizeDelta({500, 300});
  EXPECT_EQ(onParent->calls, 1);  // no change, no call
}

// A rect read once is kept; every change it depends on, made anywhere above it, shows in the
// next read. The leaf stretches over a stretched middle node of the 400 x 300 parent, 20 x 10
// smaller: (-190, -145, 380, 290) before each change.
TEST_F(RectTransformTest, AKeptRectFollowsEveryChangeAboveIt) {
  // The changes are functions without captures, so each works on the nodes passed to it and the
  // same table serves a freshly built tree for each row.
  struct Case {
    const char* name;
    void (*change)(Node& parent, Node& middle, Node& leaf);
    Rect leaf;
  } cases[] = {
      {"parent resized",
       [](Node& p, Node&, Node&) {
         RtOf(p)->set_sizeDelta({600, 200});
       },
       Rect(-290, -95, 580, 190)},
      {"middle's anchors moved",
       [](Node&, Node& m, Node&) {
         // The middle now spans half the parent's width, 200, so the leaf is 200 - 20 = 180 wide
         // and starts at -90.
         RtOf(m)->set_anchorMax({0.5f, 1});
       },
       Rect(-90, -145, 180, 290)},
      {"middle's offset moved",
       [](Node&, Node& m, Node&) {
         // Raising the lower-left offset shrinks the middle to 390 x 280 with its upper-right
         // edges in place; the leaf becomes 370 x 270.
         RtOf(m)->set_offsetMin({10, 20});
       },
       Rect(-185, -135, 370, 270)},
      {"middle inset from the left edge",
       [](Node&, Node& m, Node&) { RtOf(m)->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 100); },
       Rect(-40, -145, 80, 290)},
      {"leaf's pivot moved",
       [](Node&, Node&, Node& l) {
         // The size stays 380 x 290; only the origin of the rect moves, from the centre to the
         // lower-left corner.
         RtOf(l)->set_pivot({0, 0});
       },
       Rect(0, 0, 380, 290)},
      {"leaf moved under a smaller rect",
       [](Node&, Node&, Node& l) {
         auto other = UiNode("other", nullptr);  // a root: its scene keeps it
         Rt(other)->set_sizeDelta({100, 50});
         l.SetParent(other.get());
       },
       Rect(-40, -20, 80, 40)},
      {"middle moved under a smaller rect",
       [](Node& p, Node& m, Node&) {
         // The new parent hangs below the existing one and is 100 x 50. The middle fills it, and
         // the leaf, two levels down, must see the change as 80 x 40.
         auto other = UiNode("other", &p);
         Rt(other)->set_sizeDelta({100, 50});
         m.SetParent(other.get());
       },
       Rect(-40, -20, 80, 40)},
      {"parent resized while the middle is inactive",
       [](Node& p, Node& m, Node&) {
         // An inactive middle must not stop the change from reaching the leaf's next read.
         m.SetActive(false);
         RtOf(p)->set_sizeDelta({600, 200});
       },
       Rect(-290, -95, 580, 190)},
      {"parent scaled and moved (no change)",
       [](Node& p, Node&, Node&) {
         // A rect is in the node's own units, so scale and position above it do not alter it,
         // although they move its world corners.
         RtOf(p)->set_localScale({2, 2, 1});
         RtOf(p)->set_anchoredPosition({10, 10});
       },
       Rect(-190, -145, 380, 290)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Some rows leave the parent at 600 x 200, so its size is put back before the next tree is
    // built.
    Rt(parent)->set_sizeDelta({400, 300});
    auto middle = UiNode("middle", parent.get());
    Rt(middle)->set_anchorMin({0, 0});
    Rt(middle)->set_anchorMax({1, 1});
    Rt(middle)->set_sizeDelta({0, 0});
    auto leaf = UiNode("leaf", middle.get());
    Rt(leaf)->set_anchorMin({0, 0});
    Rt(leaf)->set_anchorMax({1, 1});
    Rt(leaf)->set_sizeDelta({-20, -10});
    // This read matters beyond the check itself: it makes the leaf's rect a value already read
    // once, so the later comparison would catch a stale one.
    ASSERT_EQ(Rt(leaf)->rect(), Rect(-190, -145, 380, 290));
    c.change(*parent, *middle, *leaf);
    EXPECT_EQ(Rt(leaf)->rect(), c.leaf);
    Object::DestroyImmediate(middle.get());
    // The leaf is destroyed separately because one row moves it out from under the middle. The
    // shared pointers held here keep both addresses valid through the two calls.
    Object::DestroyImmediate(leaf.get());
  }
}

// A node's plain transform may become a rect transform after rects were placed below it (a reader
// may make the nodes before their components): the rects below are read against it at once,
// active or not.
TEST_F(RectTransformTest, RectsBelowAPlainTransformFollowItBecomingARect) {
  for (bool active : {true, false}) {
    SCOPED_TRACE(active ? "active" : "inactive");
    auto plain = Node::Create("plain", parent.get());
    plain->SetActive(active);
    auto middle = UiNode("middle", plain.get());
    Rt(middle)->set_anchorMin({0, 0});
    Rt(middle)->set_anchorMax({1, 1});
    Rt(middle)->set_sizeDelta({0, 0});
    auto leaf = UiNode("leaf", middle.get());
    Rt(leaf)->set_anchorMin({0, 0});
    Rt(leaf)->set_anchorMax({1, 1});
    Rt(leaf)->set_sizeDelta({-20, -10});
    // Sizes are not clamped at zero. The middle is 0 x 0, the leaf's size is its size delta (-20,
    // -10), and the centred pivot puts the corner at (10, 5).
    EXPECT_EQ(Rt(leaf)->rect(), Rect(10, 5, -20, -10));  // a parent without a rect counts as a zero rect
    plain->AddComponent<RectTransform>();                // 100 x 100 by default
    EXPECT_EQ(Rt(leaf)->rect(), Rect(-40, -45, 80, 90));
    EXPECT_EQ(Rt(middle)->rect(), Rect(-50, -50, 100, 100));
    Object::DestroyImmediate(plain.get());
  }
}

TEST_F(RectTransformTest, WorldToLocalThroughNestedScaledRotatedRects) {
  auto outer = UiNode("outer", nullptr);
  Rt(outer)->set_anchoredPosition({100, 50});
  Rt(outer)->set_localScale({2, 2, 1});
  Rt(outer)->set_localRotation(Quaternion::Euler({0, 0, 90}));
  auto inner = UiNode("inner", outer.get());
  Rt(inner)->set_anchoredPosition({10, 0});
  auto* rt = Rt(inner);

  // Local (3, 4) of inner: (13, 4) in outer, scaled (26, 8), turned 90 degrees (-8, 26).
  const Vector3 world{92, 76, 0};
  ExpectVec(rt->TransformPoint({3, 4, 0}), world, "to world");
  ExpectVec(rt->worldToLocalMatrix().MultiplyPoint3x4(world), {3, 4, 0}, "to local");
  Vector2 local;
  // With no camera given, the screen point is used directly as a world x and y, so it must give
  // the same local point as the matrix above.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {92, 76}, nullptr, local));
  EXPECT_NEAR(local.x, 3, 1e-3);
  EXPECT_NEAR(local.y, 4, 1e-3);
  std::array<Vector3, 4> c;
  rt->GetWorldCorners(c);
  // Bottom-left (-50, -50) of inner -> outer (-40, -50) -> scaled (-80, -100) -> turned (100, -80).
  ExpectVec(c[0], {200, -30, 0}, "bottom-left corner");
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {92, 76}));
  // Going back, (92, 300) is (-8, 250) from outer, (250, 8) unturned, (125, 4) unscaled, and (115,
  // 4) in inner, beyond its right edge at 50.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {92, 300}));
}

TEST_F(RectTransformTest, ScreenPointOnATiltedRectAndAMiss) {
  auto n = UiNode("tilted", nullptr);
  auto* rt = Rt(n);
  rt->set_anchoredPosition({100, 100});
  rt->set_localRotation(Quaternion::Euler({60, 0, 0}));
  Vector2 local;
  // Tilted 60 degrees about x, the plane is seen foreshortened by cos 60 = 0.5.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {110, 110}, nullptr, local));
  // The tilt is about x, so the x distance is unchanged. The 10 pixels in y cover 10 / 0.5 = 20
  // units on the plane, whose sign is left unchecked.
  EXPECT_NEAR(local.x, 10, 1e-3);
  EXPECT_NEAR(std::fabs(local.y), 20, 1e-3);
  // Edge-on to the screen, the overlay ray runs along the plane and never meets it.
  rt->set_localRotation(Quaternion::Euler({90, 0, 0}));
  // A value other than zero is stored first, so the zero found after the miss must have been
  // written by the failing call.
  local = {7, 7};
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {110, 110}, nullptr, local));
  EXPECT_TRUE(local.ExactlyEquals({0, 0}));
  // Even the rect's own position counts as outside when the ray does not meet its plane.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {100, 100}));
}

// Uses the shared world because these tests need an overlay canvas and a known 1280 x 720 screen.
class CanvasRect : public engine_ui_test::World {};

TEST_F(CanvasRect, OverlayRootCanvasCoversTheScreenAtAnyScaleFactor) {
  auto full = UiNode("full", canvasNode.get());
  Rt(full)->set_anchorMin({0, 0});
  Rt(full)->set_anchorMax({1, 1});
  Rt(full)->set_sizeDelta({0, 0});
  std::array<Vector3, 4> c;
  for (float scale : {1.0f, 2.0f}) {
    canvas->set_scaleFactor(scale);
    // The canvas's size in its own units is the screen divided by the scale factor: at 2 it is 640
    // x 360 from (-320, -180). Scaling it back up gives the same pixel corners, which the
    // stretched child confirms.
    EXPECT_EQ(Rt(canvasNode)->rect(), Rect(-640 / scale, -360 / scale, 1280 / scale, 720 / scale));
    Rt(full)->GetWorldCorners(c);
    ExpectVec(c[0], {0, 0, 0}, "bottom-left");
    ExpectVec(c[2], {1280, 720, 0}, "top-right");
  }
  Canvas::SetScreenSize(800, 600);
  Rt(full)->GetWorldCorners(c);
  // The scale factor is still 2 from the loop, so the canvas is now 400 x 300 units and still
  // reaches (800, 600) in pixels.
  ExpectVec(c[2], {800, 600, 0}, "after a screen resize");
  EXPECT_TRUE(canvas->isRootCanvas());
  auto nested = UiNode("nested", canvasNode.get());
  auto* inner = nested->AddComponent<Canvas>();
  // A canvas below another one is not a root, and it reports the outer canvas as its root.
  EXPECT_FALSE(inner->isRootCanvas());
  EXPECT_EQ(inner->rootCanvas(), canvas);
}

}  // namespace
