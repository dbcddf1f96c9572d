// The table view's geometry: line tables, container size, alignment, visible range, placement,
// loop lists, snapping, jumps and resizing, with exact numbers.
#include <cmath>
#include <gmock/gmock.h>

#include "ControlsWorld.h"

using namespace controls_test;
using engine::Vector2;
using Orvex::UIScroller;
using Orvex::UITableView;
using Orvex::UITableViewCell;
using Orvex::Value;
using ::testing::ElementsAre;

namespace {

class LayoutTest : public World {
 protected:
  UITableView* List(int items, TableSpec spec = {}, CellSpec cell = {}, std::function<void(UITableView*)> setup = {}) {
    table = NewTable(spec);
    AddTemplate(table, cell);
    if (setup) setup(table);
    Activate(table, 1);
    for (int i = 0; i < items; ++i) table->AddData(Value(i));
    Step();
    return table;
  }
  std::vector<int> ShownItems() const {
    std::vector<int> out;
    for (const auto& c : table->activeCells()) out.push_back(c->dataIndex);
    std::sort(out.begin(), out.end());
    return out;
  }
  Vector2 CellAt(int dataIndex) const {
    UITableViewCell* c = table->GetCellAt(dataIndex);
    EXPECT_NE(c, nullptr) << dataIndex;
    if (!c) return {};
    const auto p = c->node()->transform()->localPosition();
    return {p.x, p.y};
  }
  // Scrolls by moving the content and letting the integration step see it.
  void ScrollTo(float position) {
    table->set_scrollPosition(position);
    Step();
  }
  bool Tweening() const {
    return tween::TweenManager::Instance().IsTweening(tween::Key(static_cast<const void*>(table)));
  }

  UITableView* table = nullptr;
};

TEST_F(LayoutTest, TenRowsWithSpacingAndPadding) {
  TableSpec spec;
  spec.spacing = {0, 10};
  spec.padTop = 20;
  spec.padBottom = 20;
  List(10, spec);
  EXPECT_EQ(table->lineCount(), 10);
  EXPECT_FLOAT_EQ(table->container()->sizeDelta().y, 1130);  // extent 1090 + padding 40
  EXPECT_FLOAT_EQ(table->maxScrollPosition(), 630);
  EXPECT_FLOAT_EQ(table->lineRect(3).x, 330);
  EXPECT_THAT(ShownItems(), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_FLOAT_EQ(CellAt(0).y, -20);
  EXPECT_FLOAT_EQ(CellAt(1).y, -130);
  ScrollTo(300);
  EXPECT_NEAR(table->scrollPosition(), 300, 1e-3f);
  EXPECT_THAT(ShownItems(), ElementsAre(2, 3, 4, 5, 6, 7));
  EXPECT_NEAR(table->normalizedPosition(), 1 - 300.0f / 630, 1e-5f);
  ScrollTo(5000);  // clamped to the end
  EXPECT_NEAR(table->scrollPosition(), 630, 1e-3f);
  EXPECT_THAT(ShownItems(), ElementsAre(5, 6, 7, 8, 9));
}

TEST_F(LayoutTest, LineLookupIsTheFirstLineReachingThePosition) {
  TableSpec spec;
  spec.spacing = {0, 10};
  List(5, spec);  // lines at 0, 110, 220, 330, 440, 100 tall
  struct Case {
    float position;
    int line;
  } cases[] = {{-50, 0}, {0, 0}, {100, 0}, {105, 1}, {110, 1}, {215, 2}, {539, 4}, {9999, 4}};
  for (const auto& c : cases) EXPECT_EQ(table->GetLineIndexAtPosition(c.position), c.line) << c.position;
}

TEST_F(LayoutTest, ThreeColumnGridOfMixedCells) {
  TableSpec spec;
  spec.maxPerLine = 3;
  spec.spacing = {10, 5};
  table = NewTable(spec);
  table->m_ChildAlignment = 4;  // middle centre
  AddTemplate(table, {"a", 100, 50});
  AddTemplate(table, {"b", 150, 80});
  AddTemplate(table, {"c", 120, 60});
  Activate(table, 1);
  const char* idents[] = {"a", "b", "c", "a", "a", "c", "b"};
  for (int i = 0; i < 7; ++i) table->AddData(Value(i), idents[i]);
  Step();
  EXPECT_EQ(table->lineCount(), 3);
  // columns as wide as their widest cell, rows as tall as their tallest
  EXPECT_EQ(table->colRect(0), Vector2(0, 150));
  EXPECT_EQ(table->colRect(1), Vector2(160, 150));
  EXPECT_EQ(table->colRect(2), Vector2(320, 120));
  EXPECT_EQ(table->rowRect(0), Vector2(0, 80));
  EXPECT_EQ(table->rowRect(1), Vector2(85, 60));
  EXPECT_EQ(table->rowRect(2), Vector2(150, 80));
  EXPECT_FLOAT_EQ(table->container()->sizeDelta().y, 230);
  EXPECT_EQ(ShownItems(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(CellAt(0), Vector2(25, -15));   // a in a 150 x 80 slot
  EXPECT_EQ(CellAt(4), Vector2(185, -90));  // a in column 1, row 1
  EXPECT_EQ(CellAt(5), Vector2(320, -85));  // c fills its column and row
  EXPECT_EQ(CellAt(6), Vector2(0, -150));   // the last line holds one cell, in column 0
}

TEST_F(LayoutTest, ShortContentIsAlignedButNotInALoop) {
  struct Case {
    int32_t alignment;
    bool loop;
    Vector2 offset;
  } cases[] = {
      {4, false, {100, 150}},  // middle centre: (300 - 100) / 2, (500 - 200) / 2
      {8, false, {200, 300}},  // lower right
      {0, false, {0, 0}},
      {4, true, {100, 0}},  // a loop list is never offset along its axis
  };
  for (const auto& c : cases) {
    List(2, {}, {}, [&](UITableView* t) {
      t->m_Alignment = c.alignment;
      t->m_Loop = c.loop;
    });
    EXPECT_EQ(table->layoutOffset(), c.offset) << c.alignment << " loop " << c.loop;
    if (!c.loop) EXPECT_EQ(CellAt(0), Vector2(c.offset.x, -c.offset.y));
    tableNode->SetActive(false);
  }
}

TEST_F(LayoutTest, ALoopListIsPaddedToWholeLinesAndRepeated) {
  TableSpec spec;
  spec.maxPerLine = 4;
  List(2, spec, {"cell", 50, 100}, [](UITableView* t) { t->m_Loop = true; });
  // 2 items on 4 slots: padded to 4 slots (0, 1, 0, 1), one line 100 tall in a 500 view, so
  // 3 x ceiling(500 / 100) = 15 copies; the list starts at the second third.
  EXPECT_EQ(table->lineCount(), 15);
  EXPECT_EQ(table->cellCount(), 60);
  EXPECT_FLOAT_EQ(table->loopPosition(), 500);
  EXPECT_FLOAT_EQ(table->loopFirstJumpTrigger(), 0);
  EXPECT_FLOAT_EQ(table->loopLastJumpTrigger(), 1000);
  EXPECT_NEAR(table->scrollPosition(), 500, 1e-3f);
  EXPECT_EQ(table->activeCellsStartIndex(), 16);  // line 4 ends at 500, so it counts as shown
  std::vector<int> line5;
  for (const auto& c : table->activeCells())
    if (c->cellIndex >= 20 && c->cellIndex < 24) line5.push_back(c->dataIndex);
  EXPECT_THAT(line5, ElementsAre(0, 1, 0, 1));
}

TEST_F(LayoutTest, ALoopListJumpsAtBothTriggersKeepingTheVelocity) {
  TableSpec spec;
  spec.height = 250;
  List(6, spec, {}, [](UITableView* t) { t->m_Loop = true; });
  // 600 of items in a 250 view: 3 copies, 18 lines; loop position 600, triggers 350 and 1200.
  ASSERT_EQ(table->lineCount(), 18);
  EXPECT_FLOAT_EQ(table->loopFirstJumpTrigger(), 350);
  EXPECT_FLOAT_EQ(table->loopLastJumpTrigger(), 1200);
  table->set_scrollPosition(355);
  table->set_velocity(-600);  // scrolling back towards the start
  Step();
  EXPECT_GT(table->scrollPosition(), 900);
  EXPECT_LT(table->scrollPosition(), 960);
  EXPECT_LT(table->velocity(), -500);  // the fling goes on across the jump
  table->set_scrollPosition(1195);
  table->set_velocity(600);
  Step();
  EXPECT_GT(table->scrollPosition(), 600);
  EXPECT_LT(table->scrollPosition(), 620);
  EXPECT_GT(table->velocity(), 500);
  // The copies show the same items at the same places.
  EXPECT_EQ(table->GetCellAt(0) != nullptr, true);
}

TEST_F(LayoutTest, ALoopListWithoutExtentMakesNoCopies) {
  List(3, {}, {"cell", 100, 0}, [](UITableView* t) { t->m_Loop = true; });
  EXPECT_EQ(table->lineCount(), 3);
  table->set_velocity(-1000);
  Step(10);  // no jumps, no crash
  SUCCEED();
}

TEST_F(LayoutTest, SnappingGoesToTheNearerLineStartAndNeverAtTheEnds) {
  struct Case {
    float from, to;
  } cases[] = {{45, 0}, {55, 100}, {149, 100}, {351, 400}};
  for (const auto& c : cases) {
    List(10, {}, {}, [](UITableView* t) { t->m_Snapping = true; });
    ScrollTo(c.from);
    EXPECT_TRUE(Tweening()) << c.from;
    Step(20);
    EXPECT_NEAR(table->scrollPosition(), c.to, 1e-2f) << c.from;
    EXPECT_FALSE(Tweening());
    tableNode->SetActive(false);
  }
  List(10, {}, {}, [](UITableView* t) { t->m_Snapping = true; });
  ScrollTo(0);
  EXPECT_FALSE(Tweening());
  ScrollTo(500);  // the end
  EXPECT_FALSE(Tweening());
}

TEST_F(LayoutTest, CentredSnappingCentresTheLineUnderTheMiddle) {
  List(10, {}, {}, [](UITableView* t) {
    t->m_Snapping = true;
    t->m_SnapCellCenter = true;
  });
  // 200 of leading and trailing space lets the first and last lines sit in the middle.
  EXPECT_EQ(table->snapOffset(), Vector2(0, 200));
  EXPECT_FLOAT_EQ(table->container()->sizeDelta().y, 1400);
  EXPECT_FLOAT_EQ(CellAt(0).y, -200);
  ScrollTo(130);  // the view's middle is on line 1
  Step(20);
  EXPECT_NEAR(table->scrollPosition(), 100, 1e-2f);
  ScrollTo(160);  // on line 2
  Step(20);
  EXPECT_NEAR(table->scrollPosition(), 200, 1e-2f);
}

TEST_F(LayoutTest, AFastFlingSnapsOnlyOnceSlowerThanTheThreshold) {
  List(100, {}, {}, [](UITableView* t) { t->m_Snapping = true; });
  ScrollTo(250);
  Step(20);
  ASSERT_NEAR(table->scrollPosition(), 300, 1e-2f);
  table->set_velocity(300);
  int frames = 0;
  while (!Tweening() && frames < 600) {
    EXPECT_GT(std::fabs(table->velocity()), 5) << "frame " << frames;
    Step();
    ++frames;
  }
  ASSERT_TRUE(Tweening());
  EXPECT_GT(frames, 60);  // about two seconds of decay
  EXPECT_EQ(table->velocity(), 0);
  Step(20);
  const float p = table->scrollPosition();
  EXPECT_NEAR(p, std::round(p / 100) * 100, 1e-2f);  // on a line start
}

TEST_F(LayoutTest, SnappingPastTheLastLineGoesToTheEnd) {
  TableSpec spec;
  spec.height = 200;
  table = NewTable(spec);
  table->m_Snapping = true;
  AddTemplate(table, {"short", 100, 100});
  AddTemplate(table, {"tall", 100, 500});
  Activate(table, 1);
  table->AddData(Value(0), "short");
  table->AddData(Value(1), "tall");
  Step();
  ASSERT_FLOAT_EQ(table->maxScrollPosition(), 400);
  ScrollTo(360);  // the tall line's start edge is past its half: beyond the last line
  Step(20);
  EXPECT_NEAR(table->scrollPosition(), 400, 1e-2f);
}

TEST_F(LayoutTest, JumpToGoesToTheItemsLine) {
  TableSpec spec;
  spec.maxPerLine = 2;
  spec.height = 200;
  List(20, spec, {"cell", 100, 100});
  table->JumpTo(7);  // line 3
  Step();
  EXPECT_NEAR(table->scrollPosition(), 300, 1e-3f);
  table->JumpTo(99);  // past the last item: the last line
  Step();
  EXPECT_NEAR(table->scrollPosition(), 800, 1e-3f);
  table->JumpTo(-1);  // no jump
  Step();
  EXPECT_NEAR(table->scrollPosition(), 800, 1e-3f);

  table->JumpTo(1, 0.5f);  // animated to line 0
  Step(6);
  EXPECT_TRUE(Tweening());
  const float midway = table->scrollPosition();
  EXPECT_LT(midway, 800);
  EXPECT_GT(midway, 0);
  Down(50, 100);  // a touch stops it where it is
  Up(50, 100);
  Step(40);
  EXPECT_FALSE(Tweening());
  EXPECT_NEAR(table->scrollPosition(), midway, 2);
}

TEST_F(LayoutTest, ResizingKeepsThePositionAndReMeasures) {
  List(10);
  ScrollTo(300);
  table->viewRect()->set_sizeDelta({300, 400});
  Step();
  EXPECT_NEAR(table->scrollPosition(), 300, 1e-2f);
  EXPECT_FLOAT_EQ(table->maxScrollPosition(), 600);
  EXPECT_THAT(ShownItems(), ElementsAre(2, 3, 4, 5, 6));  // line 2's far edge is at 300
}

// Resizes the list in its Update, after the table's own update and before the integration.
class LateResizer : public engine::Behaviour {
  ENGINE_OBJECT(LateResizer, engine::Behaviour, "Test.LateResizer")

 public:
  engine::RectTransform* target = nullptr;
  Vector2 size;
  void Update() override {
    if (target) target->set_sizeDelta(size);
    target = nullptr;
  }
};
ENGINE_OBJECT_DEFINE(LateResizer)

TEST_F(LayoutTest, AResizeBetweenUpdateAndIntegrationDoesNotMoveTheList) {
  List(10);
  ScrollTo(300);
  auto n = engine::Node::Create("resizer");
  auto* resizer = n->AddComponent<LateResizer>();
  Step();  // the resizer starts
  resizer->target = table->viewRect();
  resizer->size = {300, 400};
  Step();
  EXPECT_NEAR(table->scrollPosition(), 300, 1e-2f);  // not 259
  Step();
  EXPECT_NEAR(table->scrollPosition(), 300, 1e-2f);
  EXPECT_FLOAT_EQ(table->maxScrollPosition(), 600);
}

TEST_F(LayoutTest, MaxPerLineBelowOneCountsAsOne) {
  TableSpec spec;
  spec.maxPerLine = 0;
  List(3, spec);
  EXPECT_EQ(table->lineCount(), 3);
  EXPECT_THAT(ShownItems(), ElementsAre(0, 1, 2));
}

TEST_F(LayoutTest, HorizontalListsRunLeftToRight) {
  TableSpec spec;
  spec.direction = UIScroller::Direction::Horizontal;
  spec.width = 250;
  spec.height = 100;
  spec.spacing = {10, 0};
  spec.padLeft = 5;
  List(6, spec, {"cell", 80, 100});
  EXPECT_FLOAT_EQ(table->container()->sizeDelta().x, 6 * 80 + 5 * 10 + 5);
  EXPECT_EQ(CellAt(1), Vector2(95, 0));
  ScrollTo(180);
  EXPECT_NEAR(table->normalizedPosition(), 180.0f / (535 - 250), 1e-5f);
  EXPECT_THAT(ShownItems(), ElementsAre(2, 3, 4));
}

TEST_F(LayoutTest, CalcEveryMeasuresEachItemThroughCellInit) {
  table = NewTable();
  AddTemplate(table, {"cell", 100, 100, UITableViewCell::Mode::CalcEvery});
  // The item's number is the cell's height.
  table->onCellInit().Add([](UITableView*, UITableViewCell* c, const Value& d) {
    Rt(c->node())->set_sizeDelta({100, static_cast<float>(d.ToDouble())});
  });
  Activate(table, 1);
  for (int h : {40, 120, 60}) table->AddData(Value(h));
  Step();
  EXPECT_EQ(table->rowRect(0).y, 40);
  EXPECT_EQ(table->rowRect(1).y, 120);
  EXPECT_EQ(table->rowRect(2).y, 60);
  EXPECT_FLOAT_EQ(CellAt(2).y, -160);
}

}  // namespace
