/*
 * Tests coroutines hosted by a component: when in a frame they resume, how they wait and nest, and
 * what ends them. The routines write marks with the current frame number into a shared call log,
 * and the host writes its own update calls there too, so one list shows their order. Tests start
 * work on the fixture's host, advance frames by hand in steps of 0.1, then check the log, the
 * returned handles or a counter. Expected frame numbers count every step taken, so adding or
 * removing a step shifts them.
 */
#include <gmock/gmock.h>

#include "Support.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"

using namespace engine;
using engine_core_test::Calls;
using ::testing::ElementsAre;

namespace {

// Logs its update calls with the frame number but without the "@" that Mark writes, so a test can
// either check where routines resume between them or filter them out.
class Host : public Behaviour {
  ENGINE_OBJECT(Host, Behaviour, "Tests.Host")

 public:
  void Update() override { Calls().push_back("Update" + std::to_string(Time::frameCount())); }
  void LateUpdate() override { Calls().push_back("LateUpdate" + std::to_string(Time::frameCount())); }
};
ENGINE_OBJECT_DEFINE(Host)

void Mark(const std::string& s) { Calls().push_back(s + "@" + std::to_string(Time::frameCount())); }

// A next-frame wait resumes between Update and LateUpdate, an end-of-frame wait after LateUpdate
// of the same frame.
Routine Frames() {
  Mark("begin");
  co_yield Yield::NextFrame();
  Mark("next");
  co_yield Yield::EndOfFrame();
  Mark("end");
  co_yield Yield::NextFrame();
  Mark("done");
}

// Waits after every mark, the last included, so Inner(2) started in frame 1 ends in frame 3. With
// n of 0 the body ends without yielding.
Routine Inner(int n) {
  for (int i = 0; i < n; ++i) {
    Mark("inner" + std::to_string(i));
    co_yield Yield::NextFrame();
  }
}

Routine Outer() {
  Mark("outer");
  co_yield Inner(2);
  Mark("after-inner");
  co_yield Inner(0);  // finishes at once: no frame lost
  Mark("after-empty");
}

Routine Waits(float seconds) {
  co_yield Yield::Seconds(seconds);
  Mark("waited");
}

Routine Throws() {
  co_yield Yield::NextFrame();
  throw std::runtime_error("routine failed");
}

class Routines : public engine_core_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    node = Node::Create("host");
    host = node->AddComponent<Host>();
  }
  std::shared_ptr<Node> node;
  // Not owning: the node holds the component, so a test that uses it after destroying the node
  // must take its own shared reference first.
  Host* host = nullptr;
};

TEST_F(Routines, NextFrameAndEndOfFrame) {
  Player::Step(0.1f);
  Calls().clear();
  host->StartCoroutine(Frames());  // runs at once up to its first wait
  Player::Step(0.1f);
  Player::Step(0.1f);
  EXPECT_THAT(Calls(),
              ElementsAre("begin@1", "Update2", "next@2", "LateUpdate2", "end@2", "Update3", "done@3", "LateUpdate3"));
  EXPECT_EQ(Coroutine::runningCount(), 0u);
}

TEST_F(Routines, StartedDuringUpdateWaitsAFullFrame) {
  auto hook = Player::AddHook(FramePhase::FixedUpdate, [&] {
    if (Time::frameCount() == 2) host->StartCoroutine(Frames());
  });
  Player::StepFrames(4, 0.1f);
  Player::RemoveHook(hook);
  std::vector<std::string> marks;
  // Only marks contain "@", so this drops the host's update entries.
  for (auto& c : Calls())
    if (c.find('@') != std::string::npos) marks.push_back(c);
  EXPECT_THAT(marks, ElementsAre("begin@2", "next@3", "end@3", "done@4"));
}

TEST_F(Routines, NestedRoutineRunsToItsEnd) {
  Player::Step(0.1f);
  Calls().clear();
  host->StartCoroutine(Outer());
  Player::StepFrames(3, 0.1f);
  std::vector<std::string> marks;
  for (auto& c : Calls())
    if (c.find('@') != std::string::npos) marks.push_back(c);
  EXPECT_THAT(marks, ElementsAre("outer@1", "inner0@1", "inner1@2", "after-inner@3", "after-empty@3"));
}

TEST_F(Routines, SecondsFollowScaledGameTime) {
  Player::Step(0.1f);
  Calls().clear();
  host->StartCoroutine(Waits(0.25f));  // due at 0.35
  Player::StepFrames(2, 0.1f);
  Time::set_timeScale(0.0f);
  Player::StepFrames(5, 0.1f);  // the game clock stands still at 0.3
  for (auto& c : Calls()) EXPECT_EQ(c.find("waited"), std::string::npos) << c;
  Time::set_timeScale(1.0f);
  Calls().clear();
  // The clock goes from 0.3 to 0.4 and passes 0.35. This is frame 9: one step before the start,
  // two running, five paused, then this one.
  Player::Step(0.1f);
  EXPECT_THAT(Calls(), ElementsAre("Update9", "waited@9", "LateUpdate9"));
}

TEST_F(Routines, WaitsForAnOperationAndAConditionAndAnotherRoutine) {
  auto op = std::make_shared<AsyncOperation>();
  bool flag = false;
  int step = 0;
  // Called again on each resume, with step choosing the stage; a returned Yield is the next wait
  // and nullopt ends the routine. The flag and step are captured by reference, so they must
  // outlive it.
  auto body = std::make_unique<FunctionRoutine>([&, op]() -> std::optional<Yield> {
    switch (step++) {
      case 0:
        return Yield::Until(op);
      case 1:
        Mark("op");
        return Yield::Until([&] { return flag; });
      case 2:
        Mark("flag");
        return std::nullopt;
    }
    return std::nullopt;
  });
  auto first = host->StartCoroutine(std::move(body));
  int waiterStep = 0;
  auto waiter = host->StartCoroutine(std::make_unique<FunctionRoutine>([&]() -> std::optional<Yield> {
    if (waiterStep++ == 0) return Yield::Wait(first);
    Mark("waiter");
    return std::nullopt;
  }));
  Player::StepFrames(2, 0.1f);
  op->set_progress(0.5f);
  EXPECT_EQ(op->progress(), 0.5f);
  op->Complete();
  Player::Step(0.1f);
  Player::Step(0.1f);
  // Frame 4 has already passed with the flag false, so the condition must be checked again in
  // frame 5.
  flag = true;
  Player::Step(0.1f);
  std::vector<std::string> marks;
  for (auto& c : Calls())
    if (c.find('@') != std::string::npos) marks.push_back(c);
  // The waiter resumes as soon as the routine it waits for ends, in the same frame.
  EXPECT_THAT(marks, ElementsAre("op@3", "flag@5", "waiter@5"));
  EXPECT_TRUE(first->done());
  EXPECT_TRUE(waiter->done());
}

TEST_F(Routines, StopDeactivateAndDestroyEndRoutines) {
  auto a = host->StartCoroutine(Waits(100));
  auto b = host->StartCoroutine(Waits(100));
  EXPECT_EQ(Coroutine::runningCount(), 2u);
  host->StopCoroutine(a);
  EXPECT_TRUE(a->done());
  host->set_enabled(false);  // disabling keeps routines running
  EXPECT_FALSE(b->done());
  host->set_enabled(true);
  node->SetActive(false);  // deactivating stops them
  EXPECT_TRUE(b->done());
  EXPECT_EQ(host->StartCoroutine(Waits(1)), nullptr);  // inactive: nothing starts
  EXPECT_TRUE(log.Contains(LogType::Warning, "inactive"));
  node->SetActive(true);
  auto c = host->StartCoroutine(Waits(100));
  auto keepHost = host->SharedFromThis<Host>();  // the node lets go of it when destroyed
  // Destruction is deferred: the routine is still running after this call and ends during the next
  // step.
  Object::Destroy(node.get());
  EXPECT_FALSE(c->done());
  Player::Step(0.1f);
  EXPECT_TRUE(c->done());
  EXPECT_EQ(host->StartCoroutine(Waits(1)), nullptr);  // destroyed owner
  EXPECT_EQ(Coroutine::runningCount(), 0u);
}

TEST_F(Routines, ExceptionEndsTheRoutineAndIsLogged) {
  auto r = host->StartCoroutine(Throws());
  // Starting runs only up to the yield, so the throw happens inside a step, which must log it and
  // not let it reach the test.
  Player::StepFrames(2, 0.1f);
  EXPECT_TRUE(r->done());
  EXPECT_TRUE(log.Contains(LogType::Exception, "routine failed"));
}

TEST_F(Routines, InvokeRunsAfterDelay) {
  int fired = 0;
  host->Invoke([&] { ++fired; }, 0.25f);
  // Two steps reach 0.2, short of the delay; the third reaches 0.3 and fires. The last three steps
  // show that it doesn't repeat.
  Player::StepFrames(2, 0.1f);
  EXPECT_EQ(fired, 0);
  Player::Step(0.1f);
  EXPECT_EQ(fired, 1);
  Player::StepFrames(3, 0.1f);
  EXPECT_EQ(fired, 1);
}

}  // namespace
