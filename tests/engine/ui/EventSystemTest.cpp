/*
 * Checks how pointer, wheel, navigation and scripted input finds its target node and which
 * handlers it then calls, in which order. Small handler components append "node.event" strings to
 * one shared log, which the fixture empties before a test and Take reads and empties between
 * steps. Input arrives by three routes: the fixture's Down, Move and Up, a PointerEvent passed
 * straight to the event system, or events queued ahead of Player::Step so that the frame loop
 * delivers them. The script parser is also tested by itself, down to the wording of its errors.
 */
#include <gmock/gmock.h>

#include "UiWorld.h"
#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Mask.h"

using namespace engine;
using engine_ui_test::Rt;
using engine_ui_test::UiNode;
using ::testing::ElementsAre;

namespace {

// One log for all handler components, so that the order of events across different nodes can be
// compared. Inside this namespace the function hides the engine's class of the same name, which
// therefore has to be written engine::Log below.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Records every pointer event kind it receives, prefixed with its node's name.
class Recorder : public UIBehaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler,
                 public IScrollHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
 public:
  // Replaces the node's name in the log when set, which tells apart two recorders on the same
  // node.
  std::string tag;
  void Note(const char* what) { Log().push_back((tag.empty() ? node()->name() : tag) + "." + what); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Note("potential"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  void OnDrop(PointerEventData&) override { Note("drop"); }
  void OnScroll(PointerEventData& e) override { Note(e.scrollDelta.y > 0 ? "scroll+" : "scroll-"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
};

// Takes clicks only (no press handler of its own).
class ClickOnly : public UIBehaviour, public IPointerClickHandler, public IPointerUpHandler {
 public:
  void OnPointerClick(PointerEventData&) override { Log().push_back(node()->name() + ".click"); }
  void OnPointerUp(PointerEventData&) override { Log().push_back(node()->name() + ".up"); }
};

// Takes drags only, like a scroll list.
class DragOnly : public UIBehaviour,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  void OnInitializePotentialDrag(PointerEventData&) override { Log().push_back(node()->name() + ".potential"); }
  void OnBeginDrag(PointerEventData&) override { Log().push_back(node()->name() + ".begin"); }
  void OnDrag(PointerEventData&) override { Log().push_back(node()->name() + ".drag"); }
  void OnEndDrag(PointerEventData&) override { Log().push_back(node()->name() + ".end"); }
};

class EventSystemTest : public engine_ui_test::World {
 protected:
  void SetUp() override {
    engine_ui_test::World::SetUp();
    Log().clear();
  }
  static std::vector<std::string> Take() {
    auto out = std::move(Log());
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly
    // before the next step logs into it.
    Log().clear();
    return out;
  }
  // Asks for the raycast alone and processes no pointer event. The front of the results is the
  // topmost hit, and null means nothing was hit. The raw pointer owns nothing; the tests use it
  // for comparison while the scene holds the node.
  Node* Hit(float x, float y) {
    PointerEventData data(events);
    data.position = {x, y};
    std::vector<RaycastResult> results;
    events->RaycastAll(data, results);
    return results.empty() ? nullptr : results.front().gameObject.get();
  }
};

// a covers 100 to 300 and b 150 to 350 on both axes, so (160, 160) lies in both and shows who is
// on top, while (110, 110) lies in a alone.
TEST_F(EventSystemTest, LaterSiblingsAndChildrenAreHitFirst) {
  auto* a = AddImage("a", nullptr, 100, 100, 200, 200);
  auto* b = AddImage("b", nullptr, 150, 150, 200, 200);
  EXPECT_EQ(Hit(160, 160), b->node());
  EXPECT_EQ(Hit(110, 110), a->node());
  a->node()->SetAsLastSibling();
  EXPECT_EQ(Hit(160, 160), a->node());
  // A child draws above its parent; a graphic without raycast target lets the hit through.
  auto* child = AddImage("child", a->node(), 0, 0, 50, 50);  // screen (100, 100)
  EXPECT_EQ(Hit(110, 110), child->node());
  child->set_raycastTarget(false);
  EXPECT_EQ(Hit(110, 110), a->node());
  // Inactive nodes and disabled raycasters take nothing.
  a->node()->SetActive(false);
  EXPECT_EQ(Hit(160, 160), b->node());
  raycaster->set_enabled(false);
  EXPECT_EQ(Hit(160, 160), nullptr);
  EXPECT_EQ(Hit(5, 5), nullptr);
}

// Disabling the inner raycaster removes the button from the hits although the outer canvas still
// has an active one: graphics under a nested canvas are not picked up by the outer raycaster, and
// the hit falls through to the image below.
TEST_F(EventSystemTest, NestedCanvasNeedsItsOwnRaycasterAndSortsByDepth) {
  auto* under = AddImage("under", nullptr, 0, 0, 400, 400);
  auto view = UiNode("view", canvasNode.get());
  Rt(view)->set_anchorMin({0, 0});
  Rt(view)->set_anchorMax({1, 1});
  Rt(view)->set_sizeDelta({0, 0});
  view->AddComponent<Canvas>();
  auto* viewRaycaster = view->AddComponent<GraphicRaycaster>();
  auto* button = AddImage("button", view.get(), 0, 0, 100, 100);
  EXPECT_EQ(Hit(50, 50), button->node());
  viewRaycaster->set_enabled(false);  // a view without focus
  EXPECT_EQ(Hit(50, 50), under->node());
}

TEST_F(EventSystemTest, MaskLimitsHitsToItsRect) {
  auto* panel = AddImage("panel", nullptr, 100, 100, 100, 100);
  panel->node()->AddComponent<RectMask2D>();
  auto* big = AddImage("big", panel->node(), -50, -50, 300, 300);  // screen (50, 50) to (350, 350)
  EXPECT_EQ(Hit(150, 150), big->node());
  EXPECT_EQ(Hit(250, 150), nullptr);  // inside big, outside the mask
}

// Both recorders on the node receive an event before the next kind is sent, in the order they were
// added. The release is 2 pixels off the press, too little for a drag, so the click still comes,
// and the exit follows it. Without a drag there is no drop.
TEST_F(EventSystemTest, PressReleaseClickAndEveryHandlerOnTheNode) {
  auto* img = AddImage("btn", nullptr, 100, 100, 100, 100);
  auto* first = img->node()->AddComponent<Recorder>();
  first->tag = "r1";
  auto* second = img->node()->AddComponent<Recorder>();
  second->tag = "r2";
  Down(150, 150);
  EXPECT_THAT(Take(), ElementsAre("r1.enter", "r2.enter", "r1.down", "r2.down", "r1.potential", "r2.potential"));
  Up(152, 151);
  EXPECT_THAT(Take(), ElementsAre("r1.up", "r2.up", "r1.click", "r2.click", "r1.exit", "r2.exit"));
}

// Each kind of event looks for its own handler, starting at the hit node and going up through its
// parents. One press can thus have two receivers: the cell gets the up and the click, while the
// list gets the drag events.
TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlingAncestor) {
  auto* list = AddImage("list", nullptr, 0, 0, 600, 600);
  list->node()->AddComponent<DragOnly>();
  auto* cell = AddImage("cell", list->node(), 100, 100, 100, 100);
  cell->node()->AddComponent<ClickOnly>();
  ASSERT_EQ(Hit(150, 150), cell->node());
  // The press target is the click handler (no down handler); potential-drag goes to the list.
  Down(150, 150);
  EXPECT_THAT(Take(), ElementsAre("list.potential"));
  Up(150, 150);
  EXPECT_THAT(Take(), ElementsAre("cell.up", "cell.click"));
}

// A drag starts when the distance reaches the threshold: 9 pixels are not enough, 10 are, and that
// same move sends both begin and drag. The pointer stays within the cell's 100 to 200 throughout,
// so it is the drag and not the place of release that cancels the click. The cell still receives
// its up.
TEST_F(EventSystemTest, DragPastThresholdCancelsTheClickButNotThePress) {
  auto* list = AddImage("list", nullptr, 0, 0, 600, 600);
  list->node()->AddComponent<DragOnly>();
  auto* cell = AddImage("cell", list->node(), 100, 100, 100, 100);
  cell->node()->AddComponent<ClickOnly>();
  Down(150, 150);
  Move(150, 159);  // 9 pixels: below the 10-pixel threshold
  EXPECT_THAT(Take(), ElementsAre("list.potential"));
  Move(150, 160);
  EXPECT_THAT(Take(), ElementsAre("list.begin", "list.drag"));
  Move(150, 180);
  EXPECT_THAT(Take(), ElementsAre("list.drag"));
  Move(150, 150);  // back over the cell: still no click at release
  Up(150, 150);
  EXPECT_THAT(Take(), ElementsAre("list.drag", "cell.up", "list.end"));

  // With a larger threshold the same move is no drag, and the click happens.
  events->set_pixelDragThreshold(30);
  Down(150, 150);
  Move(150, 170);
  Up(150, 170);
  EXPECT_THAT(Take(), ElementsAre("list.potential", "cell.up", "cell.click"));
}

// Hover is brought up to date before the drag, so exit and enter precede begin. On release the
// pressed node gets its up first, then the node under the pointer gets the drop, and the drag
// source gets its end last, when the drop has already been handled.
TEST_F(EventSystemTest, ReleaseElsewhereDropsAndSendsNoClick) {
  auto* source = AddImage("source", nullptr, 0, 0, 100, 100);
  source->node()->AddComponent<Recorder>();
  auto* target = AddImage("target", nullptr, 300, 0, 100, 100);
  target->node()->AddComponent<Recorder>();
  Down(50, 50);
  Move(350, 50);
  Up(350, 50);
  EXPECT_THAT(Take(),
              ElementsAre("source.enter", "source.down", "source.potential", "source.exit", "target.enter",
                          "source.begin", "source.drag", "source.up", "target.drop", "source.end", "target.exit"));
}

// The pointer is over the cell, which has no handlers. The scroll goes up to the list, and the
// list is entered too, because the pointer is inside one of its children.
TEST_F(EventSystemTest, WheelGoesToTheScrollHandlerWithDownPositive) {
  auto* list = AddImage("list", nullptr, 0, 0, 600, 600);
  list->node()->AddComponent<Recorder>();
  AddImage("cell", list->node(), 100, 100, 100, 100);
  PointerEvent e;
  e.pointerId = -1;
  e.phase = PointerPhase::Wheel;
  e.position = {150, 150};
  e.scrollDelta = {0, 3};  // the wheel turned towards the user
  events->ProcessPointerEvent(e);
  EXPECT_THAT(Take(), ElementsAre("list.enter", "list.scroll+"));
}

TEST_F(EventSystemTest, ButtonClickSelectionAndScriptedInputThroughTheFrameLoop) {
  auto* img = AddImage("play", nullptr, 600, 100, 80, 40);
  auto* button = img->node()->AddComponent<Button>();
  int clicks = 0;
  button->onClick().Add([&] { ++clicks; });
  auto* other = AddImage("other", nullptr, 0, 600, 80, 40);
  other->node()->AddComponent<Button>();

  // The button covers 600 to 680 by 100 to 140. The tap at frame 0 presses and releases inside it.
  // The drag presses it at frame 2 and is released at frame 4 at y = 300, outside it, so no second
  // click is counted. The last tap hits the other button and moves the selection there.
  const InputScript script = InputScript::Parse(
      "# tap play, then a drag that starts on it\n"
      "0 tap 640 120\n"
      "2 drag 640 120 640 300 2\n"
      "5 tap 20 610\n");
  for (int frame = 0; frame <= script.lastFrame(); ++frame) {
    // Input is queued before the step that consumes it, so the effects of a frame's lines can be
    // checked right after that step.
    script.QueueFrame(frame);
    Player::Step(1.0f / 30);
    if (frame == 0) {
      EXPECT_EQ(clicks, 1);
      EXPECT_EQ(events->currentSelectedGameObject(), img->node());
    }
  }
  EXPECT_EQ(clicks, 1);  // the drag released on the button is no click
  EXPECT_EQ(events->currentSelectedGameObject(), other->node());

  button->set_interactable(false);
  Down(640, 120);
  Up(640, 120);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ScriptedNavigationSubmitAndBackKey) {
  // Two steps to the right are scripted but there is one neighbour; with nothing beyond it, the
  // selection has to stay on the right button, where submit then counts as its click.
  auto* left = AddImage("left", nullptr, 100, 100, 80, 40)->node()->AddComponent<Button>();
  auto* right = AddImage("right", nullptr, 400, 100, 80, 40)->node()->AddComponent<Button>();
  int rightClicks = 0;
  right->onClick().Add([&] { ++rightClicks; });
  events->SetSelectedGameObject(left->node());
  bool backSeen = false;
  // The key-up state is polled in each frame's Update, and the flag keeps a sighting from being
  // overwritten by later frames. The hook refers to a local variable, so it has to be removed
  // before the test returns.
  const auto hook =
      Player::AddHook(FramePhase::Update, [&] { backSeen = backSeen || Input::GetKeyUp(KeyCode::Escape); });
  const InputScript script = InputScript::Parse("0 nav right\n1 nav right\n2 submit\n3 back\n");
  for (int frame = 0; frame <= 3; ++frame) {
    script.QueueFrame(frame);
    Player::Step(1.0f / 30);
  }
  Player::RemoveHook(hook);
  EXPECT_EQ(events->currentSelectedGameObject(), right->node());
  EXPECT_EQ(rightClicks, 1);
  EXPECT_TRUE(backSeen);
}

// A press and release without a drag runs the down and click entries; the drop entry stays silent
// although it belongs to the same trigger.
TEST_F(EventSystemTest, EventTriggerRunsItsEntriesForTheKind) {
  auto* img = AddImage("t", nullptr, 0, 0, 100, 100);
  auto* trigger = img->node()->AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  trigger->AddEntry(EventTriggerType::PointerDown).Add([&](BaseEventData&) { seen.push_back("down"); });
  trigger->AddEntry(EventTriggerType::Drop).Add([&](BaseEventData&) { seen.push_back("drop"); });
  trigger->AddEntry(EventTriggerType::PointerClick).Add([&](BaseEventData&) { seen.push_back("click"); });
  Down(50, 50);
  Up(50, 50);
  EXPECT_THAT(seen, ElementsAre("down", "click"));
}

// Events of one frame keep the order of their lines, so at frame 9 the navigation comes before the
// submit. In a down line the numbers are x, y, pointer and button.
TEST(InputScriptTest, ParsesEveryCommandAndRejectsBadLines) {
  const InputScript s = InputScript::Parse(
      "3 down 1 2 4 1\n3 move 5 6 4\n7 wheel 10 20 -2 1\n8 back\n"
      "9 nav left\n9 submit\n10 drag 0 0 30 0 3\n");
  ASSERT_EQ(s.EventsAt(3).size(), 2u);
  EXPECT_EQ(s.EventsAt(3)[0].pointerId, 4);
  EXPECT_EQ(s.EventsAt(3)[0].button, 1);
  EXPECT_EQ(s.EventsAt(7)[0].kind, ScriptedInput::Kind::Scroll);
  // The wheel line gives the vertical amount first: -2 1 is stored as x = 1, y = -2.
  EXPECT_TRUE(s.EventsAt(7)[0].scrollDelta.ExactlyEquals({1, -2}));
  EXPECT_EQ(s.EventsAt(8)[0].kind, ScriptedInput::Kind::BackKey);
  EXPECT_TRUE(s.EventsAt(9)[0].moveVector.ExactlyEquals(Vector2::left()));
  EXPECT_EQ(s.EventsAt(9)[1].kind, ScriptedInput::Kind::Submit);
  // drag: down at 10, moves at 11..13, up at 13 on the end point.
  EXPECT_EQ(s.EventsAt(10)[0].kind, ScriptedInput::Kind::PointerDown);
  // The path from 0 to 30 is split over three frames, 10 units in each.
  EXPECT_TRUE(s.EventsAt(11)[0].position.ExactlyEquals({10, 0}));
  ASSERT_EQ(s.EventsAt(13).size(), 2u);
  EXPECT_EQ(s.EventsAt(13)[1].kind, ScriptedInput::Kind::PointerUp);
  EXPECT_EQ(s.lastFrame(), 13);

  const char* bad[][2] = {
      {"x tap 1 2", "input line 1: bad integer 'x'"},
      {"1 tap 1", "input line 1: missing number"},
      {"\n2 fly 1 2", "input line 2: unknown command 'fly'"},
      {"1 tap 1 nan", "input line 1: bad number 'nan'"},
      {"1 drag 0 0 1 1 0", "input line 1: drag needs 1 to 100000 frames"},
      {"-1 back", "input line 1: negative frame"},
      {"1 back now", "input line 1: too many arguments"},
      {"1 down 1 2 0 7", "input line 1: button must be 0, 1 or 2"},
      {"2147483647 drag 0 0 1 1 2", "input line 1: drag runs past the last frame"},
  };
  for (const auto& b : bad) {
    try {
      InputScript::Parse(b[0]);
      ADD_FAILURE() << "accepted: " << b[0];
    } catch (const FormatException& e) {
      EXPECT_EQ(e.message(), b[1]);
    }
  }
  EXPECT_THROW(InputScript::Load("/nonexistent/input.txt"), FileNotFoundException);

  // Editors that save UTF-8 with a byte-order mark: the mark is not part of the first line.
  const InputScript marked = InputScript::Parse(
      "\xEF\xBB\xBF"
      "2 back\n");
  // The mark above is a literal of its own because a hex escape takes in all hex digits that
  // follow: joined with the text, the 2 would become part of the last escape.
  ASSERT_EQ(marked.EventsAt(2).size(), 1u);
  EXPECT_EQ(marked.EventsAt(2)[0].kind, ScriptedInput::Kind::BackKey);
}

}  // namespace

namespace {

// Pointer input that reaches nothing says so, once, naming what is missing.
TEST_F(EventSystemTest, PointerInputThatReachesNothingWarnsOnce) {
  struct Case {
    const char* missing;
    std::function<void()> remove;
    const char* warning;
  };
  // The removers capture the fixture and not the objects, so they look up the members when called
  // and destroy those of the scene set up for their own case.
  const std::vector<Case> cases = {
      {"event system", [this] { Object::DestroyImmediate(esNode); },
       "Pointer input reaches nothing: the scene has no EventSystem"},
      {"raycaster", [this] { Object::DestroyImmediate(raycaster); },
       "Pointer input reaches nothing: the Canvas \"Canvas\" has no GraphicRaycaster"},
  };
  for (const Case& c : cases) {
    // Each case breaks its scene, so it gets a new one. The first round discards the scene the
    // framework set up, and the framework's final TearDown matches the last SetUp here.
    TearDown();
    SetUp();
    AddImage("Target", nullptr, 0, 0, 100, 100);
    c.remove();
    std::vector<std::string> warnings;
    auto token = engine::Log::AddListener([&](const std::string& text, const std::string&, LogType type) {
      if (type == LogType::Warning) warnings.push_back(text);
    });
    // Queues down, up and down again, one event per frame. All three reach nothing, yet a single
    // warning is expected.
    for (int frame = 0; frame < 3; ++frame) {
      PointerEvent e;
      e.phase = frame % 2 ? PointerPhase::Up : PointerPhase::Down;
      e.position = {50, 50};
      Input::QueuePointer(e);
      Player::Step(1.0f / 60);
    }
    // The listener writes to the local vector by reference and must be gone before that vector is
    // destroyed at the end of the round.
    engine::Log::RemoveListener(token);
    EXPECT_THAT(warnings, ElementsAre(c.warning)) << c.missing;
  }
}

}  // namespace
