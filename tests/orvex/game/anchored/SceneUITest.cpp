// Scene-anchored UI: placement through the main camera, the drawing order, and elements or
// targets that go away.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "engine/ui/RectTransform.h"
#include "orvex/game/anchored/SceneUI.h"

namespace {

using engine::Vector2;
using engine::Vector3;
constexpr float kDt = 1.0f / 60;

class SceneUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Player::Reset();
    engine::Screen::SetResolution(800, 600);
    canvasNode = engine::Node::Create("Canvas");
    canvas = canvasNode->AddComponent<engine::RectTransform>();
    canvas->set_sizeDelta(Vector2(800, 600));
    canvas->set_pivot(Vector2(0.5f, 0.5f));
    manager = canvasNode->AddComponent<SceneUIManager>();
  }
  void TearDown() override { engine::Player::Reset(); }

  engine::Camera* MakeCamera() {
    cameraNode = engine::Node::Create("Main Camera");
    cameraNode->set_tag(engine::Camera::kMainCameraTag);
    return cameraNode->AddComponent<engine::Camera>();
  }
  engine::Transform* Unit(Vector3 at) {
    auto n = engine::Node::Create("unit");
    n->transform()->set_position(at);
    units.push_back(n);
    return n->transform();
  }
  SceneUI* Element(const char* name, engine::Transform* target, int priority, Vector3 offset = {}) {
    auto n = engine::Node::Create(name);
    n->AddComponent<engine::RectTransform>();
    auto* ui = n->AddComponent<SceneUI>();
    ui->Set(target, offset.x, offset.y, offset.z, priority);
    return ui;
  }
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> out;
    for (const auto& c : canvasNode->children()) out.push_back(c->name());
    return out;
  }
  // What the manager must give: the viewport point spread over the canvas around its pivot.
  static Vector2 Expected(const engine::Camera& cam, Vector3 world, Vector2 size, Vector2 pivot) {
    const Vector3 v = cam.WorldToViewportPoint(world);
    return {v.x * size.x - size.x * pivot.x, v.y * size.y - size.y * pivot.y};
  }

  std::shared_ptr<engine::Node> canvasNode, cameraNode;
  std::vector<std::shared_ptr<engine::Node>> units;
  engine::RectTransform* canvas = nullptr;
  SceneUIManager* manager = nullptr;
};

TEST_F(SceneUITest, ElementsArePlacedAtTheirTargetsScreenPointsAroundTheCanvasPivot) {
  engine::Camera* cam = MakeCamera();
  struct Case {
    Vector3 target, offset;
    Vector2 pivot;
  } cases[] = {
      {{0, 0, 10}, {}, {0.5f, 0.5f}},         // the view's centre over a centred pivot
      {{1, 0, 10}, {0, 2, 0}, {0.5f, 0.5f}},  // offset in world units
      {{-3, 1, 20}, {}, {0, 0}},              // bottom-left pivot
      {{2, -1, 5}, {0, 0, 5}, {1, 1}},
      {{0, 0, -10}, {}, {0.5f, 0.5f}},  // behind the camera: placed like any other point
  };
  for (const Case& c : cases) {
    canvas->set_pivot(c.pivot);
    SceneUI* ui = Element("e", Unit(c.target), 0, c.offset);
    manager->AddUI(ui);  // placed at once
    const Vector2 want = Expected(*cam, c.target + c.offset, Vector2(800, 600), c.pivot);
    EXPECT_NEAR(ui->position().x, want.x, 1e-3f);
    EXPECT_NEAR(ui->position().y, want.y, 1e-3f);
    manager->Clear();
  }
  canvas->set_pivot(Vector2(0.5f, 0.5f));
  SceneUI* centre = Element("centre", Unit({0, 0, 10}), 0);
  manager->AddUI(centre);
  EXPECT_EQ(centre->position().x, 0.0f);
  EXPECT_EQ(centre->position().y, 0.0f);

  // The target moves during an update; the element follows in the same frame's late update.
  SceneUI* follower = Element("follower", Unit({0, 0, 10}), 0);
  manager->AddUI(follower);
  follower->target->set_position(Vector3(2, 1, 10));
  engine::Player::Step(kDt);
  const Vector2 want = Expected(*cam, Vector3(2, 1, 10), Vector2(800, 600), Vector2(0.5f, 0.5f));
  EXPECT_NEAR(follower->position().x, want.x, 1e-3f);
  EXPECT_NEAR(follower->position().y, want.y, 1e-3f);
}

TEST_F(SceneUITest, HigherPriorityThenLowerOnScreenThenFurtherRightIsDrawnOnTop) {
  MakeCamera();
  // Later children draw on top. Each case: elements (name, x, y on the screen via the target,
  // priority) and the expected child order.
  struct El {
    const char* name;
    Vector3 at;
    int priority;
  };
  struct Case {
    std::vector<El> elements;
    std::vector<std::string> order;
  } cases[] = {
      // Priority 2 wins wherever it is, above or below, left or right.
      {{{"p2", {0, 3, 10}, 2}, {"p1", {0, -3, 10}, 1}}, {"p1", "p2"}},
      {{{"p2", {0, -3, 10}, 2}, {"p1", {0, 3, 10}, 1}}, {"p1", "p2"}},
      {{{"p1", {-2, 0, 10}, 1}, {"p2", {2, 0, 10}, 2}, {"p0", {0, -4, 10}, 0}}, {"p0", "p1", "p2"}},
      // Equal priority: the one lower on the screen on top.
      {{{"low", {0, -2, 10}, 1}, {"high", {0, 2, 10}, 1}}, {"high", "low"}},
      // Equal priority and height: the one further right on top.
      {{{"right", {2, 0, 10}, 1}, {"left", {-2, 0, 10}, 1}}, {"left", "right"}},
      // Negative priorities order the same way.
      {{{"a", {0, 0, 10}, -1}, {"b", {0, 0, 10}, -5}}, {"b", "a"}},
  };
  for (const Case& c : cases) {
    std::vector<SceneUI*> added;
    for (const El& e : c.elements) {
      SceneUI* ui = Element(e.name, Unit(e.at), e.priority);
      manager->AddUI(ui);
      added.push_back(ui);
    }
    engine::Player::Step(kDt);
    EXPECT_EQ(ChildNames(), c.order);
    std::vector<SceneUI*> list = manager->sceneUIList();
    ASSERT_EQ(list.size(), c.order.size());
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->node()->name(), c.order[i]);
    manager->Clear();
    for (SceneUI* ui : added) engine::Object::DestroyImmediate(ui->node());
  }
}

TEST_F(SceneUITest, WithoutACameraElementsKeepTheirPositionsAndAreStillOrdered) {
  SceneUI* a = Element("a", Unit({0, 0, 10}), 1);
  SceneUI* b = Element("b", Unit({0, 0, 10}), 1);
  a->set_position(Vector2(10, -50));
  b->set_position(Vector2(20, 40));
  manager->AddUI(a);
  manager->AddUI(b);
  engine::Player::Step(kDt);
  EXPECT_EQ(a->position(), Vector2(10, -50));
  EXPECT_EQ(b->position(), Vector2(20, 40));
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"b", "a"}));  // a is lower: on top

  engine::Camera* cam = MakeCamera();  // once a camera exists they follow
  engine::Player::Step(kDt);
  EXPECT_EQ(a->position(), Expected(*cam, Vector3(0, 0, 10), Vector2(800, 600), Vector2(0.5f, 0.5f)));
}

TEST_F(SceneUITest, RemoveAndClearChangeOnlyTheListAndTwiceAddedElementsAreListedTwice) {
  MakeCamera();
  SceneUI* a = Element("a", Unit({0, 1, 10}), 0);
  SceneUI* b = Element("b", Unit({0, -1, 10}), 0);
  SceneUI* stranger = Element("stranger", Unit({0, 0, 10}), 0);
  manager->AddUI(a);
  manager->AddUI(a);
  manager->AddUI(b);
  EXPECT_EQ(manager->count(), 3);
  manager->RemoveUI(stranger);  // not listed: nothing happens
  manager->RemoveUI(nullptr);
  EXPECT_EQ(manager->count(), 3);
  EXPECT_EQ(stranger->node()->parent(), nullptr);
  manager->RemoveUI(a);  // the first occurrence only
  EXPECT_EQ(manager->count(), 2);
  engine::Player::Step(kDt);
  EXPECT_EQ(manager->sceneUIList(), (std::vector<SceneUI*>{a, b}));

  manager->Clear();
  EXPECT_EQ(manager->count(), 0);
  const Vector2 kept = a->position();
  a->target->set_position(Vector3(5, 5, 10));
  engine::Player::Step(kDt);
  EXPECT_EQ(a->position(), kept);  // no longer followed
  EXPECT_EQ(a->node()->parent(), canvasNode.get());
  EXPECT_FALSE(a->node()->destroyed());
  EXPECT_THROW(manager->AddUI(nullptr), engine::ArgumentNullException);
}

TEST_F(SceneUITest, AbsentTargetsKeepTheElementAndGoneElementsLeaveTheList) {
  MakeCamera();
  SceneUI* orphan = Element("orphan", Unit({0, 2, 10}), 1);
  SceneUI* lower = Element("lower", Unit({0, -2, 10}), 1);
  SceneUI* doomed = Element("doomed", Unit({0, 0, 10}), 3);
  manager->AddUI(orphan);
  manager->AddUI(lower);
  manager->AddUI(doomed);
  const Vector2 before = orphan->position();
  engine::Object::DestroyImmediate(orphan->target->node());
  engine::Object::DestroyImmediate(doomed->node());
  // The lower element moves up past the orphan: the orphan must still be ordered by its kept
  // position.
  lower->target->set_position(Vector3(0, 4, 10));
  engine::Player::Step(kDt);
  EXPECT_EQ(orphan->position(), before);
  EXPECT_EQ(manager->count(), 2);
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"lower", "orphan"}));

  // A target set to nothing is absent too.
  lower->Set(nullptr, 0, 0, 0, 1);
  const Vector2 kept = lower->position();
  engine::Player::Step(kDt);
  EXPECT_EQ(lower->position(), kept);
}

// A listener on the manager's node that, when the walk rearranges the elements, destroys one
// element, takes another out of the list and adds a newcomer.
class Meddler : public engine::Component {
  ENGINE_OBJECT(Meddler, engine::Component, "Test.Meddler")
 public:
  SceneUIManager* manager = nullptr;
  engine::Node* victim = nullptr;
  SceneUI* removed = nullptr;
  SceneUI* added = nullptr;
  void OnTransformChildrenChanged() override {
    if (victim) engine::Object::DestroyImmediate(std::exchange(victim, nullptr));
    if (removed) manager->RemoveUI(std::exchange(removed, nullptr));
    if (added) manager->AddUI(std::exchange(added, nullptr));
  }
};
ENGINE_OBJECT_DEFINE(Meddler)

TEST_F(SceneUITest, ListenersThatChangeTheListDuringTheWalkBreakNothing) {
  MakeCamera();
  SceneUI* first = Element("first", Unit({0, 1, 10}), 0);
  SceneUI* doomed = Element("doomed", Unit({0, 0, 10}), 0);
  SceneUI* dropped = Element("dropped", Unit({0, -1, 10}), 0);
  SceneUI* last = Element("last", Unit({1, -2, 10}), 0);
  SceneUI* newcomer = Element("newcomer", Unit({0, 3, 10}), 0);
  for (SceneUI* ui : {first, doomed, dropped, last}) manager->AddUI(ui);
  engine::Player::Step(kDt);
  auto* meddler = canvasNode->AddComponent<Meddler>();
  meddler->manager = manager;
  meddler->victim = doomed->node();
  meddler->removed = dropped;
  meddler->added = newcomer;
  first->target->set_position(Vector3(0, -3, 10));  // first goes to the bottom: the walk moves it
  engine::Player::Step(kDt);
  EXPECT_EQ(manager->sceneUIList(), (std::vector<SceneUI*>{last, first, newcomer}));
  engine::Player::Step(kDt);  // the newcomer, highest on the screen, is drawn first
  EXPECT_EQ(manager->sceneUIList(), (std::vector<SceneUI*>{newcomer, last, first}));
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"dropped", "newcomer", "last", "first"}));
}

TEST_F(SceneUITest, AnElementAddedBeforeTheManagerStartsFindsTheCanvas) {
  engine::Camera* cam = MakeCamera();
  auto other = engine::Node::Create("Other canvas");
  auto* rect = other->AddComponent<engine::RectTransform>();
  rect->set_sizeDelta(Vector2(400, 200));
  rect->set_pivot(Vector2(0, 0));
  auto* fresh = other->AddComponent<SceneUIManager>();
  ASSERT_FALSE(fresh->started());
  SceneUI* ui = Element("e", Unit({1, 1, 10}), 0);
  fresh->AddUI(ui);
  EXPECT_EQ(ui->position(), Expected(*cam, Vector3(1, 1, 10), Vector2(400, 200), Vector2(0, 0)));
  EXPECT_EQ(ui->node()->parent(), other.get());
}

// Counts the children-changed notices its node hears.
class ChildWatcher : public engine::Component {
  ENGINE_OBJECT(ChildWatcher, engine::Component, "Test.ChildWatcher")
 public:
  int notices = 0;
  void OnTransformChildrenChanged() override { ++notices; }
};
ENGINE_OBJECT_DEFINE(ChildWatcher)

TEST(MoveChildrenToEnd, RearrangesOnceAndNotNoticeablyWhenTheOrderHolds) {
  engine::Player::Reset();
  auto parent = engine::Node::Create("parent");
  auto* watcher = parent->AddComponent<ChildWatcher>();
  std::vector<engine::Node*> c;
  for (int i = 0; i < 4; ++i) c.push_back(engine::Node::Create(std::to_string(i), parent.get()).get());
  watcher->notices = 0;
  struct Case {
    std::vector<int> list;
    std::vector<std::string> after;
    int notices;
  } cases[] = {
      {{2, 3}, {"0", "1", "2", "3"}, 0},     // already the last children in this order
      {{3, 2}, {"0", "1", "3", "2"}, 1},     // one rearrangement, one notice
      {{0, 0, 1}, {"3", "2", "0", "1"}, 1},  // a repeat counts at its last mention
      {{2, 0, 1}, {"3", "2", "0", "1"}, 0},  // the tail again
      {{1, 3, 1}, {"2", "0", "3", "1"}, 1},
  };
  for (const Case& k : cases) {
    std::vector<engine::Node*> list;
    for (int i : k.list) list.push_back(c[static_cast<std::size_t>(i)]);
    watcher->notices = 0;
    parent->MoveChildrenToEnd(list);
    std::vector<std::string> names;
    for (const auto& child : parent->children()) names.push_back(child->name());
    EXPECT_EQ(names, k.after);
    EXPECT_EQ(watcher->notices, k.notices);
  }
  engine::Player::Reset();
}

// The walk's one rearrangement gives what moving each node to the end in turn gives, for lists
// with repeats and with nodes of other parents.
TEST(MoveChildrenToEnd, MatchesMovingEachChildToTheEndInTurn) {
  engine::Player::Reset();
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + static_cast<int>(rng() % 12);
    auto one = engine::Node::Create("one"), two = engine::Node::Create("two"), other = engine::Node::Create("x");
    std::vector<engine::Node*> a, b;
    for (int i = 0; i < n; ++i) {
      a.push_back(engine::Node::Create(std::to_string(i), one.get()).get());
      b.push_back(engine::Node::Create(std::to_string(i), two.get()).get());
    }
    auto stranger = engine::Node::Create("s", other.get());
    std::vector<engine::Node*> listA, listB;
    const int k = static_cast<int>(rng() % (2 * n + 1));
    for (int i = 0; i < k; ++i) {
      const int pick = static_cast<int>(rng() % (n + 1));
      listA.push_back(pick == n ? stranger.get() : a[pick]);
      listB.push_back(pick == n ? stranger.get() : b[pick]);
    }
    for (engine::Node* c : listA)
      if (c->parent() == one.get()) c->SetAsLastSibling();
    two->MoveChildrenToEnd(listB);
    ASSERT_EQ(one->childCount(), two->childCount());
    for (int i = 0; i < n; ++i) ASSERT_EQ(one->GetChild(i)->name(), two->GetChild(i)->name()) << "round " << round;
    EXPECT_EQ(stranger->parent(), other.get());
    engine::Object::DestroyImmediate(one.get());
    engine::Object::DestroyImmediate(two.get());
    engine::Object::DestroyImmediate(other.get());
  }
  engine::Player::Reset();
}

}  // namespace
