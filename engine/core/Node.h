#pragma once
// engine::Node: an object of the scene hierarchy (what scripts call a game object). It has a name,
// an active flag, a render layer (0..31), a tag, a Transform (always its first component; a UI
// node's is a RectTransform), further components, and ordered children. A node owns its
// components and children; a root node belongs to a Scene (Scene.h), which owns it. A node outside
// every scene (a template's tree, made with CreateDetached) receives no life-cycle calls.
//
//  Activity   activeSelf(); activeInHierarchy() is false when the node or an ancestor is inactive.
//             SetActive raises OnEnable/OnDisable (and Awake on first activation) on the
//             behaviours whose state it changes.
//  Hierarchy  SetParent(parent, worldPositionStays = false) keeps the local placement unless asked
//             to keep the world one; a null parent makes the node a root of its scene. Children
//             keep sibling order (later siblings draw on top and are hit first):
//             SetSiblingIndex(k) removes the node and inserts it so that its index becomes k
//             (clamped to 0..count-1); SetAsFirstSibling / SetAsLastSibling.
//  Finding    Find("a/b") below this node (inactive included); FindChild(name) among children;
//             Node::FindNode(name or "/root/a/b") among active nodes of the loaded scenes.
//  Components AddComponent<T>() (required components first; a Transform subtype replaces the
//             plain Transform), GetComponent<T>() (first in component order, derived types
//             count), GetComponents, GetComponent(s)InChildren(includeInactive),
//             GetComponentInParent(includeInactive), by TypeInfo for scripts and templates.
//  Scenes     scene() is the scene of the root (null for templates); DontDestroyOnLoad moves the
//             root to the persistent scene, which scene loads keep.
//  Messages   SendMessage(op, text) calls the components whose type registered op (Descriptor::
//             Message); used by Application::SendMessage.
// Destroy (Object::Destroy) destroys the subtree and every component on it.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Scene;
class Transform;

class Node : public Object {
  ENGINE_OBJECT(Node, Object, "engine.Node")

 public:
  // A root of the active scene.
  static std::shared_ptr<Node> Create(std::string name = "New Node");
  // A child of `parent` (identity local placement); with a null parent, a root of the active scene.
  static std::shared_ptr<Node> Create(std::string name, Node* parent);
  // A root outside every scene (templates): no life-cycle calls until placed in a scene.
  static std::shared_ptr<Node> CreateDetached(std::string name = "New Node");
  // Same as CreateDetached; used by the type factory.
  Node();
  ~Node() override;

  Transform* transform() const;

  bool activeSelf() const { return m_ActiveSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool value);
  // Active in the hierarchy and inside a scene: what life-cycle calls follow.
  bool isLive() const;
  int layer() const { return m_Layer; }
  void set_layer(int layer) { m_Layer = layer; }
  const std::string& tag() const { return m_Tag; }
  void set_tag(std::string tag) { m_Tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return m_Tag == tag; }

  Scene* scene() const;
  static void DontDestroyOnLoad(Node* node);

  Node* parent() const { return m_Parent; }
  Node* root();
  void SetParent(Node* parent, bool worldPositionStays = false);
  int childCount() const { return static_cast<int>(m_Children.size()); }
  // Null when out of range.
  Node* GetChild(int index) const;
  const std::vector<std::shared_ptr<Node>>& children() const { return m_Children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // The same final order as calling SetAsLastSibling on each listed child in turn (a child listed
  // twice ends where its last mention puts it; nodes that are not children are skipped), with
  // the children rearranged once and one children-changed notice, none when nothing moved.
  void MoveChildrenToEnd(std::span<Node* const> children);
  bool IsChildOf(const Node* ancestor) const;
  void DetachChildren();
  // Path relative to this node ("a/b/c"), inactive nodes included; null when missing.
  Node* Find(std::string_view path) const;
  Node* FindChild(std::string_view name) const;
  // An active node of a loaded scene by name, or by "/root/child" path from a scene root.
  static Node* FindNode(std::string_view nameOrPath);
  // "root/child/node", for messages and logs.
  std::string path() const;

  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);
  // Attaches an object made by the caller (it must not be attached elsewhere).
  Component* AttachComponent(std::shared_ptr<Component> component);
  const std::vector<std::shared_ptr<Component>>& components() const { return m_Components; }
  int componentCount() const { return static_cast<int>(m_Components.size()); }
  int GetComponentIndex(const Component* c) const;

  Component* GetComponent(const TypeInfo& type) const;
  std::vector<Component*> GetComponents(const TypeInfo& type) const;
  std::vector<Component*> GetComponentsInChildren(const TypeInfo& type, bool includeInactive = false) const;
  Component* GetComponentInParent(const TypeInfo& type, bool includeInactive = false) const;

  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(includeInactive, [&found](const Node& n) {
      found = n.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // Appends to `out` (whose storage a caller may reuse from frame to frame).
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    Walk(includeInactive, [&out](const Node& n) {
      for (const auto& c : n.m_Components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      return true;
    });
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Node* n = this; n; n = n->m_Parent) {
      if (!includeInactive && !n->activeInHierarchy()) continue;
      if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Node* n = this; n; n = n->m_Parent) {
      if (!includeInactive && !n->activeInHierarchy()) continue;
      for (auto* t : n->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }

  // Calls op(text) on each component that registered it; false when none did.
  bool SendMessage(const std::string& op, const std::string& text);

  // Pre-order walk of this node and its descendants; fn returns false to stop. Inactive subtrees
  // are skipped unless includeInactive.
  template <class F>
  bool Walk(bool includeInactive, F&& fn) const {
    if (!includeInactive && !activeInHierarchy()) return true;
    return WalkFrom(includeInactive, fn);
  }

 protected:
  bool DestroyNow() override;

 private:
  friend class Scene;
  friend class Component;
  friend class Transform;
  friend struct NodeAccess;

  template <class F>
  bool WalkFrom(bool includeInactive, F& fn) const {
    if (!fn(*this)) return false;
    for (const auto& c : m_Children) {
      if (!includeInactive && !c->m_ActiveSelf) continue;
      if (!c->WalkFrom(includeInactive, fn)) return false;
    }
    return true;
  }
  // Sends HandleBecameLive/Dead through the subtree after a change of live state.
  void PropagateLive(bool live);
  void Detach();
  void NotifyParentChanged(bool before);
  void NotifyChildrenChanged();
  Component* AddComponentImpl(const TypeInfo* type, std::shared_ptr<Component> made);

  std::vector<std::shared_ptr<Component>> m_Components;
  std::vector<std::shared_ptr<Node>> m_Children;
  Node* m_Parent = nullptr;
  Scene* m_Scene = nullptr;  // set on roots only
  std::string m_Tag = "Untagged";
  int m_Layer = 0;
  bool m_ActiveSelf = true;
  bool m_Destroying = false;
};

template <class T>
T* Node::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    return dynamic_cast<T*>(AddComponentImpl(&T::StaticType(), std::make_shared<T>()));
  else
    return dynamic_cast<T*>(AddComponentImpl(&T::StaticType(), nullptr));
}

template <class T>
T* Component::GetComponent() const {
  return m_Node ? m_Node->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return m_Node ? m_Node->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return m_Node ? m_Node->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return m_Node ? m_Node->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return m_Node ? m_Node->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace engine

#include "engine/core/Transform.h"
