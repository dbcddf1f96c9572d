/*
 * Pins down the order in which the engine calls behaviours, from waking to destruction, and what
 * else advances with a frame: hooks, clocks and input. Player::Step runs one frame by hand with a
 * given length. Recorder components write "label.Call" entries to a shared list, and Take returns
 * the entries since the last Take and empties it. A test therefore calls Take after its setup, so
 * that the next check sees the calls of one step alone.
 */
#include <gmock/gmock.h>

#include "Support.h"
#include "engine/base/Exception.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/LifeCycle.h"
#include "engine/core/Time.h"
#include "engine/core/WeakRef.h"

using namespace engine;
using engine_core_test::AddRecorder;
using engine_core_test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The fixture has the same name as the engine's class, so the tests must write engine::LifeCycle
// to reach the engine's counters.
class LifeCycle : public engine_core_test::World {};

// Attaching to an active node wakes and enables a behaviour on the spot, but Start waits for the
// next frame. Within a frame each phase finishes for all behaviours before the next begins: both
// Starts, then both Updates, then both LateUpdates.
TEST_F(LifeCycle, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
  auto n = Node::Create("n");
  AddRecorder(n.get(), "a");
  AddRecorder(n.get(), "b");
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
  Player::Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
  Player::Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

// The order follows the creation of the behaviours, not of their nodes: n2 is the younger node but
// received its behaviour first.
TEST_F(LifeCycle, UpdatesRunInCreationOrderAcrossNodes) {
  auto n1 = Node::Create("n1");
  auto n2 = Node::Create("n2");
  AddRecorder(n2.get(), "first");
  AddRecorder(n1.get(), "second");
  n2->SetActive(false);
  n2->SetActive(true);  // re-enabling keeps its place
  Take();
  Player::Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("first.Start", "second.Start", "first.Update", "second.Update", "first.LateUpdate",
                                  "second.LateUpdate"));
}

// Behaviours whose classes leave out Update or LateUpdate are passed over in that phase from their
// first frame on; the others keep their creation order through disabling and re-enabling, and
// the passed-over ones still count as enabled and hear application events.
TEST_F(LifeCycle, PhasesCallOnlyTheBehavioursThatTakePartInThem) {
  // LateOnly has neither Start nor Update, and Quiet has neither Update nor LateUpdate, so each is
  // missing from a different set of phases.
  struct LateOnly : Behaviour {
    std::string label;
    void LateUpdate() override { engine_core_test::Calls().push_back(label + ".LateUpdate"); }
    void OnApplicationPause(bool) override { engine_core_test::Calls().push_back(label + ".Pause"); }
  };
  struct Quiet : Behaviour {
    void Start() override { engine_core_test::Calls().push_back("quiet.Start"); }
    void OnApplicationPause(bool) override { engine_core_test::Calls().push_back("quiet.Pause"); }
  };
  auto n = Node::Create("n");
  AddRecorder(n.get(), "a");
  auto* quiet = n->AddComponent<Quiet>();
  auto late = std::make_shared<LateOnly>();
  late->label = "late";
  n->AttachComponent(late);
  Behaviour* b = AddRecorder(n.get(), "b");
  // Taken while all four behaviours are enabled, and compared again after the toggling to show
  // that none was lost or counted twice.
  const std::size_t enabled = engine::LifeCycle::enabledCount();
  Take();
  Player::Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("a.Start", "quiet.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                  "late.LateUpdate", "b.LateUpdate"));
  // Creation order is quiet, late, b, but b is enabled again first. A list that merely appended on
  // enabling would then run b.LateUpdate before late.LateUpdate. The second round shows that the
  // order also holds after a repeat, and no Start comes back.
  for (int frame = 0; frame < 2; ++frame) {
    b->set_enabled(false);
    quiet->set_enabled(false);
    late->set_enabled(false);
    b->set_enabled(true);
    quiet->set_enabled(true);
    late->set_enabled(true);
    Take();
    Player::Step(0.1f);
    EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Update", "a.LateUpdate", "late.LateUpdate", "b.LateUpdate"));
  }
  EXPECT_EQ(engine::LifeCycle::enabledCount(), enabled);
  Application::RaisePause(true);
  EXPECT_THAT(Take(), ElementsAre("a.Pause", "quiet.Pause", "late.Pause", "b.Pause"));
}

// Toggled many times before its first frame, a behaviour waits for Start once; one left disabled
// does not wait at all.
TEST_F(LifeCycle, ABehaviourToggledBeforeItsFirstFrameStartsOnce) {
  auto n = Node::Create("n");
  Behaviour* on = AddRecorder(n.get(), "on");
  Behaviour* off = AddRecorder(n.get(), "off");
  // In the last round, with i at 99, off is not enabled again, so it ends disabled while on ends
  // enabled.
  for (int i = 0; i < 100; ++i) {
    on->set_enabled(false);
    off->set_enabled(false);
    on->set_enabled(true);
    if (i < 99) off->set_enabled(true);
  }
  // A hundred toggles must leave one waiting entry for on and none for off; stale entries would
  // call Start twice or on a disabled behaviour.
  EXPECT_EQ(engine::LifeCycle::pendingStartCount(), 1u);
  Take();
  Player::Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("on.Start", "on.Update", "on.LateUpdate"));
  EXPECT_EQ(engine::LifeCycle::pendingStartCount(), 0u);
}

// A change on the root reaches the behaviours below it, parent first. Start belongs to the first
// frame alone and does not repeat after a pause in activity.
TEST_F(LifeCycle, ActivationChangesRaiseEnableAndDisable) {
  auto root = Node::Create("root");
  auto child = Node::Create("child", root.get());
  AddRecorder(root.get(), "p");
  AddRecorder(child.get(), "c");
  Player::Step(0.1f);
  Take();

  root->SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable"));
  // The child's own flag is untouched. Its state in the hierarchy also depends on its parent, and
  // that is what turned false.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  child->SetActive(false);  // inactive parent: no change in the hierarchy, no calls
  child->SetActive(true);
  EXPECT_THAT(Take(), IsEmpty());

  Player::Step(0.1f);  // nothing updates while inactive
  EXPECT_THAT(Take(), IsEmpty());

  root->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("p.OnEnable", "c.OnEnable"));
  Player::Step(0.1f);  // already started: no second Start
  EXPECT_THAT(Take(), ElementsAre("p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"));
}

// Waking depends on the node being active, not on the behaviour being enabled: a disabled
// behaviour on an active node gets Awake without OnEnable, and one on an inactive node gets
// nothing.
TEST_F(LifeCycle, InactiveNodeWakesOnFirstActivationAndDisabledBehaviourOnlyAwakes) {
  auto n = Node::Create("n");
  n->SetActive(false);
  auto* a = AddRecorder(n.get(), "a");
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_FALSE(a->awoken());

  auto m = Node::Create("m");
  auto disabled = std::make_shared<Recorder>();
  disabled->label = "d";
  // Must come before the attachment, because attaching an enabled behaviour to an active node
  // calls OnEnable at once.
  disabled->set_enabled(false);
  m->AttachComponent(disabled);
  EXPECT_THAT(Take(), ElementsAre("d.Awake"));

  n->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));

  Player::Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
  // Enabled and disabled between two frames, the behaviour hears both changes, but no frame comes
  // by in which Start could run.
  disabled->set_enabled(true);
  EXPECT_THAT(Take(), ElementsAre("d.OnEnable"));
  disabled->set_enabled(false);
  EXPECT_THAT(Take(), ElementsAre("d.OnDisable"));
  EXPECT_FALSE(disabled->started());  // never updated while enabled, so never started
}

// The newcomer wakes in the middle of the Update phase but joins no phase of the running frame.
// Its LateUpdate is missing there too, because its Start has not run yet.
TEST_F(LifeCycle, ComponentAddedDuringUpdateStartsNextFrame) {
  auto n = Node::Create("n");
  auto* a = static_cast<Recorder*>(AddRecorder(n.get(), "a"));
  Player::Step(0.1f);
  Take();
  a->onUpdate = [n, a] {
    AddRecorder(n.get(), "late");
    a->onUpdate = nullptr;
  };
  Player::Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("a.Update", "late.Awake", "late.OnEnable", "a.LateUpdate"));
  Player::Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"));
}

// Destroy marks the object and leaves the work to the end of the frame. Then the whole subtree is
// disabled, parent before child, before the first OnDestroy runs.
TEST_F(LifeCycle, DestroyIsCarriedOutAtTheEndOfTheFrame) {
  auto root = Node::Create("root");
  auto child = Node::Create("child", root.get());
  auto* a = static_cast<Recorder*>(AddRecorder(root.get(), "p"));
  AddRecorder(child.get(), "c");
  WeakRef<Node> weakChild(child.get());
  WeakRef<Recorder> weakA(a);
  Player::Step(0.1f);
  Take();

  bool aliveDuringFrame = false;
  // Reads the state right after the request, within the same Update: the root is marked but alive,
  // and so is its child.
  a->onUpdate = [&] {
    Object::Destroy(root.get());
    aliveDuringFrame = root->alive() && root->destroyPending() && weakChild.alive();
  };
  Player::Step(0.1f);
  EXPECT_TRUE(aliveDuringFrame);
  // LateUpdate still ran: the object stays usable until the end of the frame.
  EXPECT_THAT(Take(), ElementsAre("p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable",
                                  "p.OnDestroy", "c.OnDestroy"));
  // The local shared pointers still hold both nodes in memory, so alive() can be asked. It reports
  // the state in the engine, not whether the memory exists, and weak references go dead with it.
  EXPECT_FALSE(root->alive());
  EXPECT_FALSE(child->alive());
  EXPECT_FALSE(weakChild.alive());
  EXPECT_EQ(weakA.get(), nullptr);
  EXPECT_EQ(Scene::Active()->rootCount(), 0);
  Player::Step(0.1f);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(LifeCycle, DestroyImmediateAndDelayedDestroy) {
  auto n = Node::Create("n");
  AddRecorder(n.get(), "a");
  Take();
  // Takes effect within the call, without waiting for a frame; a behaviour that never started
  // still hears OnDisable and OnDestroy because it was awake and enabled.
  Object::DestroyImmediate(n.get());
  EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
  EXPECT_FALSE(n->alive());

  auto later = Node::Create("later");
  // With steps of 0.1 the clock stands at 0.1 and 0.2 after two frames, short of 0.25, and the
  // third frame passes it.
  Object::Destroy(later.get(), 0.25f);
  Player::Step(0.1f);
  Player::Step(0.1f);
  EXPECT_TRUE(later->alive());
  Player::Step(0.1f);
  EXPECT_FALSE(later->alive());
}

// OnDestroy is the counterpart of Awake: the behaviour on the inactive node never woke, so its
// destruction is silent.
TEST_F(LifeCycle, OnDestroyOnlyForWokenComponentsAndSingleComponentDestroy) {
  auto n = Node::Create("n");
  n->SetActive(false);
  AddRecorder(n.get(), "sleeper");
  Object::DestroyImmediate(n.get());
  EXPECT_THAT(Take(), IsEmpty());

  auto m = Node::Create("m");
  auto* a = AddRecorder(m.get(), "a");
  AddRecorder(m.get(), "b");
  Take();
  Object::Destroy(a);
  // The three are the transform that comes with the node, a and b. The marked component still
  // counts until the frame ends.
  EXPECT_EQ(m->componentCount(), 3);
  Player::Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                  "a.OnDisable", "a.OnDestroy"));
  EXPECT_EQ(m->componentCount(), 2);
  EXPECT_TRUE(m->alive());

  // The transform goes only with its node.
  Object::DestroyImmediate(m->transform());
  EXPECT_TRUE(m->transform()->alive());
  EXPECT_TRUE(log.Contains(LogType::Error, "cannot be destroyed on its own"));
}

// A detached node belongs to no scene, so its behaviours do not even wake and frames pass them by.
// Joining a scene sets off the calls that attaching would have made.
TEST_F(LifeCycle, TemplatesOutsideScenesGetNoCallsUntilPlaced) {
  auto tpl = Node::CreateDetached("tpl");
  AddRecorder(tpl.get(), "t");
  EXPECT_FALSE(tpl->isLive());
  EXPECT_THAT(Take(), IsEmpty());
  Player::Step(0.1f);
  EXPECT_THAT(Take(), IsEmpty());
  tpl->SetParent(nullptr);  // joins the active scene
  EXPECT_EQ(tpl->scene(), Scene::Active());
  EXPECT_THAT(Take(), ElementsAre("t.Awake", "t.OnEnable"));
}

// The exception costs a just the rest of that one call: b.Update follows, and a still gets its
// LateUpdate in the same frame.
TEST_F(LifeCycle, ExceptionsInCallsAreLoggedAndTheFrameGoesOn) {
  auto n = Node::Create("n");
  auto* a = static_cast<Recorder*>(AddRecorder(n.get(), "a"));
  AddRecorder(n.get(), "b");
  Take();
  a->onUpdate = [] { throw std::runtime_error("boom"); };
  Player::Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
  EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
}

// The behaviour on the inactive node hears none of the events, and handlers added to quitting()
// run once along with the behaviours' own quit call.
TEST_F(LifeCycle, ApplicationEventsReachEnabledBehaviours) {
  auto n = Node::Create("n");
  AddRecorder(n.get(), "a");
  auto off = Node::Create("off");
  AddRecorder(off.get(), "off");
  off->SetActive(false);
  Take();
  int quitting = 0;
  Application::quitting().Add([&] { ++quitting; });
  Application::RaisePause(true);
  Application::RaisePause(false);
  Application::RaiseFocus(false);
  Application::RaiseQuit();
  EXPECT_THAT(Take(), ElementsAre("a.Pause", "a.Resume", "a.Blur", "a.Quit"));
  EXPECT_EQ(quitting, 1);
  EXPECT_FALSE(Application::isFocused());
  // Handlers and focus belong to the application and not to this test. The handler refers to a
  // local counter, so it must be gone before the test returns, and focus is put back.
  Application::quitting().Clear();
  Application::RaiseFocus(true);
}

TEST_F(LifeCycle, FramePhasesRunInOrder) {
  std::vector<std::string> order;
  std::vector<Player::HookId> ids;
  // The phases are listed out of order on purpose of the check: each hook records its enum value,
  // and the result must still come out as 0 to 8.
  const FramePhase phases[] = {FramePhase::Render,   FramePhase::Tweens,       FramePhase::Input,
                               FramePhase::Update,   FramePhase::EndOfFrame,   FramePhase::LateUpdate,
                               FramePhase::Routines, FramePhase::CanvasUpdate, FramePhase::FixedUpdate};
  for (FramePhase p : phases)
    ids.push_back(Player::AddHook(p, [&order, p] { order.push_back(std::to_string(static_cast<int>(p))); }));
  // The lower order value, -1, puts this hook ahead of the other Tweens hook, although it was
  // added later.
  ids.push_back(Player::AddHook(
      FramePhase::Tweens, [&order] { order.push_back("early-tweens"); }, -1));
  auto n = Node::Create("n");
  AddRecorder(n.get(), "a");
  Take();
  Player::Step(0.1f);
  // The hooks refer to the local order vector, so they must be removed before it goes out of
  // scope.
  for (auto id : ids) EXPECT_TRUE(Player::RemoveHook(id));
  EXPECT_THAT(order, ElementsAre("0", "1", "2", "3", "4", "early-tweens", "5", "6", "7", "8"));
  EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
}

// Queues a later layer keeps, filled by node callbacks; the reset hook must run after them.
class Queuer : public Behaviour {
  ENGINE_OBJECT(Queuer, Behaviour, "Tests.Queuer")

 public:
  // Not owned. It must be set before the node is destroyed, since OnDestroy uses it without a
  // check, and the vector must outlive the node.
  std::vector<std::string>* queue = nullptr;
  void OnDestroy() override { queue->push_back("destroyed"); }
};
ENGINE_OBJECT_DEFINE(Queuer)

TEST_F(LifeCycle, ResetHooksRunAfterTheWorldIsClosed) {
  std::vector<std::string> queue{"pending"};
  std::vector<std::string> ran;
  std::vector<Player::HookId> ids;
  // Removes the hooks even when the test ends early. It is declared after the vectors that the
  // hooks refer to, so its destructor runs before theirs. It holds ids by reference and so also
  // covers hooks added later.
  struct Unhook {
    std::vector<Player::HookId>& ids;
    ~Unhook() {
      for (auto id : ids) Player::RemoveHook(id);
    }
  } unhook{ids};
  ids.push_back(Player::AddResetHook([&] {
    ran.push_back("clear:" + std::to_string(queue.size()));
    queue.clear();
  }));
  // Placed between the two other hooks, so that the entry "later" proves the run continues after a
  // failure.
  ids.push_back(Player::AddResetHook([] { throw InvalidOperationException("hook failed"); }));
  Player::HookId later = Player::AddResetHook([&] { ran.push_back("later"); });
  ids.push_back(later);
  // An empty hook is not registered, and the returned id is 0.
  EXPECT_EQ(Player::AddResetHook(nullptr), 0u);

  auto n = Node::Create("n");
  // The queue starts with one entry and OnDestroy adds another. The hook therefore sees 2 if the
  // nodes are closed first and would see 1 if it ran too early.
  n->AddComponent<Queuer>()->queue = &queue;
  Player::Step(0.1f);
  Player::StepFrames(2, 0.1f);  // frames run no reset hooks
  EXPECT_TRUE(ran.empty());

  Player::Reset();
  // The node's OnDestroy queued before the hook cleared; a failing hook does not stop the rest.
  EXPECT_THAT(ran, ElementsAre("clear:2", "later"));
  EXPECT_TRUE(queue.empty());
  EXPECT_TRUE(log.Contains(LogType::Exception, "hook failed"));

  // Removal reports whether the hook was there. The id also stays in ids, so the guard asks once
  // more at the end and merely gets false.
  EXPECT_TRUE(Player::RemoveHook(later));
  EXPECT_FALSE(Player::RemoveHook(later));
  ran.clear();
  // Hooks stay registered across a reset. The queue was cleared and no node is left to add to it,
  // so the size is now 0.
  Player::Reset();
  EXPECT_THAT(ran, ElementsAre("clear:0"));
}

// Scaled time adds 0.5, then 0 at scale zero, then 20 at scale two, which makes 20.5. Unscaled
// time adds the plain steps: 0.5 + 0.25 + 10 = 10.75.
TEST_F(LifeCycle, ClocksFollowTimeScaleAndLongFramesAreNotClamped) {
  Player::Step(0.5f);
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_FLOAT_EQ(Time::time(), 0.5f);
  Time::set_timeScale(0.0f);
  Player::Step(0.25f);
  EXPECT_FLOAT_EQ(Time::time(), 0.5f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.75f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  Time::set_timeScale(2.0f);
  Player::Step(10.0f);  // a long frame advances the clocks by the whole gap
  EXPECT_FLOAT_EQ(Time::time(), 20.5f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 10.75f);
  // Once a maximum is set, it limits the unscaled clock as well: the step of 10 counts as 0.1 and
  // gives 10.85.
  Time::set_maximumDeltaTime(0.1f);
  Player::Step(10.0f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 10.85f);
  EXPECT_EQ(Time::frameCount(), 4);
  // float32 accumulation, as the scheduler's arithmetic assumes.
  Player::Reset();
  // The reset must have put the clock back to zero and the scale back to one; a scale still at two
  // would double the sum.
  for (int i = 0; i < 10; ++i) Player::Step(0.1f);
  float expect = 0.0f;
  for (int i = 0; i < 10; ++i) expect += 0.1f;
  // Compared without tolerance: adding 0.1f ten times in float does not give exactly 1, and a
  // clock kept in double or computed by multiplication would differ in the last bits.
  EXPECT_EQ(Time::time(), expect);
}

// Queued input takes effect with the next Step and is cleared by the one after. The callback
// samples the key once per frame, which gives false, true, false.
TEST_F(LifeCycle, BackKeyReleaseIsVisibleForExactlyOneFrame) {
  std::vector<bool> seen;
  auto n = Node::Create("n");
  auto* a = static_cast<Recorder*>(AddRecorder(n.get(), "a"));
  a->onUpdate = [&] { seen.push_back(Input::GetKeyUp(KeyCode::Escape)); };
  Player::Step(0.1f);
  Input::QueueKeyUp(KeyCode::Escape);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));  // not before its frame
  Player::Step(0.1f);
  Player::Step(0.1f);
  EXPECT_THAT(seen, ElementsAre(false, true, false));
  EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);

  // Both events fall into one frame and belong to the same pointer. They remain two events but
  // form a single touch, and the mouse position is that of the later one.
  Input::QueuePointer({0, PointerPhase::Down, {10, 20}, {}});
  Input::QueuePointer({0, PointerPhase::Move, {12, 20}, {}});
  Player::Step(0.1f);
  ASSERT_EQ(Input::pointerEvents().size(), 2u);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::mousePosition() == Vector2(12, 20));
  Input::QueuePointer({0, PointerPhase::Up, {12, 20}, {}});
  Player::Step(0.1f);
  // The released touch is still seen, as ended, in the frame of its release; then it is gone.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Player::Step(0.1f);
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
