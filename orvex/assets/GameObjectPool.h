#pragma once
// Orvex::GameObjectPool: instantiated node templates kept for reuse, keyed by the template's asset
// path. BorrowObject hands out a parked node (last returned first) or instantiates the template
// through the asset manager; ReturnObject parks a node under the pool's inactive container node,
// which survives scene loads. A node the pool did not make, or whose key it has no stack for, is
// destroyed instead. The pool never (de)activates nodes itself: parked nodes are inactive through
// their parent. Disposing destroys the container and what is parked in it; nodes on loan are left
// alone. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/WeakRef.h"
#include "orvex/scheduler/Disposable.h"

namespace Orvex {

class GameObjectPool : public Disposable {
 public:
  class PoolObject;
  using ResetCallback = std::function<void(engine::Node*)>;

  explicit GameObjectPool(const std::string& name);

  engine::Node* BorrowObject(const std::string& assetPath);
  // onReset (when given) is called with the node on every borrow, new or reused. A template that
  // cannot be instantiated raises InvalidOperationException naming the path.
  engine::Node* BorrowObject(const std::string& assetPath, const ResetCallback& onReset);
  void ReturnObject(engine::Node* go);

  engine::Node* container() const { return m_ObjectContainer.get(); }
  // Nodes parked under assetPath.
  size_t parkedCount(const std::string& assetPath) const;

 protected:
  void DisposeManagedObjects() override;

 private:
  engine::WeakRef<engine::Node> m_ObjectContainer;
  std::unordered_map<std::string, std::vector<engine::WeakRef<engine::Node>>> m_AssetObjects;
};

// Carried by every node the pool instantiates: the asset path it came from.
class GameObjectPool::PoolObject : public engine::Behaviour {
  ENGINE_OBJECT(PoolObject, engine::Behaviour, "Orvex.GameObjectPool.PoolObject")
 public:
  std::string key;

  static void Describe(engine::Descriptor<PoolObject>& d);
};

}  // namespace Orvex
