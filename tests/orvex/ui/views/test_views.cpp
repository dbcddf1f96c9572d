// The view framework driven from Lua as games drive it: real templates, real script classes.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "orvex/locale/Locale.h"
#include "orvex/scheduler/Scheduler.h"
#include "orvex/ui/controls/UITableView.h"
#include "orvex/ui/views/UIComponentCollection.h"
#include "orvex/ui/views/UIScriptableView.h"
#include "orvex/ui/views/UIViewStack.h"
#include "script/Script.h"
#include "tests/orvex/ui/views/ViewsWorld.h"

namespace views_test {
namespace {

using Orvex::UIViewRoot;
using Phase = UIViewRoot::Entity::Phase;

// Declares the view classes but opens none. The base SetUp must run first, as it provides root and
// loads the test views. The 7 given for A is the number of components its template's list holds; B
// and C name no template and get a node called Bare.
class Views : public ViewsWorld {
 protected:
  void SetUp() override {
    ViewsWorld::SetUp();
    Lua(R"(
      A = View("A", "UI/Plain", 7)
      B = View("B")
      C = View("C")
      T = View("T", "UI/Topmost")
      P = View("P", "UI/Popup")
      H = View("H", "UI/Overlapped")
      Q = View("Q", "UI/OverlappedPopup")
    )");
  }
};

TEST_F(Views, OpenCloseReopenRunsEachStepAsOften_AsTheLifeCycleSays) {
  // The cases share one Lua state and build on each other, so their order matters. Close(A, false)
  // only hides the view: the next Open returns the same object with its own fields (mine is still
  // 1), but with a new run of OnAppear and OnOpened and blockBackButton back at false. A plain
  // Close destroys it, so the Open after that starts again at OnCreated with a different object.
  struct Case {
    const char* code;
    const char* log;
  } cases[] = {
      {"a = root:Open(A)", "A.OnCreated A.OnAppear A.OnOpened"},
      {"a.mine = 1; firstContext = a.context; firstScheduler = a.scheduler; a.blockBackButton = true", ""},
      {"root:Close(A, false)", "A.OnClosed A.OnDisappear"},
      {"assert(a.context == nil and a.scheduler == nil)", ""},
      {"again = root:Open(A)", "A.OnAppear A.OnOpened"},
      {"assert(again == a and a.mine == 1 and a.context ~= nil and a.blockBackButton == false)", ""},
      {"root:Close(A)", "A.OnClosed A.OnDisappear A.OnDestroyed"},
      {"b = root:Open(A)", "A.OnCreated A.OnAppear A.OnOpened"},
      {"assert(b ~= a and b.mine == nil)", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Lua(c.code), c.log) << c.code;
}

TEST_F(Views, StackingKeepsTopmostViewsAboveAndNewViewsOnTopOfTheirGroup) {
  // T is opened before C, yet C must end up beneath it, because a topmost view stays above the
  // ordinary group whatever the order of opening.
  Lua("root:Open(A) root:Open(B) root:Open(T) root:Open(C)");
  EXPECT_EQ(Stack(), "A:R,B:R,C:R,T:R");
  EXPECT_EQ(Children(), "Plain,Bare,Bare,Topmost");
  // Reopening an open view moves it up within its group, takes the new style, keeps its context
  // and calls nothing.
  EXPECT_EQ(Lua(R"(
    ctxA = root:Get(A).context
    ctxA:Set("k", 1)
    fresh = Orvex.UIContext.Get():Set("other", 2)
    root:Open(A, Orvex.UIStyle.Get(true, false, false), fresh)
    assert(root:Get(A).context == ctxA and ctxA:Get("k") == 1)
    assert(fresh:Contains("other") == false, "the unused context went back to the pool")
  )"),
            "");
  // A moved from the bottom to the top of the ordinary group but not past T, which is topmost.
  EXPECT_EQ(Stack(), "B:R,C:R,A:R,T:R");
  EXPECT_TRUE(Entity("A")->style.popup);
  // No colour was passed with the new style, so the mask colour falls back to the root's default.
  EXPECT_FALSE(Entity("A")->style.overrideColor);
  EXPECT_EQ(Entity("A")->style.maskColor, root->m_DefaultMaskColor);
}

// A context passed to a view that is already open is normally emptied and returned to the pool.
// The view's own context must be exempt from that, or level would be lost while the view still
// uses it.
TEST_F(Views, OpeningAnOpenViewWithItsOwnContextKeepsIt) {
  Lua(R"(
    a = root:Open(A, Orvex.UIContext.Get({level = 3}))
    root:Open(A, a.context)
  )");
  EXPECT_EQ(Eval("root:Get(A).context:Get('level')"), "3");
}

// Each case starts from the state the one before it left. B closed with false counts as not open,
// so the next call opens it again, and OnCreated is missing from that log because the hidden
// object was kept.
TEST_F(Views, OpenOrCloseForms) {
  struct Case {
    const char* code;
    const char* log;
    const char* stack;
  } cases[] = {
      {"root:OpenOrClose(B)", "B.OnCreated B.OnAppear B.OnOpened", "B:R"},
      {"root:OpenOrClose(B)", "B.OnClosed B.OnDisappear B.OnDestroyed", ""},
      {"root:OpenOrClose(B)", "B.OnCreated B.OnAppear B.OnOpened", "B:R"},
      {"root:OpenOrClose(B, false)", "B.OnClosed B.OnDisappear", "B:C"},
      {"root:OpenOrClose(B, Orvex.UIContext.Get({x = 'y'}))", "B.OnAppear B.OnOpened", "B:R"},
      {"assert(root:Get(B).context:Get('x') == 'y')", "", "B:R"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Lua(c.code), c.log) << c.code;
    EXPECT_EQ(Stack(), c.stack) << c.code;
  }
}

// OpenAndPush(B, A) closes A and records its style and context; CloseAndBack(B) closes B and opens
// A from that record. By default the pushed view is destroyed, so the one that returns is a new
// object; with false as the last argument it is only hidden.
TEST_F(Views, TheHistoryReturnsToPushedViewsWithTheirContextAndStyle) {
  struct Case {
    const char* name;
    const char* code;
    const char* result;  // Eval after the code
    const char* stack;
    // The number of entries left in pushStates. In "back over two pushes", B saves A with n = 1
    // and C saves B with n = 2. CloseAndBack(C, A) goes past B to A, so A returns with n = 1, both
    // entries are used up and B's context is emptied. A CloseAndBack for a view that does not own
    // the last entry returns nil and changes nothing.
    size_t history;
  } cases[] = {
      {"back to A", R"(
         a = root:Open(A, Orvex.UIStyle.Get(false, false, false, Engine.Color(1, 0, 0, 0.5)), Orvex.UIContext.Get({n = 1}))
         root:OpenAndPush(B, A)
         back = root:CloseAndBack(B))",
       "back ~= a and back.context:Get('n') == 1", "A:R", 0},
      {"the last entry is not C's", R"(
         root:Open(A) root:OpenAndPush(B, A)
         back = root:CloseAndBack(C))",
       "back == nil", "B:R", 1},
      {"back over two pushes", R"(
         root:Open(A, Orvex.UIContext.Get({n = 1}))
         root:OpenAndPush(B, A, Orvex.UIContext.Get({n = 2}))
         bctx = root:Get(B).context
         root:OpenAndPush(C, B)
         back = root:CloseAndBack(C, A))",
       "back ~= nil and back.context:Get('n') == 1 and bctx:Contains('n') == false", "A:R", 0},
      {"a plain close breaks the chain", R"(
         root:Open(A) root:OpenAndPush(B, A)
         root:Close(B))",
       "root:Exists(A, true) == false", "", 0},
      {"CloseAll(false) keeps the history", R"(
         root:Open(A) root:OpenAndPush(B, A, false)
         root:CloseAll(false))",
       "root:Exists(A, true) and not root:Exists(B)", "A:C,B:C", 1},
      {"CloseAll(true) clears it", R"(
         root:Open(A) root:OpenAndPush(B, A, false)
         root:CloseAll(true))",
       "root:Exists(A, true) == false", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lua(c.code);
    EXPECT_EQ(Eval(c.result), "true");
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(root->pushStates().size(), c.history);
    // Destroys what is left and clears the history, so the next case starts from an empty root.
    root->CloseAll(true);
    Lua("back = nil a = nil");
  }
  // The pushed view's style came back with it.
  Lua(R"(
    root:Open(A, Orvex.UIStyle.Get(false, false, false, Engine.Color(1, 0, 0, 0.5)))
    root:OpenAndPush(B, A)
    root:CloseAndBack(B)
  )");
  EXPECT_EQ(Entity("A")->style.maskColor, engine::Color(1, 0, 0, 0.5f));
}

TEST_F(Views, ExistsGetAndTheOtherLookups) {
  // Brings the views into three states: C preloaded and not yet opened, A running, B closed but
  // kept. Exists and Get find a preloaded view without further ado, while a closed one is found
  // only with true as second argument. A view can be named by its string, its class or its
  // instance.
  Lua("root:Preload(C) root:Open(A) root:Open(B) root:Close(B, false)");
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      {"root:Exists('B')", "false"},
      {"root:Exists('B', true)", "true"},
      {"root:Exists(B)", "false"},
      {"root:Exists(B, true)", "true"},
      {"root:Exists('C')", "true"},
      {"root:Exists(root:Get(A))", "true"},
      {"root:Get('B') == nil", "true"},
      {"root:Get('B', true) ~= nil", "true"},
      {"root:Get(A) == root:Get('A')", "true"},
      {"root:IsOnTop(A)", "true"},
      {"root:IsOnTop(C)", "false"},
      {"root:Exists('Nobody')", "false"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.expr), c.value) << c.expr;
  // The preloaded C lies at the bottom, and the closed B keeps its place above A without taking
  // the top position from it.
  EXPECT_EQ(Stack(), "C:-,A:R,B:C");
  // Focus is worked out when a frame passes and not inside Open, so A is on top before it is
  // focused.
  EXPECT_EQ(Eval("root:IsFocused(A)"), "false");
  Frames();
  EXPECT_EQ(Eval("root:IsFocused(A)"), "true");
}

TEST_F(Views, DestroyAllKeepsTheExcludedClassesClosed) {
  // Pushing C destroys it, which is why it is missing from the log below. The others go from top
  // to bottom: T first, then B, then A.
  Lua("root:Open(A) root:Open(B) root:Open(C) root:OpenAndPush(T, C)");
  EXPECT_EQ(Lua("root:DestroyAll({A})"),
            "T.OnClosed T.OnDisappear T.OnDestroyed B.OnClosed B.OnDisappear B.OnDestroyed A.OnClosed A.OnDisappear");
  EXPECT_EQ(Stack(), "A:C");
  EXPECT_EQ(root->pushStates().size(), 1u) << "something is left, so the history stays";
  // With nothing excluded no entity remains, not even a closed one, and then the history goes too.
  Lua("root:DestroyAll({})");
  EXPECT_EQ(Stack(), "");
  EXPECT_TRUE(root->pushStates().empty());
}

TEST_F(Views, AViewThatClosesItselfWhileOpeningStaysClosed) {
  // The hook runs while Open is still at work. Once it returns, Open must not set the view running
  // or show its node again.
  Lua("B.hooks.OnOpened = function(self) root:Close(B, false) end");
  EXPECT_EQ(Lua("root:Open(B)"), "B.OnCreated B.OnAppear B.OnOpened B.OnClosed B.OnDisappear");
  EXPECT_EQ(Stack(), "B:C");
  EXPECT_FALSE(Entity("B")->view->gameObject.get()->activeSelf());
}

TEST_F(Views, ScriptFormErrors) {
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"root:Open(42)", "No matched override function to call"},
      {"root:Open({})", "a view class needs a name field"},
      {"root:Preload({})", "a view class needs a name field"},
      {"Orvex.UIScriptableView.Initialize({}, 'UI/Bare', 0)", "no __VIEW__"},
      {"Missing = View('Missing', 'UI/NoSuchView') root:Open(Missing)", "UI/NoSuchView"},
      {"Big = View('Big', 'UI/Bare', 2) root:Open(Big)", "asked for 2 components, the list has 0"},
      {"Wide = View('Wide', 'UI/Plain', 9) root:Open(Wide)", "asked for 9 components, the list has 7"},
  };
  for (const auto& c : cases) {
    // Try hands back the error text, and a part of it is enough to match, since the full message
    // can carry more than the wording listed here.
    const std::string got = Eval("Try(function() " + std::string(c.code) + " end)");
    EXPECT_NE(got.find(c.error), std::string::npos) << c.code << " -> " << got;
  }
  // Some of the failing classes got as far as OnCreated before their error; this drops those
  // entries.
  Eval("Flush()");
  EXPECT_EQ(Stack(), "");
  // ScriptClass is set while a scripted view is being created, so a failure must reset it too, or
  // the next creation would start with the wrong class.
  EXPECT_TRUE(Orvex::UIScriptableView::ScriptClass.address() == nullptr);
  EXPECT_EQ(Children(), "") << "no half-built view is left under the root";
}

TEST_F(Views, EachControlKindReportsItsValueType) {
  Lua("a = root:Open(A)");
  auto* view = Entity("A")->view.get();
  auto* cc = view->componentCollection;
  ASSERT_NE(cc, nullptr);
  cc->Get<engine::Button>(0)->onClick().Invoke();
  auto* toggle = cc->Get<engine::Toggle>(1);
  // The value is flipped from whatever the template holds, because setting the same value again
  // might raise no event. The expected log below is built from the same variable.
  const bool on = !toggle->isOn();
  toggle->set_isOn(on);
  cc->Get<engine::Slider>(2)->set_value(0.5f);
  cc->Get<engine::Scrollbar>(3)->set_value(0.25f);
  cc->Get<engine::Dropdown>(4)->set_value(1);
  auto* input = cc->Get<engine::InputField>(5);
  // Each AppendText raises its own event with the whole text so far, first "h" and then "hi".
  input->AppendText("h");
  input->AppendText("i");
  EXPECT_EQ(Eval("Flush()"), std::string("A.Click(Button) A.Value(Toggle,boolean,") + (on ? "true" : "false") +
                                 ") A.Value(Slider,float,0.5) A.Value(Scrollbar,float,0.25) "
                                 "A.Value(Dropdown,integer,1) A.Value(Input,string,h) A.Value(Input,string,hi)");
  EXPECT_EQ(cc->Get<engine::Dropdown>(4)->options().size(), 2u) << "options come from the template";
  // Get checks both type and range: index 1 holds a Toggle, and with 7 components the last valid
  // index is 6.
  EXPECT_THROW(cc->Get<engine::Button>(1), engine::InvalidOperationException);
  EXPECT_THROW(cc->Get<engine::Button>(7), engine::ArgumentOutOfRangeException);
  // Binding the same list again makes every event arrive twice.
  Lua("Orvex.UIScriptableView.GetComponents(a.transform, 1, a)");
  cc->Get<engine::Button>(0)->onClick().Invoke();
  EXPECT_EQ(Eval("Flush()"), "A.Click(Button) A.Click(Button)");
  // Without the instance the list comes back unbound.
  EXPECT_EQ(Eval("select(2, Orvex.UIScriptableView.GetComponents(a.transform, 2))[2].node.name"), "Toggle");
  // Events after the view is gone are dropped.
  auto button = cc->Get<engine::Button>(0)->SharedFromThis<engine::Button>();
  Lua("root:Close(A)");
  button->onClick().Invoke();
  EXPECT_EQ(Eval("Flush()"), "");
}

// A table view in a view's list forwards its cell, selection and click events to the script with
// the items as the script handed them over.
TEST_F(Views, TableViewEventsReachTheScriptWithTheItemsItGave) {
  // The handlers are added to class A after the view is open, and the instance still finds them.
  // CellInit logs whether data is the very table stored in item, so a copy would show as false.
  Lua(R"lua(
    a = root:Open(A)
    function A:OnTableViewCellInit(table, cell, data) L("A.CellInit(" .. table.node.name .. "," .. tostring(data == item) .. ")") end
    function A:OnTableViewSelected(table, data) L("A.Selected(" .. tostring(data) .. ")") end
    function A:OnTableViewCellClick(table, cell, target, data) L("A.CellClick(" .. target.name .. "," .. data.n .. ")") end
    item = {n = 3}
  )lua");
  auto* view = Entity("A")->view.get();
  auto list = engine::Node::Create("List", view->gameObject.get());
  auto* table = list->AddComponent<Orvex::UITableView>();
  // The new node gets a collection of its own with the table view as single entry, which is what
  // the GetComponents call below reads and binds to a.
  list->AddComponent<Orvex::UIComponentCollection>()->components.push_back(engine::WeakRef<engine::Component>(table));
  Lua("Orvex.UIScriptableView.GetComponents(a.transform:Find('List'), 1, a)");
  lua_State* L = server.G();
  lua_getglobal(L, "item");
  // The reference is made while the table is on top of the Lua stack, so the pop has to come after
  // it.
  const Orvex::Value item = Orvex::Value::Object(std::make_shared<script::detail::RefCell>(L, -1));
  lua_pop(L, 1);
  // The cell is null because the script handlers do not look at it; the event just has to pass the
  // other arguments on.
  table->onCellInit().Invoke(table, nullptr, item);
  table->onSelected().Invoke(table, Orvex::Value(int32_t{5}));
  table->onCellClick().Invoke(table, nullptr, list.get(), item);
  EXPECT_EQ(Eval("Flush()"), "A.CellInit(List,true) A.Selected(5) A.CellClick(List,3)");
}

TEST_F(Views, ViewStackSelectionRaisesBeforeThenValue) {
  // The view stack is component 7 in Lua and index 6 in C++. Its onValueChanged hook logs
  // script(i), which shows that it runs after the view's own value event.
  Lua("a = root:Open(A) stack = a.comps[7] stack.onValueChanged = function(i) L('script(' .. i .. ')') end");
  auto* stack = Entity("A")->view->componentCollection->Get<Orvex::UIViewStack>(6);
  // The stack has three pages. An index below the range becomes -1, meaning no page, and one above
  // it becomes the last page, so 99 gives 2. Pages 0 and 2 are both named Info, and with 1
  // selected the name leads to 2. Choosing the current page or an unknown name raises nothing.
  struct Case {
    const char* code;
    const char* log;
    const char* name;
  } cases[] = {
      {"stack.selectedIndex = 0", "A.BeforeStack(0) A.Value(Stack,integer,0) script(0)", "Info"},
      {"stack.selectedIndex = 0", "", "Info"},
      {"stack.selectedIndex = -5", "A.BeforeStack(-1) A.Value(Stack,integer,-1) script(-1)", "nil"},
      {"stack.selectedIndex = 99", "A.BeforeStack(2) A.Value(Stack,integer,2) script(2)", "Info"},
      {"stack.selectedName = 'Shop'", "A.BeforeStack(1) A.Value(Stack,integer,1) script(1)", "Shop"},
      {"stack.selectedName = 'Nope'", "", "Shop"},
      {"stack.selectedName = 'Info'", "A.BeforeStack(2) A.Value(Stack,integer,2) script(2)", "Info"},
      {"stack.selectedName = ''", "A.BeforeStack(-1) A.Value(Stack,integer,-1) script(-1)", "nil"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Lua(c.code), c.log) << c.code;
    EXPECT_EQ(Eval("stack.selectedName"), c.name) << c.code;
  }
  // The loaded page carries its name, and selecting it again only activates it.
  ASSERT_NE(stack->views()[2].value.get(), nullptr);
  EXPECT_EQ(stack->views()[2].value.get()->node()->name(), "Info");
  // The last case left nothing selected, which hides the page but keeps it loaded.
  EXPECT_FALSE(stack->views()[2].value.get()->node()->activeSelf());
  auto* loaded = stack->views()[2].value.get();
  Lua("stack.selectedIndex = 2");
  // The same pointer as before: returning to a page reuses the loaded object and does not build it
  // from the template again.
  EXPECT_EQ(stack->views()[2].value.get(), loaded);
  EXPECT_TRUE(loaded->node()->activeSelf());
  EXPECT_EQ(Eval("stack.selectedValue == nil"), "false");
  // A page whose template is missing fails naming it; the selection and the shown page stay.
  Lua("stack:Push('Broken', 'UI/NoPage')");
  EXPECT_NE(Eval("Try(function() stack.selectedIndex = 3 end)").find("UI/NoPage"), std::string::npos);
  // The empty log shows that the page is loaded before any event goes out, so listeners hear
  // nothing of a selection that failed.
  EXPECT_EQ(Eval("Flush()"), "");
  EXPECT_EQ(stack->selectedIndex(), 2);
  EXPECT_TRUE(loaded->node()->activeSelf());
  Lua("stack:Clear()");
  EXPECT_EQ(stack->selectedIndex(), -1);
  EXPECT_TRUE(loaded->node()->activeSelf()) << "Clear leaves the page nodes as they are";
}

TEST_F(Views, DesignedStyleAndExplicitStyle) {
  Lua("root:Open(P)");
  // Without a style in Open, the view takes the one designed in its template: a popup with its own
  // mask colour of alpha 0.5.
  EXPECT_TRUE(Entity("P")->style.popup);
  EXPECT_EQ(Entity("P")->style.maskColor, engine::Color(0, 0, 0, 0.5f));
  // A given style replaces the designed one as a whole for this opening, so P is no popup this
  // time although its template says so.
  Lua("root:Close(P, false) root:Open(P, Orvex.UIStyle.Get(false, true, false))");
  EXPECT_FALSE(Entity("P")->style.popup);
  EXPECT_TRUE(Entity("P")->style.topmost);
  EXPECT_EQ(Entity("P")->style.maskColor, root->m_DefaultMaskColor) << "overrideColor false takes the root's";
  Lua("root:Close(P, false) root:Open(P)");
  EXPECT_TRUE(Entity("P")->style.popup) << "no style given: the designed one again";
  // Passing just a colour to Get is enough to switch overrideColor on.
  EXPECT_EQ(Eval("Orvex.UIStyle.Get(Engine.Color(1, 1, 1, 1)).overrideColor"), "true");
  EXPECT_EQ(Eval("Orvex.UIStyle().popup"), "false");
}

TEST_F(Views, FocusMaskAndBlocker) {
  Lua("root:Open(A)");
  // Focus, mask and blocker are settled when a frame passes, so each step of this test runs a
  // frame before it reads them.
  Frames();
  EXPECT_EQ(Eval("Flush()"), "A.Focus(true)");
  EXPECT_EQ(root->maskLayer().entity(), Entity("A")) << "the root's default mask alpha is above 0";
  EXPECT_EQ(root->eventLayer().entity(), Entity("A"));

  // A popup over A takes focus; blocker and mask sit beneath it, the mask above the blocker.
  Lua("root:Open(P)");
  Frames();
  // The view gaining focus is told before the one losing it, as the pass works from the top down.
  EXPECT_EQ(Eval("Flush()"), "P.Focus(true) A.Focus(false)");
  EXPECT_EQ(root->eventLayer().entity(), Entity("P"));
  EXPECT_EQ(root->maskLayer().entity(), Entity("P"));
  EXPECT_EQ(Children(), "Plain,__UI_EVENT_LAYER__,__UI_MASK_LAYER__,Popup");
  // While the popup has the focus, A's raycaster is off, so A cannot receive pointer events
  // beneath it.
  EXPECT_FALSE(Entity("A")->view->gameObject.get()->GetComponent<engine::GraphicRaycaster>()->enabled());

  // A tap outside the popup closes it (hidden) and A regains focus the next frame.
  Tap(20, 700);
  EXPECT_EQ(Eval("Flush()"), "P.Focus(false) P.OnClosed P.OnDisappear");
  EXPECT_EQ(Stack(), "A:R,P:C");
  Frames();
  EXPECT_EQ(Eval("Flush()"), "A.Focus(true)");

  // An overlapped panel keeps A focused; the blocker and the mask stay beneath A.
  Lua("root:Open(H)");
  Frames();
  // A gets no Focus(false) here, so two views are focused at the same time.
  EXPECT_EQ(Eval("Flush()"), "H.Focus(true)");
  EXPECT_TRUE(Entity("A")->focused);
  EXPECT_EQ(root->eventLayer().entity(), Entity("A"));
  EXPECT_EQ(root->maskLayer().entity(), Entity("A"));
  // An overlapped popup takes the blocker but no mask.
  Lua("root:Open(Q)");
  Frames();
  EXPECT_EQ(root->eventLayer().entity(), Entity("Q"));
  // Mask and blocker may belong to different views: Q holds the blocker while the mask stays with
  // A.
  EXPECT_EQ(root->maskLayer().entity(), Entity("A"));
  // A tap on the blocker beneath a view that is no popup is swallowed.
  Lua("root:Close(Q) root:Close(H)");
  Frames();
  Eval("Flush()");
  // The blocker now lies beneath A, which is no popup, so the tap must neither close A nor reach
  // anything else.
  Tap(20, 700);
  EXPECT_EQ(Eval("Flush()"), "");
  EXPECT_EQ(Stack(), "A:R,P:C");
  // Nothing open: no layers.
  Lua("root:CloseAll(false)");
  Frames();
  // With no view open both layers let go of their entity. Their nodes stay under the root,
  // inactive, where FindChild still finds them.
  EXPECT_EQ(root->maskLayer().entity(), nullptr);
  EXPECT_EQ(root->eventLayer().entity(), nullptr);
  for (const char* layer : {"__UI_EVENT_LAYER__", "__UI_MASK_LAYER__"}) {
    engine::Node* n = rootNode->FindChild(layer);
    ASSERT_NE(n, nullptr) << layer << " is hidden, not destroyed";
    EXPECT_FALSE(n->activeSelf()) << layer;
  }
}

TEST_F(Views, MaskAlphaZeroGivesNoMask) {
  // With alpha 0 there is nothing to draw, so the mask is left out. Blocking does not depend on
  // the colour, and A still gets the event layer.
  root->m_DefaultMaskColor = engine::Color(0, 0, 0, 0);
  Lua("root:Open(A)");
  Frames();
  EXPECT_EQ(root->maskLayer().entity(), nullptr);
  EXPECT_EQ(root->eventLayer().entity(), Entity("A"));
}

TEST_F(Views, TheBackKey) {
  struct Case {
    const char* name;
    const char* setup;
    // Whether the root used the key. It is false when nothing is open; a view that handles the key
    // itself through OnBackButtonPressed counts as taken.
    bool taken;
    // Holds no Focus entries, as no frame passes between the setup and the key. In the history
    // case B is closed but kept, while A goes through OnCreated again because pushing had
    // destroyed it.
    const char* log;
    const char* stack;
  } cases[] = {
      {"nothing open", "", false, "", ""},
      {"blockBackButton hands the key to the view", "a = root:Open(A) a.blockBackButton = true", true,
       "A.OnBackButtonPressed", "A:R"},
      {"'TRUE' and 1 read true too", "a = root:Open(A) a.blockBackButton = 'TRUE'", true, "A.OnBackButtonPressed",
       "A:R"},
      {"a table reads false", "a = root:Open(A) a.blockBackButton = {}", true, "A.OnClosed A.OnDisappear", "A:C"},
      {"the top view closes hidden", "root:Open(A)", true, "A.OnClosed A.OnDisappear", "A:C"},
      {"an overlapped panel is passed over", "root:Open(A) root:Open(H)", true, "A.OnClosed A.OnDisappear", "A:C,H:R"},
      {"an overlapped popup is not", "root:Open(A) root:Open(Q)", true, "Q.OnClosed Q.OnDisappear", "A:R,Q:C"},
      {"back through the history", "root:Open(A) root:OpenAndPush(B, A)", true,
       "B.OnClosed B.OnDisappear A.OnCreated A.OnAppear A.OnOpened", "B:C,A:R"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lua flushes the log when it ends, so the events of the setup do not show up in the log
    // compared below.
    Lua(c.setup);
    EXPECT_EQ(UIViewRoot::OnBackButtonPressed(), c.taken);
    EXPECT_EQ(Eval("Flush()"), c.log);
    EXPECT_EQ(Stack(), c.stack);
    root->CloseAll(true);
    // Lets the root settle its focus and layers after the close, and the flush drops what that
    // logged before the next case.
    Frames();
    Eval("Flush()");
  }
}

TEST_F(Views, NestedRootsCloseWithTheirViewAndDoNotTakeTheBackKey) {
  EXPECT_EQ(Lua(R"(
    N = View("N", "UI/Nested")
    n = root:Open(N)
    inner = n.gameObject:Find("InnerRoot"):GetComponent(Orvex.UIViewRoot)
    inner:Open(B)
  )"),
            "N.OnCreated N.OnAppear N.OnOpened B.OnCreated B.OnAppear B.OnOpened");
  EXPECT_EQ(UIViewRoot::viewRootList().size(), 1u) << "the nested root left the list when its view was parented";
  // B does not appear, since it belongs to the inner root and the outer one lists just its own
  // views.
  EXPECT_EQ(Stack(), "N:R");
  Frames();
  EXPECT_EQ(Eval("Flush()"), "N.Focus(true) B.Focus(true)");
  // The key goes to the roots in viewRootList, and the inner one is not in it. N is closed first,
  // and the views inside it follow.
  EXPECT_EQ(UIViewRoot::OnBackButtonPressed(), true);
  EXPECT_EQ(Eval("Flush()"), "N.Focus(false) N.OnClosed N.OnDisappear B.Focus(false) B.OnClosed B.OnDisappear")
      << "the outer root takes the key and closes N, which closes the nested views";
  EXPECT_EQ(Eval("inner:Exists(B, true) and not inner:Exists(B)"), "true") << "closed hidden, not destroyed";
}

TEST_F(Views, ContextsChainConvertAndComeBackEmpty) {
  // A table given to Get is copied in with string keys, so {1, 2} is read back under '1' and '2'.
  // Set and Remove return the context to allow chaining, also when the key is absent. Values keep
  // their Lua type and identity, and TryGet returns two results even for a missing key.
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      {"(function() local c = Orvex.UIContext.Get({1, 2}) return c:Get('1') .. c:Get('2') end)()", "12"},
      {"(function() local c = Orvex.UIContext.Get() return c:Set('a', 1):Set('b', 2):Remove('a'):Remove('zz') == c "
       "end)()",
       "true"},
      {"(function() local c = Orvex.UIContext.Get():Set('b', 2) return tostring(c:Contains('a')) .. "
       "tostring(c:Contains('b')) end)()",
       "falsetrue"},
      {"math.type(Orvex.UIContext.Get():Set('n', 7):Get('n'))", "integer"},
      {"(function() local t = {} return Orvex.UIContext.Get():Set('t', t):Get('t') == t end)()", "true"},
      {"select('#', Orvex.UIContext.Get():TryGet('none'))", "2"},
      {"(function() local ok, v = Orvex.UIContext.Get():Set('x', 'y'):TryGet('x') return tostring(ok) .. v end)()",
       "truey"},
      {"Orvex.UIContext.Get(nil):Contains('x')", "false"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.expr), c.value) << c.expr;
  // A context released with its view is empty when it is handed out again.
  Lua("root:Open(B, Orvex.UIContext.Get({k = 1})) used = root:Get(B).context root:Close(B)");
  EXPECT_EQ(Eval("used:Contains('k')"), "false");
  // A script that keeps a context after its view has closed therefore shares it with whoever gets
  // it next.
  EXPECT_EQ(Eval("Orvex.UIContext.Get() == used"), "true") << "the pool hands the same context out";
}

TEST_F(Views, LocalizationReachesOpenViewsOnly) {
  Lua("root:Open(A) root:Open(B) root:Close(B, false)");
  // B is closed but still held by the root, so it shows that a hidden view is passed over.
  Orvex::Locale::onInternalLocalized().Invoke();
  EXPECT_EQ(Eval("Flush()"), "A.OnLocalized");
  // Also guards the index below: with fewer than two warnings, size() - 2 would wrap around.
  ASSERT_GE(warnings.size(), 2u);
  // rfind with position 0 tests whether the text starts this way. The rest holds a table address,
  // which differs from run to run.
  EXPECT_EQ(warnings[warnings.size() - 2].rfind("OnLocalized Before:table: ", 0), 0u) << warnings[warnings.size() - 2];
  EXPECT_NE(warnings.back().find(",A"), std::string::npos);
}

// Views written in C++ go through the typed forms, keyed by their class.
class HostView : public Orvex::UIView {
 public:
  // The view has to build its node here, as it has no template of its own before Initialize names
  // one.
  void OnCreated() override { Initialize("UI/Bare"); }
  void OnOpened() override { ++opened; }
  void OnClosed() override { ++closed; }
  // Count the calls, so the test can tell a reopened view from one that merely stayed open.
  int opened = 0, closed = 0;
};
class OtherHostView : public Orvex::UIView {
 public:
  void OnCreated() override { Initialize("UI/Bare"); }
};

TEST_F(Views, HostViewsByTheirClass) {
  HostView* v = root->Open<HostView>();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->opened, 1);
  EXPECT_TRUE(root->Exists<HostView>());
  EXPECT_FALSE(root->Exists<OtherHostView>());
  EXPECT_TRUE(root->IsOnTop<HostView>());
  // No style and no context are given, and false keeps HostView hidden instead of destroying it.
  // That keeps v valid for the checks that follow.
  root->OpenAndPush<OtherHostView, HostView>(std::nullopt, nullptr, false);
  EXPECT_EQ(v->closed, 1);
  EXPECT_FALSE(root->Exists<HostView>());
  EXPECT_TRUE(root->Exists<HostView>(true));
  EXPECT_EQ(root->CloseAndBack<OtherHostView>(), v) << "back to the same object: it was only hidden";
  EXPECT_EQ(v->opened, 2);
  EXPECT_EQ(root->Get<HostView>(), v);
  // Closes and destroys the view, so v must not be used from here on.
  root->Close<HostView>();
  EXPECT_FALSE(root->Exists<HostView>(true));
  // A script naming a host class that is no view class gets the error in the log, and nothing.
  EXPECT_EQ(Eval("root:Exists(Engine.Node)"), "false");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "错误的界面类型：Engine.Node");
  errors.clear();
}

// --- Mends -----------------------------------------------------------------------------------

TEST_F(Views, AFailedCreationLeavesNothingBehind) {
  // The three cases fail at different stages: after the node was built, with no node built, and
  // with a template that cannot be loaded. Each must leave no entity, no class in ScriptClass and
  // no node under the root.
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"E1 = View('E1') E1.hooks.AfterInitialize = function() error('boom') end root:Open(E1)", "boom"},
      {"E2 = View('E2') E2.noNode = true root:Open(E2)", "built no node"},
      {"E3 = View('E3', 'UI/Gone') root:Open(E3)", "UI/Gone"},
  };
  for (const auto& c : cases) {
    // Eval does not flush, so the OnCreated entries of the three failed views stay in the log and
    // turn up in front of B's in the last check.
    EXPECT_NE(Eval("Try(function() " + std::string(c.code) + " end)").find(c.error), std::string::npos) << c.code;
    EXPECT_EQ(Stack(), "");
    EXPECT_FALSE(Orvex::UIScriptableView::ScriptClass) << c.code;
    EXPECT_EQ(Children(), "") << c.code;
  }
  // A later open of a good view still works.
  EXPECT_EQ(Lua("root:Open(B)"), "E1.OnCreated E2.OnCreated E3.OnCreated B.OnCreated B.OnAppear B.OnOpened");
}

TEST_F(Views, ACallbackThatDestroysItsOwnViewDoesNotHitTheViewThatTookItsEntity) {
  // B's OnClosed destroys B for good and opens C, which takes B's pooled entity; the outer close
  // of B must then leave C alone.
  Lua("B.hooks.OnClosed = function() root:Close(B) root:Open(C) end root:Open(B)");
  Eval("Flush()");
  Lua("root:Close(B, false)");
  // B is gone and C is running in its place. Had the outer close gone by the entity alone, it
  // would have closed C when the callback returned.
  EXPECT_EQ(Stack(), "C:R");
  EXPECT_TRUE(Entity("C")->view->gameObject.get()->activeSelf());
}

TEST_F(Views, AFailingCloseCallbackStillFinishesTheClose) {
  Lua(R"(
    B.hooks.OnClosed = function() error("closing failed") end
    b = root:Open(B, Orvex.UIContext.Get({k = 1}))
    ctx = b.context
    b.scheduler:Timeout(function() L("tick") end, 0.01)
  )");
  // Gives B the focus, which is why Focus(false) appears in the log of the close.
  Frames();
  Eval("Flush()");
  // The error still reaches the caller, but only after the view has been hidden and its context
  // and scheduler released.
  EXPECT_NE(Eval("Try(function() root:Close(B, false) end)").find("closing failed"), std::string::npos);
  EXPECT_EQ(Stack(), "B:C");
  EXPECT_FALSE(Entity("B")->view->gameObject.get()->activeSelf()) << "hidden all the same";
  EXPECT_EQ(Entity("B")->view->context, nullptr);
  EXPECT_FALSE(Entity("B")->view->hasScheduler());
  EXPECT_EQ(Eval("ctx:Contains('k')"), "false") << "the context went back to the pool";
  Frames(5);
  // OnDisappear is missing: the error in OnClosed skips the callback after it, not the cleanup.
  EXPECT_EQ(Eval("Flush()"), "B.Focus(false) B.OnClosed") << "the view's tasks stopped";
  // A failing OnDestroyed still destroys and releases.
  Lua("B.hooks.OnClosed = nil B.hooks.OnDestroyed = function() error('gone wrong') end");
  // B is closed already, so this call has just the destruction left to do. The hook's error is
  // passed on once the entity has been removed.
  EXPECT_NE(Eval("Try(function() root:Close(B) end)").find("gone wrong"), std::string::npos);
  EXPECT_EQ(Stack(), "");
}

TEST_F(Views, AFailingFocusCallbackStillPlacesTheLayers) {
  Lua("P.hooks.OnFocusChanged = function() error('focus failed') end root:Open(A)");
  Frames();
  Eval("Flush()");
  Lua("root:Open(P)");
  Frames();
  // The error is raised inside a frame, where no script call could catch it, so it ends up in the
  // log. The assert stops the test before errors[0] is read from an empty list.
  ASSERT_EQ(errors.size(), 1u) << "logged once, with its traceback";
  EXPECT_NE(errors[0].find("focus failed"), std::string::npos);
  EXPECT_NE(errors[0].find("stack traceback"), std::string::npos);
  errors.clear();
  // P's entry is written before its hook fails. A still learns that it lost the focus, and the
  // layers go to P as usual.
  EXPECT_EQ(Eval("Flush()"), "P.Focus(true) A.Focus(false)") << "the pass went on below the failing view";
  EXPECT_EQ(root->eventLayer().entity(), Entity("P"));
  EXPECT_EQ(root->maskLayer().entity(), Entity("P"));
}

TEST_F(Views, DestroyingTheRootReleasesItsViewsWithoutCallingThem) {
  Lua("b = root:Open(B, Orvex.UIContext.Get({k = 1})) ctx = b.context b.scheduler:Timeout(function() L('tick') end, "
      "0.01)");
  Eval("Flush()");
  // Other tasks may be running as well, so the test compares counts: exactly one task, the view's
  // timeout, must be gone afterwards.
  const std::size_t tasks = Orvex::Scheduler::taskCount();
  EXPECT_GE(tasks, 1u);
  // Destroys the root at once with B still open. The view's context and task are released without
  // OnClosed or OnDestroyed, and root must not be used after this.
  engine::Object::DestroyImmediate(rootNode.get());
  EXPECT_EQ(Eval("Flush()"), "") << "no script is called";
  EXPECT_EQ(Orvex::Scheduler::taskCount(), tasks - 1);
  EXPECT_EQ(Eval("ctx:Contains('k')"), "false");
  EXPECT_TRUE(UIViewRoot::viewRootList().empty());
  // The event outlives the root, so a listener left behind would be called here on a destroyed
  // object.
  Orvex::Locale::onInternalLocalized().Invoke();
  EXPECT_EQ(Eval("Flush()"), "");
}

}  // namespace
}  // namespace views_test
