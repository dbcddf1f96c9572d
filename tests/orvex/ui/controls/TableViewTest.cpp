// The table view's items, states, selection, touches and long presses. Most cases use a vertical
// table 300 x 500 with a cell template of 100 x 100 and four state nodes: five cells are shown.
#include <gmock/gmock.h>
#include <string>

#include "ControlsWorld.h"
#include "engine/base/Exception.h"
#include "engine/core/Log.h"

using namespace controls_test;
using Orvex::UITableView;
using Orvex::UITableViewCell;
using Orvex::Value;
using ::testing::ElementsAre;
using State = UITableViewCell::State;

namespace {

// These names become part of the log entries, such as "state item1 Selected", so changing one
// breaks the expected lists in the tests.
const char* StateName(State s) {
  switch (s) {
    case State::Normal:
      return "Normal";
    case State::Dimmed:
      return "Dimmed";
    case State::Selected:
      return "Selected";
    case State::Disabled:
      return "Disabled";
  }
  return "?";
}

// Table events are written as text to one shared log, so a test can check their order across
// different kinds of event as well as their number.
class TableViewTest : public World {
 protected:
  // Builds a fresh table with items named item0, item1 and so on. The limits and the template are
  // set before activation, and the listeners are added after the data but before the first steps.
  // A test may call it again, and then deactivates the previous table first.
  UITableView* MakeList(int items, int32_t maxSelection = 1, bool cancelable = false) {
    table = NewTable();
    table->m_MaxSelection = maxSelection;
    table->m_Cancelable = cancelable;
    CellSpec cell;
    cell.withStates = true;
    AddTemplate(table, cell);
    Activate(table, 1);
    for (int i = 0; i < items; ++i) table->AddData(Value(std::string("item") + std::to_string(i)));
    Listen();
    Step(2);  // the relayout, then the new cells start
    return table;
  }
  void Listen() {
    table->onSelected().Add([this](UITableView*, const Value& d) { log.push_back("selected " + d.ToString()); });
    table->onDeselected().Add([this](UITableView*, const Value& d) { log.push_back("deselected " + d.ToString()); });
    table->onSelectionChanged().Add([this](UITableView*) { log.push_back("changed"); });
    // The state is read from the cell inside the callback, so the log also shows that the cell has
    // already changed when the event is raised.
    table->onCellStateChanged().Add([this](UITableView*, UITableViewCell* c, const Value& d) {
      log.push_back("state " + d.ToString() + " " + StateName(c->state()));
    });
    table->onCellClick().Add([this](UITableView*, UITableViewCell*, engine::Node*, const Value& d) {
      log.push_back("click " + d.ToString());
    });
  }
  // Calls the table's click handler directly, without pointer events. The item needs a shown cell;
  // the assertion leaves this helper but does not end the calling test.
  void Click(int dataIndex) {
    UITableViewCell* c = table->GetCellAt(dataIndex);
    ASSERT_NE(c, nullptr) << dataIndex;
    table->HandleClick(c, c->node());
  }
  // Hands over the log and leaves it empty, so each expectation covers just the events since the
  // previous call.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  // The screen point inside the shown cell of an item (cells are 100 x 100 from the top-left).
  engine::Vector2 CellPoint(int dataIndex) const {
    // The item must have a shown cell, since the pointer is used without a check.
    UITableViewCell* c = table->GetCellAt(dataIndex);
    std::array<engine::Vector3, 4> corners;
    Rt(c->node())->GetWorldCorners(corners);
    return {corners[0].x + 50, corners[0].y + 50};
  }

  // Refers to the table made last; a second MakeList in the same test replaces it.
  UITableView* table = nullptr;
  std::vector<std::string> log;
};

TEST_F(TableViewTest, SelectionTable) {
  struct Tap {
    int index;
    std::vector<std::string> events;
  };
  // The clicks of a case run on one table, so each builds on the selection left by the ones
  // before. With a limit of 3, clicks on 0, 1 and 2 fill it and dim items 3 and 4; deselecting
  // item 1 makes room and returns both to Normal. A second click deselects in the cases with a
  // limit of 0 or 3 although cancelable is false; with a limit of 1 it needs cancelable.
  struct Case {
    const char* name;
    int32_t maxSelection;
    bool cancelable;
    std::vector<Tap> clicks;
  } cases[] = {
      {"single",
       1,
       false,
       {{1, {"click item1", "state item1 Selected", "selected item1", "changed"}},
        {1, {"click item1"}},  // the selected item again: nothing
        {2,
         {"click item2", "state item1 Normal", "deselected item1", "state item2 Selected", "selected item2",
          "changed"}}}},
      {"cancelable",
       1,
       true,
       {{1, {"click item1", "state item1 Selected", "selected item1", "changed"}},
        {1, {"click item1", "state item1 Normal", "deselected item1", "changed"}}}},
      {"unlimited",
       0,
       false,
       {{0, {"click item0", "state item0 Selected", "selected item0", "changed"}},
        {3, {"click item3", "state item3 Selected", "selected item3", "changed"}},
        {0, {"click item0", "state item0 Normal", "deselected item0", "changed"}}}},
      {"limit 3",
       3,
       false,
       {{0, {"click item0", "state item0 Selected", "selected item0", "changed"}},
        {1, {"click item1", "state item1 Selected", "selected item1", "changed"}},
        {2,
         {"click item2", "state item2 Selected", "selected item2", "state item3 Dimmed", "state item4 Dimmed",
          "changed"}},
        {3, {"click item3"}},  // the limit is reached
        {1,
         {"click item1", "state item1 Normal", "deselected item1", "state item3 Normal", "state item4 Normal",
          "changed"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeList(5, c.maxSelection, c.cancelable);
    // Drops whatever was logged while the list was being built.
    Take();
    for (const auto& click : c.clicks) {
      Click(click.index);
      // The whole list is compared, so an extra event or a different order fails as well as a
      // missing one.
      EXPECT_EQ(Take(), click.events) << "click on " << click.index;
    }
    // Puts the table out of action before the next case builds its own.
    tableNode->SetActive(false);
  }
}

TEST_F(TableViewTest, TheLimitDimsTheOtherShownCellsAndIsDimmedSaysSo) {
  MakeList(5, 3);
  // Three clicks reach the limit of 3 and leave items 1 and 3 as the ones to be dimmed.
  for (int i : {0, 2, 4}) Click(i);
  EXPECT_TRUE(table->IsDimmed(1));
  EXPECT_TRUE(table->IsDimmed(3));
  EXPECT_FALSE(table->IsDimmed(0));
  EXPECT_EQ(table->GetCellAt(1)->state(), State::Dimmed);
  // The state is shown by switching nodes: the dimmed node is on while the normal one is off.
  EXPECT_TRUE(table->GetCellAt(1)->m_DimmedState->activeSelf());
  EXPECT_FALSE(table->GetCellAt(1)->m_NormalState->activeSelf());
  EXPECT_EQ(table->selectedCount(), 3);
  EXPECT_EQ(table->selectedIndices(), (std::vector<int32_t>{0, 2, 4}));
  // Single selection never dims.
  tableNode->SetActive(false);
  MakeList(5, 1);
  Click(0);
  // One selected item already meets a limit of 1, but a click on another item replaces the
  // selection, so the others stay available.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(table->IsDimmed(i));
}

TEST_F(TableViewTest, ForcedDeselectAndEventsWithoutFireEvent) {
  MakeList(5, 1, false);
  // The last argument turns off the selected and changed events, but not the state event.
  table->SetSelectAt(1, true, false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"state item1 Selected"}));  // state events always
  table->SetSelectAt(1, false);                                           // forced, even in single non-cancelable mode
  EXPECT_EQ(Take(), (std::vector<std::string>{"state item1 Normal", "deselected item1", "changed"}));
  table->SetSelectAt(1, false);  // not selected: nothing
  table->SetSelectAt(99, true);  // out of range: nothing
  EXPECT_TRUE(Take().empty());
  // Selects by value: the table finds the item equal to "item3", which is at index 3.
  table->SetSelect(Value("item3"), true);
  EXPECT_EQ(table->selectedIndex(), 3);
  EXPECT_EQ(table->selectedItem().ToString(), "item3");
}

TEST_F(TableViewTest, DisabledItems) {
  // The limit of 0 means unlimited, so a refused selection below can only come from the item being
  // disabled.
  MakeList(5, 0);
  table->SetDisableAt(2, true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"state item2 Disabled"}));
  Click(2);  // reported, never selected
  EXPECT_EQ(Take(), (std::vector<std::string>{"click item2"}));
  table->SetSelectAt(2, true);
  EXPECT_FALSE(table->IsSelected(2));
  // Here the last argument silences the state event too, unlike in SetSelectAt, where that event
  // is still raised.
  table->SetDisableAt(2, false, false);
  EXPECT_EQ(Take(), (std::vector<std::string>{}));  // no event asked for, none for the state
  EXPECT_FALSE(table->IsDisabled(2));
  EXPECT_EQ(table->GetCellAt(2)->state(), State::Normal);
  Click(1);
  Take();
  // Disabling a selected item has no effect and raises no event; the selection wins.
  table->SetDisableAt(1, true);   // selected: stays selected
  table->SetDisableAt(3, false);  // already normal
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(table->IsSelected(1));
}

TEST_F(TableViewTest, DataOperationsShiftSelectionsAndShownCells) {
  MakeList(5, 0);
  Click(1);
  Click(3);
  table->AddDataAt(5, Value("end"));  // at the count: appended, nothing shifts
  EXPECT_EQ(table->selectedIndices(), (std::vector<int32_t>{1, 3}));
  table->AddDataAt(7, Value("past"));  // count + 1: ignored
  EXPECT_EQ(table->dataCount(), 6);
  // Inserting at the front moves every item up by one, so the selected indices 1 and 3 become 2
  // and 4.
  table->AddDataAt(0, Value("first"));
  EXPECT_EQ(table->selectedIndices(), (std::vector<int32_t>{2, 4}));
  // Checked before any step, so the shown cells must take their new indices at once and not wait
  // for the relayout.
  EXPECT_EQ(table->GetCellAt(2)->state(), State::Selected);  // the shown cell of item1 moved along
  EXPECT_EQ(table->GetDataAt(2).ToString(), "item1");
  Take();
  // Index 2 holds the selected item1. Its selection disappears with it, and the other selected
  // index moves from 4 to 3. Unlike a deselecting click, this raises neither a deselected nor a
  // changed event.
  table->RemoveDataAt(2);  // a selected item goes silently
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(table->selectedIndices(), (std::vector<int32_t>{3}));
  EXPECT_EQ(table->GetDataIndex(Value("item3")), 3);
  Step();  // the relayout shows the new order
  EXPECT_EQ(table->GetCellAt(0)->dataIndex, 0);
  EXPECT_EQ(table->GetDataAt(0).ToString(), "first");
  EXPECT_EQ(table->GetCellAt(3)->state(), State::Selected);
  table->SetData(Value("first"), Value("changed"));
  // No item equals this value, so the count stays at 6: five at the start, two added, one removed.
  table->RemoveData(Value("nothing like it"));
  EXPECT_EQ(table->GetDataAt(0).ToString(), "changed");
  EXPECT_EQ(table->dataCount(), 6);
  table->Clear(false);
  EXPECT_EQ(table->dataCount(), 0);
  EXPECT_EQ(table->selectedCount(), 0);
  // No step has run since Clear, so the cells must be gone immediately.
  EXPECT_TRUE(table->activeCells().empty());
  EXPECT_EQ(table->scrollPosition(), 0);
}

TEST_F(TableViewTest, DataEqualityIsRawEquality) {
  // Numbers compare by value across integer and floating types, while strings and booleans are not
  // converted: "5" differs from 5, and true from 1. Two new lists differ although both are empty.
  struct Case {
    Value a, b;
    bool equal;
  } cases[] = {
      {Value(5), Value(5.0), true},
      {Value(int64_t(5)), Value(5.0f), true},
      {Value(5), Value(6), false},
      {Value("a"), Value("a"), true},
      {Value("5"), Value(5), false},
      {Value(true), Value(true), true},
      {Value(), Value(), true},
      {Value(true), Value(1), false},
      {Value::NewList(), Value::NewList(), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UITableView::DataEquals(c.a, c.b), c.equal) << c.a.ToString() << " " << c.b.ToString();
  Value list = Value::NewList();
  // Lists compare by identity, so a list equals itself, in contrast to the two separate lists in
  // the table above.
  EXPECT_TRUE(UITableView::DataEquals(list, list));
  auto object = std::make_shared<int>(3);
  EXPECT_TRUE(UITableView::DataEquals(Value::Object(object), Value::Object(object)));
  // Both objects hold 3 but are separate instances, so they are not equal.
  EXPECT_FALSE(UITableView::DataEquals(Value::Object(object), Value::Object(std::make_shared<int>(3))));
}

TEST_F(TableViewTest, RefreshRaisesCellInitForEveryShownCell) {
  MakeList(8);
  std::vector<int> seen;
  // Added after the cells were first set up, so what it records comes from the Refresh calls
  // alone.
  table->onCellInit().Add([&](UITableView*, UITableViewCell* c, const Value&) { seen.push_back(c->dataIndex); });
  table->Refresh();
  // Eight items exist, but just the five with shown cells are reported, in index order.
  EXPECT_THAT(seen, ElementsAre(0, 1, 2, 3, 4));
  seen.clear();
  table->AddData(Value("more"));
  table->Refresh();  // dirty: waits for the relayout
  EXPECT_TRUE(seen.empty());
}

TEST_F(TableViewTest, ClicksThroughTheEventSystemSelect) {
  MakeList(5);
  const auto p = CellPoint(2);
  Down(p.x, p.y);
  Up(p.x, p.y);
  EXPECT_THAT(Take(), ElementsAre("click item2", "state item2 Selected", "selected item2", "changed"));
  // A drag is not a click.
  const auto q = CellPoint(3);
  Down(q.x, q.y);
  // Moving 30 from the middle of a 100 high cell stays within its bounds, so it is the drag that
  // cancels the click and not the pointer leaving the cell.
  Move(q.x, q.y + 30);
  Up(q.x, q.y + 30);
  EXPECT_TRUE(Take().empty());
}

// Starts with five items and records the game time of each long press and delay press, so the
// tests can check timing as well as count.
class LongPressTest : public TableViewTest {
 protected:
  void SetUp() override {
    TableViewTest::SetUp();
    MakeList(5);
    table->onCellLongPress().Add([this](UITableView*, UITableViewCell*, engine::Node*, const Value& d) {
      presses.push_back(engine::Time::time());
      data.push_back(d.ToString());
    });
    table->onCellDelayPress().Add([this](UITableView*, UITableViewCell*, engine::Node*, const Value&) {
      delayed.push_back(engine::Time::time());
    });
    start = engine::Time::time();
  }
  // Game time since the press, per long press.
  std::vector<float> Since() const {
    std::vector<float> out;
    for (float t : presses) out.push_back(t - start);
    return out;
  }
  // Remembers the point so that Release can lift the pointer at the same place. No frame passes
  // between Down and reading the time, so start is the moment of the press.
  void Press(int index) {
    const auto p = CellPoint(index);
    at = p;
    Down(p.x, p.y);
    start = engine::Time::time();
  }
  void Release() { Up(at.x, at.y); }

  std::vector<float> presses, delayed;
  std::vector<std::string> data;
  float start = 0;
  engine::Vector2 at;
};

TEST_F(LongPressTest, FiresAtTheDelayThenEveryInterval) {
  Press(1);
  Step(60);  // one second
  // Due times land on the next frame at most.
  const float frame = kDt + 1e-3f;
  // After a delay of 0.5 s the event repeats every 0.2 s: at 0.5, 0.7 and 0.9. The fourth would be
  // due at 1.1, after the one second stepped here.
  ASSERT_EQ(presses.size(), 3u);
  EXPECT_NEAR(Since()[0], 0.5f, frame);
  EXPECT_NEAR(Since()[1], 0.7f, frame);
  EXPECT_NEAR(Since()[2], 0.9f, frame);
  // The delay press is raised once, when the delay ends, and does not repeat with the long press.
  ASSERT_EQ(delayed.size(), 1u);
  EXPECT_NEAR(delayed[0] - start, 0.5f, 0.02f);
  Release();
  // Another second passes with the pointer up; a timer still running would add more presses.
  Step(60);
  EXPECT_EQ(presses.size(), 3u);
  EXPECT_THAT(data, ElementsAre("item1", "item1", "item1"));
}

TEST_F(LongPressTest, StoppedByTheNextPressARelayoutAndDisabling) {
  Press(1);
  // Twenty frames are about 0.33 s, short of the 0.5 s delay.
  Step(20);
  Release();
  Press(2);  // the next press starts over
  // Both presses together last 40 frames, about 0.67 s. Had the first count carried on, a long
  // press would have been raised by now.
  Step(20);
  EXPECT_TRUE(presses.empty());
  // The second press is now 32 frames old, about 0.53 s: past the delay but before the first
  // repeat at 0.7 s.
  Step(12);
  EXPECT_EQ(presses.size(), 1u);
  EXPECT_EQ(data.back(), "item2");
  // The pointer is still down, so without the relayout the next 60 frames would bring repeats.
  table->AddData(Value("x"));
  Step(60);  // the relayout stops it
  EXPECT_EQ(presses.size(), 1u);
  Release();
  Press(0);
  // Ten frames are about 0.17 s, so the table is disabled while the first long press is still
  // pending.
  Step(10);
  table->enabled();
  table->set_enabled(false);
  Step(60);
  EXPECT_EQ(presses.size(), 1u);
  // A handle of 0 means that no long press is running.
  EXPECT_EQ(table->longPressHandle(), 0);
}

TEST_F(LongPressTest, RunsOnThroughADragAndFreezesAtTimeScaleZero) {
  Press(1);
  Move(at.x, at.y + 40);  // past the drag threshold: a drag begins, no pointer-up
  // 36 frames are 0.6 s, between the first event at 0.5 s and the repeat at 0.7 s.
  Step(36);
  EXPECT_EQ(presses.size(), 1u);
  engine::Time::set_timeScale(0);
  // The interval is counted in game time, so 120 frames at scale zero bring the repeat no closer.
  Step(120);
  EXPECT_EQ(presses.size(), 1u);
  engine::Time::set_timeScale(1);
  // Twelve more frames bring the game time to 0.8 s, which passes the repeat at 0.7 s but not the
  // one at 0.9 s.
  Step(12);
  EXPECT_EQ(presses.size(), 2u);
  // Release would lift the pointer at the original press point, so the moved position is given
  // directly.
  Up(at.x, at.y + 40);
  Step(60);
  EXPECT_EQ(presses.size(), 2u);
}

TEST_F(TableViewTest, WithoutATemplateDefaultIdentifiersAreRefused) {
  table = NewTable();
  Activate(table);
  // None of these calls names an identifier, so each has to take the default from a template. The
  // calls that set data fail the same way on an empty table, which shows that the template is
  // checked before the item is looked for.
  for (auto op : std::vector<std::function<void()>>{
           [&] { table->AddData(Value(1)); }, [&] { table->AddDataAt(0, Value(1)); },
           [&] { table->SetData(Value(1), Value(2)); }, [&] { table->SetDataAt(0, Value(2)); }}) {
    try {
      op();
      ADD_FAILURE() << "no error";
    } catch (const engine::InvalidOperationException& e) {
      EXPECT_NE(std::string(e.what()).find("no cell template"), std::string::npos) << e.what();
    }
  }
  // A refused call leaves nothing behind: no item was added and no relayout was requested.
  EXPECT_EQ(table->dataCount(), 0);
  EXPECT_FALSE(table->dataDirty());
  table->AddData(Value(1), "named");  // an explicit identifier needs no template; it gets no cell
  engine::LogCapture capture;
  Step();
  EXPECT_EQ(table->dataCount(), 1);
  EXPECT_TRUE(table->activeCells().empty());
}

TEST_F(TableViewTest, ATriggerWithoutTableOrCellIgnoresItsEvents) {
  auto n = UiNode("loose", canvasNode.get());
  Place(Rt(n.get()), 600, 0, 100, 100);
  n->AddComponent<engine::Image>();
  auto* trigger = n->AddComponent<Orvex::UITableViewCellTrigger>();
  Step();
  // At this point the trigger has neither a table nor a cell, and the tap must simply do nothing.
  Down(650, 50);
  Up(650, 50);
  MakeList(3);
  trigger->set_tableView(table);  // a table but no cell
  Down(650, 50);
  Up(650, 50);
  // MakeList has attached the listeners, so a click passed on by the trigger would appear in the
  // log.
  EXPECT_TRUE(Take().empty());
  // A cell whose table was destroyed.
  UITableViewCell* cell = table->GetCellAt(0);
  // The shared pointer keeps the cell's node alive, and moving the node to the canvas keeps it
  // from being destroyed along with the table.
  auto keep = cell->node()->weak_from_this().lock();
  cell->node()->SetParent(canvasNode.get(), true);
  engine::Object::DestroyImmediate(tableNode.get());
  engine::PointerEventData e(events);
  // The handlers are called directly because the cell's table no longer exists. Returning from
  // both without a crash is the whole check.
  cell->OnPointerClick(e);
  cell->OnPointerDown(e);
  SUCCEED();
}

TEST_F(TableViewTest, CellsGetTriggersOnTheirControlsInactiveOnesIncluded) {
  table = NewTable();
  CellSpec spec;
  spec.withButton = true;
  // The button is switched off in the template before any cell is made, so the cells are copied
  // with an inactive button.
  AddTemplate(table, spec)->node()->FindChild("Button")->SetActive(false);
  Activate(table, 1);
  table->AddData(Value("a"));
  Step(2);  // relayout, then the cell starts
  UITableViewCell* cell = table->GetCellAt(0);
  ASSERT_NE(cell, nullptr);
  auto* trigger = cell->node()->FindChild("Button")->GetComponent<Orvex::UITableViewCellTrigger>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->tableView(), table);
  // The trigger must refer to the cell that holds it, since clicks on the control are reported for
  // that cell.
  EXPECT_EQ(trigger->tableViewCell(), cell);
}

}  // namespace
