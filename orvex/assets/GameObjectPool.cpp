/*
 * Keeps one stack of weak references per asset path and stamps each new copy with the path it came
 * from. Borrowing pops a stack or instantiates; returning reads the stamp to find the stack again,
 * so callers hand back a node without naming its path.
 */
#include "orvex/assets/GameObjectPool.h"

#include <algorithm>

#include "engine/base/Exception.h"
#include "orvex/assets/Assets.h"

namespace Orvex {

GameObjectPool::GameObjectPool(const std::string& name) {
  std::shared_ptr<engine::Node> container = engine::Node::Create("#ObjectPool#" + name);
  container->SetActive(false);
  engine::Node::DontDestroyOnLoad(container.get());
  m_ObjectContainer = container;
}

engine::Node* GameObjectPool::BorrowObject(const std::string& assetPath) { return BorrowObject(assetPath, nullptr); }

engine::Node* GameObjectPool::BorrowObject(const std::string& assetPath, const ResetCallback& onReset) {
  // Indexing creates the stack on the first borrow of a path; ReturnObject parks only where it
  // finds one.
  auto& stack = m_AssetObjects[assetPath];
  // A parked node destroyed behind the pool's back is dropped rather than handed out.
  while (!stack.empty() && !stack.back().alive()) stack.pop_back();
  engine::Node* node = nullptr;
  if (stack.empty()) {
    std::shared_ptr<engine::Node> made = Assets::InstantiatePrefab(assetPath);
    if (!made)
      throw engine::InvalidOperationException("Can't instantiate the template [" + assetPath + "] for the pool");
    made->AddComponent<PoolObject>()->key = assetPath;
    node = made.get();
  } else {
    node = stack.back().get();
    stack.pop_back();
  }
  // A reused node is still a child of the inactive container here, while a new one is not; the
  // pool moves neither.
  if (onReset) onReset(node);
  return node;
}

void GameObjectPool::ReturnObject(engine::Node* go) {
  if (!engine::IsAlive(go)) return;
  auto* marker = go->GetComponent<PoolObject>();
  engine::Node* container = m_ObjectContainer.get();
  if (marker && !marker->key.empty() && container) {
    auto it = m_AssetObjects.find(marker->key);
    if (it != m_AssetObjects.end()) {
      // Returning a parked node again must not hand it out twice.
      if (std::find(it->second.begin(), it->second.end(), go) == it->second.end()) it->second.emplace_back(go);
      go->SetParent(container, false);
      return;
    }
  }
  // A node still on loan when the pool is disposed ends here if returned later, since its stack is
  // gone.
  engine::Object::Destroy(go);
}

size_t GameObjectPool::parkedCount(const std::string& assetPath) const {
  auto it = m_AssetObjects.find(assetPath);
  return it == m_AssetObjects.end() ? 0 : it->second.size();
}

void GameObjectPool::DisposeManagedObjects() {
  // Clearing drops only weak references; the parked nodes go with the container, their parent.
  m_AssetObjects.clear();
  engine::Object::Destroy(m_ObjectContainer.get());
}

}  // namespace Orvex
