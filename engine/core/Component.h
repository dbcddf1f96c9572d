#pragma once
// engine::Component: something attached to a Node (the node owns it). node() and transform() lead
// back to the owner; name() is the node's name. Component lookups forward to the node.
// Hierarchy notifications reach every component of the affected nodes:
//   OnBeforeTransformParentChanged / OnTransformParentChanged (the node or an ancestor moved),
//   OnTransformChildrenChanged (a child was added, removed or moved among its siblings).
// Behaviour (Behaviour.h) adds the enabled flag and the life-cycle calls.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Node;
class Transform;

class Component : public Object {
  ENGINE_OBJECT(Component, Object, "engine.Component")

 public:
  Component() = default;
  ~Component() override;

  // The owner; null once the component has been destroyed.
  Node* node() const { return m_Node; }
  Transform* transform() const;
  const std::string& name() const override;
  void set_name(std::string name) override;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  bool SendMessage(const std::string& op, const std::string& text) const;

  virtual void OnBeforeTransformParentChanged() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}

 protected:
  // Life-cycle plumbing, driven by the node (Behaviour implements the calls):
  // the node became active in a scene (or the component was added to such a node) ...
  virtual void HandleBecameLive() {}
  // ... stopped being active (deactivated, moved out of the scene, or about to be destroyed) ...
  virtual void HandleBecameDead() {}
  // ... or is being destroyed (after HandleBecameDead).
  virtual void HandleDestroy() {}
  bool DestroyNow() override;

 private:
  friend class Node;
  friend class Transform;
  friend struct NodeAccess;
  Node* m_Node = nullptr;
};

}  // namespace engine
