// Layout groups, fitters and the canvas scaler laid out by the canvas update, with cases in tables.
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "UiWorld.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/Clone.h"
#include "engine/media/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"

namespace engine_ui_test {
namespace {

using namespace engine;

// A rect's place inside its parent as the layout sees it: x from the left, y down from the top.
struct Box {
  float x, y, w, h;
};
// Works in the parent's local space: adding the child's rect edge to its local position gives that
// edge there, and y is measured down from the parent's top edge. With centred pivots, a 20 x 10
// child at (-40, 45) in a 100 x 100 parent gives x = -40 - 10 + 50 = 0 and y = 50 - (45 + 5) = 0.
// Rotation and scale are not taken into account.
Box BoxIn(const RectTransform& rt) {
  // The node above must carry a RectTransform: for any other parent the cast gives null, which is
  // dereferenced at once.
  const Rect parent = dynamic_cast<const RectTransform*>(rt.parent())->rect();
  const Rect r = rt.rect();
  const Vector3 p = rt.localPosition();
  return {p.x + r.xMin() - parent.xMin(), parent.yMax() - (p.y + r.yMax()), r.width, r.height};
}
// The checks are EXPECTs, so one wrong side does not hide the other three; the label tells which
// child failed inside a table case.
void ExpectBox(const RectTransform& rt, Box want, const std::string& what) {
  const Box got = BoxIn(rt);
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.w, want.w, 0.01f) << what;
  EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

// A layout element that counts the size queries the layout pass makes of it.
class CountingElement : public LayoutElement {
  ENGINE_OBJECT(CountingElement, LayoutElement, "test.CountingElement")
 public:
  // Counts the horizontal query alone, so a pass that goes on to ask for the vertical sizes still
  // adds one.
  void CalculateLayoutInputHorizontal() override { ++inputs; }
  static void Describe(Descriptor<CountingElement>&) {}
  // A running total that nothing resets. The tests save a baseline and compare differences.
  int inputs = 0;
};
ENGINE_OBJECT_DEFINE(CountingElement)

class LayoutTest : public World {
 protected:
  // A container of the given size at the canvas's bottom-left.
  std::shared_ptr<Node> Container(float w, float h) {
    auto n = UiNode("Container", canvasNode.get());
    Place(Rt(n), 0, 0, w, h);
    return n;
  }
  // The list holds plain pointers that own nothing, so they are good only while the parent keeps
  // its children. Names start again at Child0 on each call, so two calls under one parent repeat a
  // name; find the children by pointer, not by name.
  std::vector<RectTransform*> Children(Node* parent, int count, float w = 10, float h = 10) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < count; ++i) {
      auto n = UiNode("Child" + std::to_string(i), parent);
      Rt(n)->set_sizeDelta({w, h});
      out.push_back(Rt(n));
    }
    return out;
  }
  // Writes the width fields alone. The heights stay unset, so in a group they come from the
  // group's own height and its settings.
  static LayoutElement* Sizes(RectTransform* rt, float minW, float prefW, float flexW) {
    auto* e = rt->node()->AddComponent<LayoutElement>();
    e->set_minWidth(minW);
    e->set_preferredWidth(prefW);
    e->set_flexibleWidth(flexW);
    return e;
  }
  // Runs the pending layout and graphic work directly, without a frame. Tests that need a
  // component's per-frame work, such as a scaler noticing a new screen, step the player instead.
  static void Update() { CanvasUpdateRegistry::instance().PerformUpdate(); }
};

TEST_F(LayoutTest, HorizontalGroupSharesItsWidthByMinPreferredAndFlexibleSizes) {
  // Three children: (min, preferred, flexible) = (20, 50, 0), (10, 30, 1), (0, 40, 2); padding 5
  // each side, spacing 10. Totals with padding and spacing: min 60, preferred 150, flexible 3.
  struct Case {
    const char* what;
    float width;
    bool forceExpand;
    TextAnchor alignment;
    Box a, b, c;
  };
  // The numbers for the middle cases: at 105 the group is (105 - 60) / (150 - 60) = 0.5 of the
  // way, so the widths are 20 + 15, 10 + 10 and 0 + 20. At 210 the surplus of 60 gives 20 a share,
  // so 50, 30 + 20 and 40 + 40. Forced, it gives 15 a share, so 50 + 15, 30 + 15 and 40 + 30. Each
  // x is the previous x plus that width plus the spacing of 10.
  const Case cases[] = {
      // At the min total every child gets its min size.
      {"at the min total", 60, false, TextAnchor::UpperLeft, {5, 5, 20, 30}, {35, 5, 10, 30}, {55, 5, 0, 30}},
      // Halfway between min and preferred: every child halfway through its own range.
      {"between min and preferred",
       105,
       false,
       TextAnchor::UpperLeft,
       {5, 5, 35, 30},
       {50, 5, 20, 30},
       {80, 5, 20, 30}},
      // Beyond preferred, the surplus (60) goes by flexible shares 1:2.
      {"surplus by flexible share",
       210,
       false,
       TextAnchor::UpperLeft,
       {5, 5, 50, 30},
       {65, 5, 50, 30},
       {125, 5, 80, 30}},
      // Forced expansion makes every share at least 1: 60 over shares 1, 1, 2.
      {"forced expansion", 210, true, TextAnchor::UpperLeft, {5, 5, 65, 30}, {80, 5, 45, 30}, {135, 5, 70, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A height of 40 less 5 of padding above and below leaves the 30 that the children get,
    // although they were made 10 high.
    auto box = Container(c.width, 40);
    auto* g = box->AddComponent<HorizontalLayoutGroup>();
    g->set_padding(std::make_shared<RectOffset>(5, 5, 5, 5));
    g->set_spacing(10);
    g->set_childForceExpandWidth(c.forceExpand);
    g->set_childAlignment(c.alignment);
    auto kids = Children(box.get(), 3);
    Sizes(kids[0], 20, 50, 0);
    Sizes(kids[1], 10, 30, 1);
    Sizes(kids[2], 0, 40, 2);
    Update();
    ExpectBox(*kids[0], c.a, "first");
    ExpectBox(*kids[1], c.b, "second");
    ExpectBox(*kids[2], c.c, "third");
    EXPECT_FLOAT_EQ(g->minWidth(), 60);
    EXPECT_FLOAT_EQ(g->preferredWidth(), 150);
    // Forced expansion lifts the first child's share from 0 to 1 in the reported total as well: 1
    // + 1 + 2 = 4.
    EXPECT_FLOAT_EQ(g->flexibleWidth(), c.forceExpand ? 4 : 3);
    // Takes the children along, so the pointers in kids must not be used after this. The next case
    // starts with a canvas free of the old group.
    Object::DestroyImmediate(box);
  }
}

// The rows take 10 + 5 + 20 = 35 of the 100 in height. Centred, they start at (100 - 35) / 2 =
// 32.5, and the second follows at 32.5 + 10 + 5 = 47.5; at the bottom they start at 65 and 80.
// Across, each child is aligned by its own width: centred, 20 wide starts at 40 and 40 wide at 30.
TEST_F(LayoutTest, UncontrolledChildrenKeepTheirSizeAndAreAlignedInTheirCell) {
  struct Case {
    TextAnchor alignment;
    Box first, second;
  };
  // A vertical group 100 x 100, children 20 x 10 and 40 x 20 kept at their sizes, spacing 5.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {0, 0, 20, 10}, {0, 15, 40, 20}},
      {TextAnchor::MiddleCenter, {40, 32.5f, 20, 10}, {30, 47.5f, 40, 20}},
      {TextAnchor::LowerRight, {80, 65, 20, 10}, {60, 80, 40, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    auto box = Container(100, 100);
    auto* g = box->AddComponent<VerticalLayoutGroup>();
    g->set_childControlWidth(false);
    g->set_childControlHeight(false);
    // With expansion off the spare 65 in height stays outside the rows, so the alignment has
    // something to place. Shared out among the rows, it would move the second one away from the
    // first.
    g->set_childForceExpandWidth(false);
    g->set_childForceExpandHeight(false);
    g->set_spacing(5);
    g->set_childAlignment(c.alignment);
    // Two calls because the sizes differ; the call order is the sibling order, and so the row
    // order.
    auto kids = Children(box.get(), 1, 20, 10);
    auto more = Children(box.get(), 1, 40, 20);
    Update();
    ExpectBox(*kids[0], c.first, "first");
    ExpectBox(*more[0], c.second, "second");
    Object::DestroyImmediate(box);
  }
}

TEST_F(LayoutTest, GridFillsFromItsStartCornerAlongItsStartAxisWithinItsConstraint) {
  // Five 10 x 10 cells, spacing 2, in a 40 x 40 grid: three fit across (3 * 12 - 2 = 34).
  using G = GridLayoutGroup;
  struct Case {
    const char* what;
    G::Corner corner;
    G::Axis axis;
    G::Constraint constraint;
    // The flexible cases carry a 2 here as well, yet expect three cells across, so the count must
    // have no effect without a fixed constraint.
    int count;
    std::vector<std::pair<float, float>> cells;  // x, y of each child's cell
  };
  // The start corner mirrors the cells inside the block they occupy, not inside the box: three
  // columns are 34 wide, so a right-hand start puts the first cell at 24, not at 30. Two fixed
  // rows need 5 / 2 rounded up = 3 columns. One fixed row is 5 * 12 - 2 = 58 wide and runs past
  // the 40 of the box, since a fixed count is kept even where it does not fit.
  const Case cases[] = {
      {"upper left, rows",
       G::Corner::UpperLeft,
       G::Axis::Horizontal,
       G::Constraint::Flexible,
       2,
       {{0, 0}, {12, 0}, {24, 0}, {0, 12}, {12, 12}}},
      {"upper right, rows",
       G::Corner::UpperRight,
       G::Axis::Horizontal,
       G::Constraint::Flexible,
       2,
       {{24, 0}, {12, 0}, {0, 0}, {24, 12}, {12, 12}}},
      {"lower left, columns",
       G::Corner::LowerLeft,
       G::Axis::Vertical,
       G::Constraint::Flexible,
       2,
       {{0, 24}, {0, 12}, {0, 0}, {12, 24}, {12, 12}}},
      {"lower right, rows",
       G::Corner::LowerRight,
       G::Axis::Horizontal,
       G::Constraint::Flexible,
       2,
       {{24, 12}, {12, 12}, {0, 12}, {24, 0}, {12, 0}}},
      {"two fixed columns",
       G::Corner::UpperLeft,
       G::Axis::Horizontal,
       G::Constraint::FixedColumnCount,
       2,
       {{0, 0}, {12, 0}, {0, 12}, {12, 12}, {0, 24}}},
      {"two fixed rows, filled by rows",
       G::Corner::UpperLeft,
       G::Axis::Horizontal,
       G::Constraint::FixedRowCount,
       2,
       {{0, 0}, {12, 0}, {24, 0}, {0, 12}, {12, 12}}},
      {"one fixed row",
       G::Corner::UpperLeft,
       G::Axis::Vertical,
       G::Constraint::FixedRowCount,
       1,
       {{0, 0}, {12, 0}, {24, 0}, {36, 0}, {48, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto box = Container(40, 40);
    auto* g = box->AddComponent<G>();
    g->set_cellSize({10, 10});
    g->set_spacing({2, 2});
    g->set_startCorner(c.corner);
    g->set_startAxis(c.axis);
    g->set_constraint(c.constraint);
    g->set_constraintCount(c.count);
    // The children start at 3 x 3, so a size of 10 x 10 can only come from the grid's cell size.
    auto kids = Children(box.get(), 5, 3, 3);
    Update();
    for (std::size_t i = 0; i < kids.size(); ++i)
      ExpectBox(*kids[i], {c.cells[i].first, c.cells[i].second, 10, 10}, "cell " + std::to_string(i));
    Object::DestroyImmediate(box);
  }
}

TEST_F(LayoutTest, ImagesAskForTheirSpritesNaturalSizeUnlessAnElementSaysOtherwise) {
  auto box = Container(300, 100);
  auto* g = box->AddComponent<HorizontalLayoutGroup>();
  // Without expansion the children stay at their preferred sizes: the 300 x 100 box has room for
  // more than they ask, and the rest is left empty.
  g->set_childForceExpandWidth(false);
  g->set_childForceExpandHeight(false);
  auto sprite = Sprite::Create(std::make_shared<Texture>(64, 32), {0, 0, 64, 32}, {0.5f, 0.5f});
  auto kids = Children(box.get(), 3);
  // No sprite yet, so this image asks for a width of 0 and the next child starts at x = 0.
  auto* plain = kids[0]->node()->AddComponent<Image>();
  auto* withSprite = kids[1]->node()->AddComponent<Image>();
  withSprite->set_sprite(sprite);
  kids[2]->node()->AddComponent<Image>()->set_sprite(sprite);
  // Sets one field of the element. The fields left unset must not hide the image's own answer, so
  // the height is still the sprite's 32.
  kids[2]->node()->AddComponent<LayoutElement>()->set_preferredWidth(10);
  Update();
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*kids[0]), 0);
  ExpectBox(*kids[1], {0, 0, 64, 32}, "the sprite's size");
  ExpectBox(*kids[2], {64, 0, 10, 32}, "the element's width wins, the sprite's height stays");
  // Nothing else is touched before the next update, so the sprite setter itself must ask for a new
  // layout.
  plain->set_sprite(sprite);
  Update();
  ExpectBox(*kids[0], {0, 0, 64, 32}, "a new sprite lays out again");
}

// First a fitter driven by the group on the same node, then one driven by a ratio and the parent's
// size.
TEST_F(LayoutTest, FittersSizeTheirOwnRect) {
  // A content size fitter over a vertical group: the preferred height of two rows plus padding.
  auto box = Container(100, 10);
  auto* g = box->AddComponent<VerticalLayoutGroup>();
  g->set_padding(std::make_shared<RectOffset>(0, 0, 3, 7));
  g->set_childForceExpandHeight(false);
  auto* fitter = box->AddComponent<ContentSizeFitter>();
  fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
  auto kids = Children(box.get(), 2);
  for (RectTransform* k : kids) k->node()->AddComponent<LayoutElement>()->set_preferredHeight(25);
  Update();
  // Two rows of 25 plus padding of 3 and 7. The box was made 10 high, so the height must come from
  // the fitter.
  EXPECT_FLOAT_EQ(Rt(box)->rect().height, 60);
  EXPECT_FLOAT_EQ(Rt(box)->rect().width, 100) << "the unconstrained axis is left alone";
  // The top padding of 3 plus the first row's 25 puts the second row at 28.
  ExpectBox(*kids[1], {0, 28, 100, 25}, "second row inside the fitted rect");
  // The rows set a preferred height but no minimum, so they add nothing here and 3 + 7 = 10
  // remains.
  fitter->set_verticalFit(ContentSizeFitter::FitMode::MinSize);
  Update();
  EXPECT_FLOAT_EQ(Rt(box)->rect().height, 10) << "min: padding only";

  // Aspect ratio 2 in a 100 x 100 parent, by each mode.
  using M = AspectRatioFitter::AspectMode;
  struct Case {
    M mode;
    Box want;
  };
  // The child starts 60 x 40 with its centre 50 - 20 = 30 below the parent's top. Width in control
  // gives 60 / 2 = 30 high, so y = 30 - 15 = 15; height in control gives 40 * 2 = 80 wide, so x =
  // 50 - 40 = 10. The two parent modes drop the offset of 20 and centre the child: fitting inside
  // gives 100 x 50, and covering gives 200 x 100 with 50 over on either side.
  const Case cases[] = {
      {M::WidthControlsHeight, {20, 15, 60, 30}},  // about its pivot, 20 above the centre
      {M::HeightControlsWidth, {10, 10, 80, 40}},
      {M::FitInParent, {0, 25, 100, 50}},
      {M::EnvelopeParent, {-50, 0, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    auto parent = Container(100, 100);
    auto child = UiNode("Photo", parent.get());
    Rt(child)->set_sizeDelta({60, 40});
    Rt(child)->set_anchoredPosition({0, 20});
    auto* aspect = child->AddComponent<AspectRatioFitter>();
    aspect->set_aspectRatio(2);
    aspect->set_aspectMode(c.mode);
    Update();
    ExpectBox(*Rt(child), c.want, "fitted");
    Object::DestroyImmediate(parent);
  }
}

TEST_F(LayoutTest, AFrameWithoutChangesLaysNothingOutAndAChangeLaysOutOnce) {
  // Under a scaler that recomputes every frame, and a group stretched over the scaled canvas.
  auto* scaler = canvasNode->AddComponent<CanvasScaler>();
  // For the 1920 x 1080 screen set further down both ratios to this reference are 3, so the way
  // width and height are matched does not matter there.
  scaler->set_referenceResolution({640, 360});
  scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  auto box = Container(100, 100);
  // With the anchors spread over the parent, the group's size follows the canvas, so a change of
  // screen can reach its layout. The size delta is then added to the canvas size instead of being
  // the size itself.
  Rt(box)->set_anchorMax({1, 1});
  auto* g = box->AddComponent<HorizontalLayoutGroup>();
  auto kid = UiNode("Counted", box.get());
  auto* counter = kid->AddComponent<CountingElement>();
  Update();
  // How many passes the first layout takes is left open; the checks below count from this
  // baseline.
  const int first = counter->inputs;
  EXPECT_GE(first, 1);
  // The scaler works in these frames too. Writing back an unchanged scale must not mark the
  // layout, or the count would rise here.
  for (int frame = 0; frame < 3; ++frame) Player::Step(1.0f / 60);
  Update();
  EXPECT_EQ(counter->inputs, first) << "nothing changed, nothing laid out";
  g->set_spacing(4);
  g->set_spacing(6);
  Update();
  EXPECT_EQ(counter->inputs, first + 1) << "two changes, one pass";
  g->set_spacing(6);
  Update();
  EXPECT_EQ(counter->inputs, first + 1) << "writing the same value changes nothing";
  Rt(box)->set_sizeDelta({120, 100});
  Update();
  EXPECT_EQ(counter->inputs, first + 2) << "a new size lays out again";
  Canvas::SetScreenSize(1920, 1080);
  // A frame step and no explicit update: the scaler picks up the new screen, and the layout it
  // causes must be finished within the same frame.
  Player::Step(1.0f / 60);
  EXPECT_EQ(counter->inputs, first + 3) << "a new screen lays out again, once";
  // Further frames on the same screen must add nothing, which shows that the new scale has
  // settled.
  for (int frame = 0; frame < 3; ++frame) Player::Step(1.0f / 60);
  EXPECT_EQ(counter->inputs, first + 3);
}

TEST_F(LayoutTest, ATextWrittenOftenAsksForOnePassAndFollowsItsLayoutRoot) {
  // Two groups, each with a counted element beside where the text goes: a pass over a group's
  // layout asks its element once.
  auto first = Container(100, 100);
  first->AddComponent<HorizontalLayoutGroup>();
  auto* firstCounter = UiNode("Counted", first.get())->AddComponent<CountingElement>();
  auto second = Container(100, 100);
  second->AddComponent<HorizontalLayoutGroup>();
  auto* secondCounter = UiNode("Counted", second.get())->AddComponent<CountingElement>();
  auto label = UiNode("Label", first.get());
  auto* text = label->AddComponent<Text>();
  Update();
  int a = firstCounter->inputs, b = secondCounter->inputs;
  // Updates, checks how many passes each group ran since the last baseline, then moves the
  // baseline on, so each call covers just the writes made since the one before. Inside the lambda,
  // first and second are the expected counts and hide the containers of the same names.
  auto expectPasses = [&](int first, int second, const char* what) {
    Update();
    EXPECT_EQ(firstCounter->inputs - a, first) << what;
    EXPECT_EQ(secondCounter->inputs - b, second) << what;
    a = firstCounter->inputs;
    b = secondCounter->inputs;
  };
  // Each string differs from the last, so none of the writes can be skipped as unchanged, and the
  // single pass must come from joining the requests.
  for (int i = 0; i < 5; ++i) text->set_text("label " + std::to_string(i));
  expectPasses(1, 0, "five writes, one pass");
  text->set_text("after an update");
  expectPasses(1, 0, "a write after an update lays out again");
  // This write asks for a pass of the first group, and the text still has that request open when
  // it moves. If the open request made the later write return early, the second group would not be
  // laid out for it.
  text->set_text("before a move");
  label->SetParent(second.get(), false);
  text->set_text("after a move");
  expectPasses(1, 1, "the write after the move reaches the new group");
  text->set_text("again in the new group");
  expectPasses(0, 1, "and only that one");
  // Switching off and on may ask for passes of its own. The update and the new baselines below
  // take those out of the count, so the next check sees the text write alone.
  text->set_enabled(false);
  text->set_enabled(true);
  Update();
  a = firstCounter->inputs;
  b = secondCounter->inputs;
  text->set_text("after being enabled again");
  expectPasses(0, 1, "a write after enabling lays out again");
  // The group above it switched off: the text is its own layout root now, and its group's
  // element is left alone.
  second->GetComponent<HorizontalLayoutGroup>()->set_enabled(false);
  // Switching the group off can cause work as well, so it is flushed before the baselines are
  // taken.
  Update();
  a = firstCounter->inputs;
  b = secondCounter->inputs;
  text->set_text("without a group above");
  expectPasses(0, 0, "no group above, no group pass");
  // A layout root remembered while the group was off would be out of date now; the write below
  // must find the group again.
  second->GetComponent<HorizontalLayoutGroup>()->set_enabled(true);
  Update();
  a = firstCounter->inputs;
  b = secondCounter->inputs;
  text->set_text("with the group back");
  expectPasses(0, 1, "the group back above it is laid out again");
}

// A text kind with its own set_text, which assign_text must go through.
class UpperText : public Text {
  ENGINE_OBJECT(UpperText, Text, "test.UpperText")
 public:
  void set_text(std::string value) override {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, and a plain char may be negative.
    for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Text::set_text(std::move(value));
  }
  static void Describe(Descriptor<UpperText>&) {}
};
ENGINE_OBJECT_DEFINE(UpperText)

TEST_F(LayoutTest, AssignTextWritesIntoTheOldStorageAndMarksLikeSetText) {
  auto box = Container(100, 100);
  box->AddComponent<HorizontalLayoutGroup>();
  auto* counter = UiNode("Counted", box.get())->AddComponent<CountingElement>();
  auto* text = UiNode("Label", box.get())->AddComponent<Text>();
  // As long as the longest value in the table, so none of the later writes needs a larger buffer.
  text->set_text(std::string(64, 'x'));  // storage for what follows
  Update();
  int passes = counter->inputs;
  struct Case {
    std::string value;
    bool changes;
  };
  // The order matters: 64 characters after 40 shows that the shorter text did not give up the
  // storage, and the first case starts from a text that has just been updated and has no marks.
  const Case cases[] = {
      {std::string(64, 'x'), false},  // the same text: nothing to redo
      {std::string(40, 'y'), true},
      {std::string(64, 'z'), true},
      {"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.size());
    // Taken before the write, so that comparing it afterwards shows whether the buffer was
    // replaced.
    const char* storage = text->text().data();
    text->assign_text(c.value);
    EXPECT_EQ(text->text(), c.value);
    EXPECT_EQ(text->text().data(), storage) << "written into the storage the old text had";
    // The marks are read before the update, because the update works them off and clears them for
    // the next case.
    EXPECT_EQ(text->verticesDirty(), c.changes);
    EXPECT_EQ(CanvasUpdateRegistry::instance().IsQueuedForGraphics(text), c.changes);
    Update();
    EXPECT_EQ(counter->inputs - passes, c.changes ? 1 : 0) << "laid out again only after a change";
    passes = counter->inputs;
  }
  auto* upper = UiNode("Upper", box.get())->AddComponent<UpperText>();
  // Called on a fresh text; the capitals can only come from the override, so assign_text must not
  // write the value past it.
  upper->assign_text("shout");
  EXPECT_EQ(upper->text(), "SHOUT") << "a derived kind's own set_text";
}

TEST_F(LayoutTest, ScalerSetsTheCanvasScaleFromTheScreen) {
  using S = CanvasScaler;
  struct Case {
    const char* what;
    S::ScaleMode mode;
    S::ScreenMatchMode match;
    float matchWidthOrHeight;
    int width, height;
    float factor;
  };
  // Reference 800 x 600; constant pixel size keeps the factor set (1.5).
  const Case cases[] = {
      {"constant pixel size", S::ScaleMode::ConstantPixelSize, S::ScreenMatchMode::MatchWidthOrHeight, 0, 1280, 720,
       1.5f},
      {"match width", S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::MatchWidthOrHeight, 0, 1600, 600, 2.0f},
      {"match height", S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::MatchWidthOrHeight, 1, 1600, 600, 1.0f},
      // Halfway in log space: sqrt(2 * 1).
      {"match halfway", S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1600, 600,
       1.41421356f},
      {"expand", S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::Expand, 0, 1600, 900, 1.5f},
      {"shrink", S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::Shrink, 0, 1600, 900, 2.0f},
      {"portrait, match width", S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::MatchWidthOrHeight, 0, 400, 1200,
       0.5f},
      // 144 dpi in points (72 per inch): two pixels per unit.
      {"physical points", S::ScaleMode::ConstantPhysicalSize, S::ScreenMatchMode::MatchWidthOrHeight, 0, 1280, 720,
       2.0f},
  };
  // Read by the physical size case alone: 144 / 72 = 2.
  Screen::set_dpi(144);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas::SetScreenSize(c.width, c.height);
    auto* scaler = canvasNode->AddComponent<CanvasScaler>();
    // Set in each case, so the screen-driven modes also show that they ignore it.
    scaler->set_scaleFactor(1.5f);
    scaler->set_referenceResolution({800, 600});
    scaler->set_screenMatchMode(c.match);
    scaler->set_matchWidthOrHeight(c.matchWidthOrHeight);
    scaler->set_uiScaleMode(c.mode);
    // No update or frame comes between the setters and this check, so they must reach the canvas
    // at once.
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
    // The canvas is measured in scaled units: 1600 pixels at a factor of 2 are 800 units wide.
    EXPECT_NEAR(Rt(canvasNode)->rect().width, c.width / c.factor, 0.01f);
    // A screen change reaches the canvas on the next frame.
    Canvas::SetScreenSize(c.width * 2, c.height * 2);
    Player::Step(1.0f / 60);
    // Doubling both sides doubles both ratios, and so the result of any matching: halfway, sqrt(4
    // * 2) is twice sqrt(2 * 1). The other two modes do not depend on the screen's size and are
    // not checked here.
    if (c.mode == S::ScaleMode::ScaleWithScreenSize) EXPECT_NEAR(canvas->scaleFactor(), c.factor * 2, 1e-4f);
    // Removing the scaler must undo its factor. It also leaves the canvas node free for the next
    // case's scaler.
    Object::DestroyImmediate(scaler);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f) << "the canvas is unscaled again";
  }
  // The dpi is static state that outlives this test, so it is not left at 144 for the tests that
  // run after it.
  Screen::set_dpi(160);
}

}  // namespace
}  // namespace engine_ui_test

namespace engine_ui_test {
namespace {

// Every new type read from a template, with its fields, references and kept ranges.
TEST_F(LayoutTest, TemplatesCarryTheLayoutCanvasAndEffectComponents) {
  // The template names its components by type strings, so the types have to be registered before
  // it is read.
  RegisterUITypes();
  // Enums are stored as numbers, so the order of their enumerators is part of the template format:
  // reordering one would change what existing templates mean. Two values are out of range on
  // purpose, the shadow's distance of 900 and the grid's count of 0. The scroll rect refers to
  // nodes by id that come later in the text, so references cannot be resolved while its fields are
  // being read.
  auto root = TemplateReader::ReadTemplate(R"({
    "rect": {},
    "components": [
      {"type": "engine.Canvas"},
      {"type": "engine.CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [640, 360],
        "screenMatchMode": 2, "matchWidthOrHeight": 0.25, "physicalUnit": 1}},
      {"type": "engine.CanvasGroup", "fields": {"alpha": 0.4, "interactable": false, "blocksRaycasts": false,
        "ignoreParentGroups": true}}
    ],
    "children": [
      {"name": "Row", "rect": {}, "components": [
        {"type": "engine.HorizontalLayoutGroup", "fields": {"padding": {"left": 1, "right": 2, "top": 3, "bottom": 4},
          "spacing": 7, "childAlignment": 5, "childControlWidth": false, "childForceExpandHeight": false,
          "reverseArrangement": true}},
        {"type": "engine.ContentSizeFitter", "fields": {"horizontalFit": 1, "verticalFit": 2}},
        {"type": "engine.Shadow", "fields": {"effectColor": [0, 1, 0, 1], "effectDistance": [900, -3], "useGraphicAlpha": false}}
      ]},
      {"name": "Column", "rect": {}, "components": [
        {"type": "engine.VerticalLayoutGroup", "fields": {"spacing": 2}},
        {"type": "engine.LayoutElement", "fields": {"minWidth": 5, "preferredHeight": 6, "flexibleWidth": 2,
          "layoutPriority": 4, "ignoreLayout": true}},
        {"type": "engine.Outline"}
      ]},
      {"name": "Grid", "rect": {}, "components": [
        {"type": "engine.GridLayoutGroup", "fields": {"cellSize": [30, 40], "spacing": [1, 2], "startCorner": 2,
          "startAxis": 1, "constraint": 2, "constraintCount": 0}},
        {"type": "engine.AspectRatioFitter", "fields": {"aspectMode": 4, "aspectRatio": 1.5}}
      ]},
      {"name": "Scroll", "rect": {}, "components": [
        {"type": "engine.ScrollRect", "fields": {"content": {"node": "content", "type": "engine.RectTransform"},
          "verticalScrollbar": {"node": "bar", "type": "engine.Scrollbar"}, "horizontal": false, "movementType": 2,
          "elasticity": 0.3, "inertia": false, "decelerationRate": 0.5, "scrollSensitivity": 3}}
      ], "children": [
        {"name": "Content", "id": "content", "rect": {}},
        {"name": "Bar", "id": "bar", "rect": {}, "components": [{"type": "engine.Image"}, {"type": "engine.Scrollbar"}]}
      ]}
    ]
  })",
                                           "UI/Everything.prefab", nullptr);
  auto* scaler = root->GetComponent<CanvasScaler>();
  // An ASSERT, because the lines below use the pointer; a missing component ends the test here
  // instead of crashing it.
  ASSERT_TRUE(scaler);
  EXPECT_EQ(scaler->uiScaleMode(), CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->referenceResolution(), Vector2(640, 360));
  EXPECT_EQ(scaler->screenMatchMode(), CanvasScaler::ScreenMatchMode::Shrink);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.25f);
  EXPECT_EQ(scaler->physicalUnit(), CanvasScaler::Unit::Millimeters);
  auto* group = root->GetComponent<CanvasGroup>();
  ASSERT_TRUE(group);
  EXPECT_FLOAT_EQ(group->alpha(), 0.4f);
  EXPECT_FALSE(group->interactable());
  EXPECT_FALSE(group->blocksRaycasts());
  EXPECT_TRUE(group->ignoreParentGroups());

  Node* row = root->Find("Row");
  auto* h = row->GetComponent<HorizontalLayoutGroup>();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->padding()->left, 1);
  EXPECT_EQ(h->padding()->bottom, 4);
  EXPECT_FLOAT_EQ(h->spacing(), 7);
  EXPECT_EQ(h->childAlignment(), TextAnchor::MiddleRight);
  EXPECT_FALSE(h->childControlWidth());
  // Not in the template, so the default of true must survive the reading of its neighbours.
  EXPECT_TRUE(h->childControlHeight());
  EXPECT_FALSE(h->childForceExpandHeight());
  EXPECT_TRUE(h->reverseArrangement());
  auto* fit = row->GetComponent<ContentSizeFitter>();
  EXPECT_EQ(fit->horizontalFit(), ContentSizeFitter::FitMode::MinSize);
  EXPECT_EQ(fit->verticalFit(), ContentSizeFitter::FitMode::PreferredSize);
  auto* shadow = row->GetComponent<Shadow>();
  // The x of 900 is cut to the limit, while -3 lies within it and stays: the range is applied to
  // each axis by itself.
  EXPECT_EQ(shadow->effectDistance(), Vector2(600, -3)) << "kept within 600";
  EXPECT_FALSE(shadow->useGraphicAlpha());

  Node* column = root->Find("Column");
  EXPECT_FLOAT_EQ(column->GetComponent<VerticalLayoutGroup>()->spacing(), 2);
  auto* element = column->GetComponent<LayoutElement>();
  EXPECT_FLOAT_EQ(element->minWidth(), 5);
  // A field that the template leaves out stays at -1, which marks it as unset, unlike 0, which
  // would be a real size.
  EXPECT_FLOAT_EQ(element->minHeight(), -1);
  EXPECT_FLOAT_EQ(element->preferredHeight(), 6);
  EXPECT_FLOAT_EQ(element->flexibleWidth(), 2);
  EXPECT_EQ(element->layoutPriority(), 4);
  EXPECT_TRUE(element->ignoreLayout());
  auto* outline = column->GetComponent<Outline>();
  ASSERT_TRUE(outline);
  // The outline is given without fields, so this is its default distance.
  EXPECT_EQ(outline->effectDistance(), Vector2(1, -1));

  Node* gridNode = root->Find("Grid");
  auto* grid = gridNode->GetComponent<GridLayoutGroup>();
  EXPECT_EQ(grid->cellSize(), Vector2(30, 40));
  EXPECT_EQ(grid->spacing(), Vector2(1, 2));
  EXPECT_EQ(grid->startCorner(), GridLayoutGroup::Corner::LowerLeft);
  EXPECT_EQ(grid->startAxis(), GridLayoutGroup::Axis::Vertical);
  EXPECT_EQ(grid->constraint(), GridLayoutGroup::Constraint::FixedRowCount);
  // The 0 in the template is raised, so reading a field must keep the same limit that the
  // component relies on.
  EXPECT_EQ(grid->constraintCount(), 1) << "at least one";
  auto* aspect = gridNode->GetComponent<AspectRatioFitter>();
  EXPECT_EQ(aspect->aspectMode(), AspectRatioFitter::AspectMode::EnvelopeParent);
  EXPECT_FLOAT_EQ(aspect->aspectRatio(), 1.5f);

  Node* scrollNode = root->Find("Scroll");
  auto* scroll = scrollNode->GetComponent<ScrollRect>();
  ASSERT_TRUE(scroll);
  EXPECT_EQ(scroll->content(), scrollNode->Find("Content")->transform());
  // The reference gives a node and a type, so it must lead to the scrollbar on that node and not
  // to the image beside it.
  EXPECT_EQ(scroll->verticalScrollbar(), scrollNode->Find("Bar")->GetComponent<Scrollbar>());
  EXPECT_FALSE(scroll->horizontal());
  EXPECT_EQ(scroll->movementType(), ScrollRect::MovementType::Clamped);
  EXPECT_FLOAT_EQ(scroll->elasticity(), 0.3f);
  EXPECT_FALSE(scroll->inertia());
  EXPECT_FLOAT_EQ(scroll->decelerationRate(), 0.5f);
  EXPECT_FLOAT_EQ(scroll->scrollSensitivity(), 3);

  // A copy carries every field and its own padding record.
  auto copy = Instantiate(*root);
  auto* copied = copy->Find("Row")->GetComponent<HorizontalLayoutGroup>();
  EXPECT_EQ(copied->padding()->top, 3);
  // Compares the pointers, not the values: with a shared record, a change to the padding of one
  // group would show in the other.
  EXPECT_NE(copied->padding(), h->padding());
  // A reference to a node inside the copied tree must point to the copy's own node. Left as it
  // was, the copy would scroll the original's content.
  EXPECT_EQ(copy->Find("Scroll")->GetComponent<ScrollRect>()->content(), copy->Find("Scroll/Content")->transform());
}

}  // namespace
}  // namespace engine_ui_test
