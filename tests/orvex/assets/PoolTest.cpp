/*
 * Checks the life of pooled nodes: borrowing takes a parked node or makes an instance of the
 * template, returning parks it under the pool's container, and disposing ends what is parked. A
 * node carries the key it was borrowed under, and that key decides whether a pool takes it back or
 * destroys it. Destruction through the pool is deferred, so tests run the pending destroys before
 * they check that a node is gone.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "orvex/assets/GameObjectPool.h"
#include "orvex/scheduler/Disposable.h"
#include "tests/orvex/assets/Support.h"

namespace assets_test {
namespace {

using engine::Node;
using Orvex::GameObjectPool;

class PoolTest : public AssetsWorld {};

TEST_F(PoolTest, BorrowReturnBorrowGivesTheSameNodeAndResetsEveryTime) {
  auto pool = Orvex::Disposable::Make<GameObjectPool>("views");
  Node* container = pool->container();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->name(), "#ObjectPool#views");
  // Parked nodes are hidden by this inactive parent and not by a flag of their own. The persistent
  // scene keeps the container from going away with a scene change.
  EXPECT_FALSE(container->activeSelf());
  EXPECT_EQ(container->scene(), engine::Scene::Persistent());

  std::vector<Node*> resets;
  auto onReset = [&](Node* n) { resets.push_back(n); };
  Node* a = pool->BorrowObject("UI/Views/Login", onReset);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "Login");
  ASSERT_NE(a->GetComponent<GameObjectPool::PoolObject>(), nullptr);
  EXPECT_EQ(a->GetComponent<GameObjectPool::PoolObject>()->key, "UI/Views/Login");
  EXPECT_TRUE(Bundle("views").used) << "the instance is tracked against its bundle";

  // The position is set to show that returning does not reset it; putting a node back in order is
  // left to the reset callback.
  a->transform()->set_localPosition({1, 2, 3});
  pool->ReturnObject(a);
  EXPECT_EQ(a->parent(), container);
  EXPECT_FALSE(a->activeInHierarchy());
  EXPECT_TRUE(a->activeSelf()) << "the pool never deactivates a node itself";
  EXPECT_EQ(a->transform()->localPosition(), engine::Vector3(1, 2, 3));
  pool->ReturnObject(a);
  EXPECT_EQ(pool->parkedCount("UI/Views/Login"), 1u) << "a second return parks it once";

  Node* b = pool->BorrowObject("UI/Views/Login", onReset);
  EXPECT_EQ(b, a);
  EXPECT_EQ(b->parent(), container) << "the borrower moves it";
  // The one parked node is out on loan again, so this borrow has to make a new instance.
  Node* c = pool->BorrowObject("UI/Views/Login");
  EXPECT_NE(c, a);
  // The callback ran twice for the same node: once when it was new and once when it was reused.
  // The third borrow passed no callback.
  EXPECT_EQ(resets, (std::vector<Node*>{a, a}));
  engine::Object::DestroyImmediate(c);
  pool->Dispose();
}

TEST_F(PoolTest, ForeignNodesAreDestroyedAndKeysCrossPools) {
  auto first = Orvex::Disposable::Make<GameObjectPool>("first");
  auto second = Orvex::Disposable::Make<GameObjectPool>("second");
  Node* node = first->BorrowObject("UI/Views/Shop");
  second->BorrowObject("UI/Views/Shop");  // gives `second` a stack for the key
  second->ReturnObject(node);
  EXPECT_EQ(node->parent(), second->container()) << "the key is only the asset path";

  Node* unknown = first->BorrowObject("UI/Widgets/Item");
  auto other = Orvex::Disposable::Make<GameObjectPool>("other");
  other->ReturnObject(unknown);
  // The node is marked but still exists until the pending destroys run, so it can be read here.
  EXPECT_TRUE(unknown->destroyPending()) << "a key this pool never saw";

  std::shared_ptr<Node> plain = Node::Create("plain");
  first->ReturnObject(plain.get());
  EXPECT_TRUE(plain->destroyPending()) << "no PoolObject";
  engine::Object::ProcessPendingDestroys();
  for (auto* p : {first.get(), second.get(), other.get()}) p->Dispose();
}

TEST_F(PoolTest, DisposeDestroysParkedNodesOnlyAndLaterReturnsDestroy) {
  auto pool = Orvex::Disposable::Make<GameObjectPool>("disposed");
  Node* parked = pool->BorrowObject("UI/Views/Login");
  Node* loaned = pool->BorrowObject("UI/Views/Login");
  // Moves the node out of the container, which is destroyed by Dispose and would take its children
  // with it.
  loaned->SetParent(nullptr);
  pool->ReturnObject(parked);
  engine::WeakRef<Node> parkedRef(parked), loanedRef(loaned);
  engine::WeakRef<Node> container(pool->container());

  pool->Dispose();
  // A second Dispose must do nothing.
  pool->Dispose();
  engine::Object::ProcessPendingDestroys();
  EXPECT_FALSE(container.alive());
  EXPECT_FALSE(parkedRef.alive());
  ASSERT_TRUE(loanedRef.alive());
  // The pool has no place to park nodes any more, so a late return destroys the node instead of
  // leaving it in the scene.
  pool->ReturnObject(loaned);
  engine::Object::ProcessPendingDestroys();
  EXPECT_FALSE(loanedRef.alive());
}

TEST_F(PoolTest, ATemplateThatCannotBeInstantiatedFailsTheBorrow) {
  auto pool = Orvex::Disposable::Make<GameObjectPool>("missing");
  EXPECT_THROW(pool->BorrowObject("UI/Views/Nowhere"), engine::InvalidOperationException);
  // The failed borrow must leave neither a parked entry nor a half-made child in the container.
  EXPECT_EQ(pool->parkedCount("UI/Views/Nowhere"), 0u);
  EXPECT_EQ(pool->container()->childCount(), 0);
  pool->Dispose();
}

}  // namespace
}  // namespace assets_test
