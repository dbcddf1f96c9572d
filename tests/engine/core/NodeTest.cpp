/*
 * Checks the node tree: sibling order, changes of parent, transforms, lookup by path and by type,
 * active flags, and scenes. The tests build small trees with Node::Create, where a node without a
 * parent becomes a root of the active scene. Refused operations do not throw; they leave the tree
 * as it was and write an error that the fixture's log can be searched for. Three small component
 * types serve the lookups by type and count notifications.
 */
#include <gmock/gmock.h>

#include "Support.h"
#include "engine/core/Transform.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class Hierarchy : public engine_core_test::World {};

// Rotations and matrices in float leave small errors, so exact comparison would fail. Each axis is
// checked by itself, so a failure names the one that is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << "x";
  EXPECT_NEAR(a.y, b.y, eps) << "y";
  EXPECT_NEAR(a.z, b.z, eps) << "z";
}

std::vector<std::string> ChildNames(const Node& n) {
  std::vector<std::string> out;
  for (int i = 0; i < n.childCount(); ++i) out.push_back(n.GetChild(i)->name());
  return out;
}

// The base of a two-step type hierarchy: a search for Marker must also find SpecialMarker, but not
// the other way round.
class Marker : public Behaviour {
  ENGINE_OBJECT(Marker, Behaviour, "Tests.Marker")
};
ENGINE_OBJECT_DEFINE(Marker)
class SpecialMarker : public Marker {
  ENGINE_OBJECT(SpecialMarker, Marker, "Tests.SpecialMarker")
};
ENGINE_OBJECT_DEFINE(SpecialMarker)
class ChildCounter : public Component {
  ENGINE_OBJECT(ChildCounter, Component, "Tests.ChildCounter")

 public:
  // Counters rather than flags, so a notification sent twice fails the test as well as one that is
  // missing.
  int childrenChanged = 0, parentChanged = 0;
  void OnTransformChildrenChanged() override { ++childrenChanged; }
  void OnTransformParentChanged() override { ++parentChanged; }
};
ENGINE_OBJECT_DEFINE(ChildCounter)

TEST_F(Hierarchy, SiblingIndexMoves) {
  // The index is the node's place after the move, once it has been taken out: a moved to 2 in a,
  // b, c, d gives b, c, a, d. Indexes outside the range are clamped, so 99 becomes 3 and -5
  // becomes 0.
  struct Case {
    std::string node;
    int index;
    std::vector<std::string> expect;
  } cases[] = {
      {"a", 2, {"b", "c", "a", "d"}},  {"d", 0, {"d", "a", "b", "c"}}, {"b", 99, {"a", "c", "d", "b"}},
      {"c", -5, {"c", "a", "b", "d"}}, {"b", 1, {"a", "b", "c", "d"}}, {"a", 3, {"b", "c", "d", "a"}},
  };
  for (const auto& c : cases) {
    auto parent = Node::Create("parent");
    // The returned pointers are dropped at once; the parent keeps its children alive.
    for (const char* name : {"a", "b", "c", "d"}) Node::Create(name, parent.get());
    Node* n = parent->FindChild(c.node);
    n->SetSiblingIndex(c.index);
    EXPECT_THAT(ChildNames(*parent), ElementsAreArray(c.expect)) << c.node << " -> " << c.index;
    EXPECT_EQ(n->GetSiblingIndex(), std::clamp(c.index, 0, 3));
    // Letting go of the local pointer would not remove the parent, because the scene holds its
    // roots too.
    Object::DestroyImmediate(parent.get());
  }
  auto parent = Node::Create("parent");
  for (const char* name : {"a", "b", "c"}) Node::Create(name, parent.get());
  parent->FindChild("c")->SetAsFirstSibling();
  parent->FindChild("a")->SetAsLastSibling();
  EXPECT_THAT(ChildNames(*parent), ElementsAre("c", "b", "a"));
  // Roots of a scene keep an order too.
  auto r2 = Node::Create("r2");
  r2->SetAsFirstSibling();
  EXPECT_EQ(Scene::Active()->roots().front().get(), r2.get());
}

TEST_F(Hierarchy, ReparentKeepsLocalPlacementByDefault) {
  auto a = Node::Create("a");
  auto b = Node::Create("b");
  a->transform()->set_localPosition({10, 0, 0});
  b->transform()->set_localPosition({0, 5, 0});
  b->transform()->set_localEulerAngles({0, 90, 0});
  auto n = Node::Create("n", a.get());
  n->transform()->set_localPosition({1, 2, 3});
  // The local position stays (1, 2, 3), so the world position changes. The quarter turn about Y
  // makes it (3, 2, -1), and the parent's offset moves it to (3, 7, -1).
  n->SetParent(b.get());
  ExpectNear(n->transform()->localPosition(), {1, 2, 3});
  ExpectNear(n->transform()->position(), Vector3(0, 5, 0) + Quaternion::Euler(0, 90, 0) * Vector3(1, 2, 3));

  Vector3 world = n->transform()->position();
  // With true the world position is kept and the local one is worked out anew: (3, 7, -1) below a
  // parent at (10, 0, 0) becomes (-7, 7, -1).
  n->SetParent(a.get(), true);
  ExpectNear(n->transform()->position(), world);
  EXPECT_EQ(n->parent(), a.get());

  // A node cannot go below itself.
  a->SetParent(n.get());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "child of itself"));
}

// The chain mixes rotation, uniform scale on the root and uneven scale in the middle, so a wrong
// order of scale, rotation and translation shows up in the results.
TEST_F(Hierarchy, WorldAndLocalTransformsRoundTrip) {
  auto root = Node::Create("root");
  root->transform()->set_localPosition({3, -2, 7});
  root->transform()->set_localEulerAngles({10, 45, -30});
  root->transform()->set_localScale({2, 2, 2});
  auto mid = Node::Create("mid", root.get());
  mid->transform()->set_localPosition({0, 1, 0});
  mid->transform()->set_localEulerAngles({0, 0, 90});
  mid->transform()->set_localScale({0.5f, 3, 1});
  auto leaf = Node::Create("leaf", mid.get());
  Transform* t = leaf->transform();

  const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 9}};
  for (Vector3 p : points) ExpectNear(t->InverseTransformPoint(t->TransformPoint(p)), p);

  t->set_position({5, 6, 7});
  ExpectNear(t->position(), {5, 6, 7});
  // The local position is expressed in the parent's space, so it is the parent's transform that
  // must carry it back to the world position.
  ExpectNear(mid->transform()->TransformPoint(t->localPosition()), {5, 6, 7});
  ExpectNear(t->localToWorldMatrix().MultiplyPoint3x4({0, 0, 0}), {5, 6, 7});

  Quaternion want = Quaternion::Euler(20, 30, 40);
  // This sets the world rotation; since both ancestors are turned, the local rotation has to make
  // up for them.
  t->set_rotation(want);
  EXPECT_TRUE(t->rotation() == want);
  t->set_eulerAngles({0, 270, 0});
  ExpectNear(t->eulerAngles(), {0, 270, 0}, 1e-3f);

  // The two matrices must undo each other, so their product has to be the identity within float
  // error.
  Matrix4x4 m = t->localToWorldMatrix() * t->worldToLocalMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m(r, c), r == c ? 1.0f : 0.0f, 1e-4f);

  // Scale travels with the hierarchy; directions ignore it, vectors do not.
  ExpectNear(root->transform()->lossyScale(), {2, 2, 2});
  // The vector is first scaled to a length of 2 and then turned, whereas the direction below keeps
  // its length of 1.
  ExpectNear(root->transform()->TransformVector({1, 0, 0}), Quaternion::Euler(10, 45, -30) * Vector3(2, 0, 0));
  EXPECT_NEAR(root->transform()->TransformDirection({1, 0, 0}).magnitude(), 1.0f, 1e-5f);
}

TEST_F(Hierarchy, EulerConventionOnANode) {
  auto n = Node::Create("n");
  n->transform()->set_localEulerAngles({90, 30, 0});
  // Z, then X, then Y: forward turns straight down; up turns to forward, then 30 degrees to +x.
  ExpectNear(n->transform()->TransformDirection({0, 0, 1}), {0, -1, 0});
  ExpectNear(n->transform()->forward(), {0, -1, 0});
  ExpectNear(n->transform()->up(), {0.5f, 0, 0.8660254f});
  // With X at 90 degrees, turns about Y and Z act on the same axis and cannot be told apart.
  // Reading the angles back is expected to put the whole turn into Y and leave Z at 0.
  ExpectNear(n->transform()->localEulerAngles(), {90, 30, 0}, 1e-3f);
  n->transform()->set_localEulerAngles({-90, -30, 0});
  // Angles are read back between 0 and 360, so -90 returns as 270 and -30 as 330.
  ExpectNear(n->transform()->localEulerAngles(), {270, 330, 0}, 1e-3f);
  // The path arrow's pose: local rotation (90, a * 57.295776 - 90, 0).
  const float a = 0.5f;
  n->transform()->set_localEulerAngles({90, a * 57.295776f - 90, 0});
  // With a at 0.5 the angle is about 28.65 - 90 = -61.35, which reads back as 298.65.
  EXPECT_NEAR(n->transform()->localEulerAngles().y, a * 57.295776f - 90 + 360, 1e-3f);
}

TEST_F(Hierarchy, FindByNameAndPath) {
  auto root = Node::Create("root");
  auto a = Node::Create("a", root.get());
  auto b = Node::Create("b", a.get());
  auto hidden = Node::Create("hidden", root.get());
  auto deep = Node::Create("deep", hidden.get());
  hidden->SetActive(false);

  EXPECT_EQ(root->Find("a/b"), b.get());
  EXPECT_EQ(root->Find("hidden/deep"), deep.get());  // inactive nodes count below a node
  EXPECT_EQ(root->Find("a/x"), nullptr);
  // An empty path names the node itself.
  EXPECT_EQ(root->Find(""), root.get());
  EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
  EXPECT_EQ(Node::FindNode("b"), b.get());
  // A leading slash starts the global search at the scene roots, while a bare name is found at any
  // depth. The path() text below has no leading slash.
  EXPECT_EQ(Node::FindNode("/root/a/b"), b.get());
  EXPECT_EQ(Node::FindNode("deep"), nullptr);  // global search sees active nodes only
  EXPECT_EQ(b->path(), "root/a/b");
  EXPECT_TRUE(b->IsChildOf(root.get()));
}

TEST_F(Hierarchy, ComponentsByType) {
  auto root = Node::Create("root");
  auto child = Node::Create("child", root.get());
  auto off = Node::Create("off", root.get());
  off->SetActive(false);
  auto* m1 = root->AddComponent<Marker>();
  auto* s1 = child->AddComponent<SpecialMarker>();
  auto* m2 = child->AddComponent<Marker>();
  auto* s2 = off->AddComponent<SpecialMarker>();

  EXPECT_EQ(child->GetComponent<Marker>(), s1);  // first in order; derived types count
  EXPECT_THAT(child->GetComponents<Marker>(), ElementsAre(s1, m2));
  EXPECT_EQ(child->GetComponent(Marker::StaticType()), s1);
  // Inactive nodes are left out unless the argument is true, so s2 appears in the next check but
  // not in this one.
  EXPECT_THAT(root->GetComponentsInChildren<SpecialMarker>(), ElementsAre(s1));
  EXPECT_THAT(root->GetComponentsInChildren<SpecialMarker>(true), ElementsAre(s1, s2));
  // Asked for by the base type, with inactive nodes included, the result holds both Marker and
  // both SpecialMarker components.
  EXPECT_EQ(root->GetComponentsInChildren(Marker::StaticType(), true).size(), 4u);
  EXPECT_EQ(child->GetComponentInParent<Marker>(), s1);
  auto grand = Node::Create("grand", child.get());
  // The search starts at the node itself and climbs: grand has no marker, so the first one on
  // child answers.
  EXPECT_EQ(grand->GetComponentInParent<Marker>(), s1);
  EXPECT_EQ(grand->GetComponentInParent<SpecialMarker>(), s1);
  EXPECT_EQ(off->GetComponentInParent<Marker>(), m1);  // inactive nodes skipped
  EXPECT_EQ(off->GetComponentInParent<Marker>(true), s2);
  EXPECT_EQ(m1->node(), root.get());
  EXPECT_EQ(m1->transform(), root->transform());
  EXPECT_EQ(m1->name(), "root");
  EXPECT_EQ(root->GetComponent<Transform>(), root->transform());
}

TEST_F(Hierarchy, ActiveFlagsLayerAndNotifications) {
  auto root = Node::Create("root");
  auto child = Node::Create("child", root.get());
  auto* counter = root->AddComponent<ChildCounter>();
  auto* childCounter = child->AddComponent<ChildCounter>();
  auto other = Node::Create("other");
  // Moving the child tells the old parent that its children changed and the child that its parent
  // changed, once each. The root's counter was added after the child was created and so starts at
  // zero.
  child->SetParent(other.get());
  EXPECT_EQ(counter->childrenChanged, 1);
  EXPECT_EQ(childCounter->parentChanged, 1);
  Node::Create("x", other.get());
  Node::Create("y", other.get())->SetAsFirstSibling();

  root->set_layer(5);
  EXPECT_EQ(root->layer(), 5);
  root->SetActive(false);
  // A node created below an inactive parent has its own flag on but is not active in the
  // hierarchy.
  auto inner = Node::Create("inner", root.get());
  EXPECT_TRUE(inner->activeSelf());
  EXPECT_FALSE(inner->activeInHierarchy());

  // Scenes hold whole trees, so the call on a child takes its root and everything below it to the
  // persistent scene.
  Node::DontDestroyOnLoad(child.get());  // moves its root
  EXPECT_EQ(other->scene(), Scene::Persistent());
  EXPECT_EQ(child->scene(), Scene::Persistent());
  // Closing the scene destroys the root still in it, while the child has already moved out and
  // survives.
  Scene::Close(Scene::Active());
  EXPECT_FALSE(root->alive());
  EXPECT_TRUE(child->alive());
}

// Scene pointers held by callers must stay usable after closing: name and path remain, the nodes
// are gone, and searches by name or through the loaded scenes no longer find it.
TEST_F(Hierarchy, ClosedSceneStaysReadableAsUnloaded) {
  Scene* game = Scene::Create("Game", "Scenes/Game.scene");
  Scene::SetActive(game);
  auto hero = Node::Create("hero");
  Node::Create("sword", hero.get());
  ASSERT_EQ(hero->scene(), game);

  Scene::Close(game);
  // The held pointer reads as an empty, unloaded scene.
  EXPECT_FALSE(game->isLoaded());
  EXPECT_EQ(game->name(), "Game");
  EXPECT_EQ(game->path(), "Scenes/Game.scene");
  EXPECT_EQ(game->rootCount(), 0);
  EXPECT_TRUE(game->GetRootNodes().empty());
  EXPECT_FALSE(hero->alive());
  EXPECT_EQ(hero->scene(), nullptr);
  EXPECT_EQ(Scene::FindByName("Game"), nullptr);
  for (Scene* s : Scene::Loaded()) EXPECT_NE(s, game);

  // It can be closed again, but never becomes active or takes nodes.
  Scene::Close(game);
  Scene::SetActive(game);
  EXPECT_NE(Scene::Active(), game);
  // Created outside any scene, so a null scene after the call shows that the closed one did not
  // take it.
  auto late = Node::CreateDetached("late");
  game->MoveRoot(late.get());
  EXPECT_EQ(late->scene(), nullptr);
  EXPECT_EQ(game->rootCount(), 0);
  EXPECT_TRUE(log.Contains(LogType::Error, "Cannot move node 'late' into the closed scene 'Game'"));

  // The world reset closes every scene the same way.
  Scene* active = Scene::Active();
  Node::Create("n");
  Player::Reset();
  EXPECT_FALSE(active->isLoaded());
  EXPECT_EQ(active->rootCount(), 0);
  // After a reset the persistent scene must be available and loaded, so that nodes can be moved
  // there again.
  EXPECT_TRUE(Scene::Persistent()->isLoaded());
}

}  // namespace
