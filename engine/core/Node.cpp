/*
 * Maintains the node tree with its components and tells components when their placement or
 * liveness changes. A parent, or the scene's root list, owns its nodes through shared pointers
 * while the links upward are raw, so each move has to update both sides. SetActive and SetParent
 * compare liveness before and after a change and pass a flip to PropagateLive. Callbacks may alter
 * the tree, so notifications run over snapshots and recheck each entry first. The first component
 * slot is reserved for the transform.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeCycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ScratchStack.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Empty parts are dropped, so "/a//b/" gives "a" and "b", and an empty path gives no parts. The
// parts are views into the argument and must not outlive its text.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

// Fills the first slot directly, since AddComponentImpl expects a transform to be there already.
Node::Node() {
  auto t = std::make_shared<Transform>();
  t->m_Node = this;
  m_Components.push_back(std::move(t));
}

// Components and children may be held elsewhere and outlive this node, so their raw links back to
// it are cleared.
Node::~Node() {
  for (auto& c : m_Components) c->m_Node = nullptr;
  for (auto& c : m_Children) c->m_Parent = nullptr;
}

// The new node has neither parent nor scene, so it is not live and its components get no live
// callback until it is placed.
std::shared_ptr<Node> Node::CreateDetached(std::string name) {
  auto n = std::make_shared<Node>();
  n->set_name(std::move(name));
  return n;
}

std::shared_ptr<Node> Node::Create(std::string name) {
  auto n = CreateDetached(std::move(name));
  Scene* s = Scene::Active();
  n->m_Scene = s;
  s->m_Roots.push_back(n);
  return n;
}

std::shared_ptr<Node> Node::Create(std::string name, Node* parent) {
  if (!parent) return Create(std::move(name));
  auto n = CreateDetached(std::move(name));
  // With false the local placement is kept, so the node sits relative to its new parent.
  n->SetParent(parent, false);
  return n;
}

Transform* Node::transform() const {
  return m_Components.empty() ? nullptr : static_cast<Transform*>(m_Components.front().get());
}

// Looks only at the active flags; unlike isLive it ignores whether the tree is in a scene or being
// destroyed.
bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->m_Parent)
    if (!n->m_ActiveSelf) return false;
  return true;
}

// Live means that this node and all its ancestors are active and not being destroyed, and that the
// topmost one belongs to a scene.
bool Node::isLive() const {
  const Node* n = this;
  for (;;) {
    if (!n->m_ActiveSelf || n->m_Destroying || n->destroyed()) return false;
    if (!n->m_Parent) return n->m_Scene != nullptr;
    n = n->m_Parent;
  }
}

// Only a root stores its scene, so the answer is found at the top of the tree.
Scene* Node::scene() const {
  const Node* n = this;
  while (n->m_Parent) n = n->m_Parent;
  return n->m_Scene;
}

Node* Node::root() {
  Node* n = this;
  while (n->m_Parent) n = n->m_Parent;
  return n;
}

void Node::SetActive(bool value) {
  if (destroyed() || m_ActiveSelf == value) return;
  // A callback could release the last other reference to this node; this one keeps it alive until
  // the method returns.
  auto keep = SharedFromThis<Node>();
  const bool wasLive = isLive();
  m_ActiveSelf = value;
  // Under an inactive parent only the flag changes: the node was not live before and is not live
  // after, so nobody is told.
  if (isLive() != wasLive) PropagateLive(!wasLive);
}

namespace {

// Snapshots for the notifications below, reused so that moving nodes around (a list recycling
// its cells) allocates nothing once warm.
ScratchStack<std::shared_ptr<Node>>& NodeScratch() { return ScratchStack<std::shared_ptr<Node>>::Shared(); }
ScratchStack<std::shared_ptr<Component>>& ComponentScratch() {
  return ScratchStack<std::shared_ptr<Component>>::Shared();
}

}  // namespace

void Node::PropagateLive(bool live) {
  ScratchStack<std::shared_ptr<Node>>::Lease nodeLease(NodeScratch());
  std::vector<std::shared_ptr<Node>>& nodes = nodeLease.items();
  // Collects parents before children. An inactive child ends the descent, because nothing below it
  // was live before or becomes live now.
  auto collect = [&nodes](auto& self, Node& n) -> void {
    nodes.push_back(n.SharedFromThis<Node>());
    for (auto& c : n.m_Children)
      if (c->m_ActiveSelf) self(self, *c);
  };
  collect(collect, *this);
  for (auto& n : nodes) {
    // An earlier callback may have destroyed this node or changed its liveness since the snapshot.
    if (!n || n->destroyed() || n->isLive() != live) continue;
    ScratchStack<std::shared_ptr<Component>>::Lease lease(ComponentScratch());
    std::vector<std::shared_ptr<Component>>& comps = lease.items();
    // Copied because a callback may add or remove components while the loop runs.
    comps.assign(n->m_Components.begin(), n->m_Components.end());
    for (auto& c : comps) {
      if (c->m_Node != n.get() || c->destroyed()) continue;
      if (live)
        c->HandleBecameLive();
      else
        c->HandleBecameDead();
      // A callback may have flipped the node back; the next change will propagate itself.
      if (n->isLive() != live) break;
    }
  }
}

// Removes the owner's shared pointer, possibly the last one, so callers hold their own first.
// Afterwards the node has neither parent nor scene.
void Node::Detach() {
  StructureVersion::Advance();
  if (m_Parent) {
    auto& v = m_Parent->m_Children;
    v.erase(std::remove_if(v.begin(), v.end(), [this](const std::shared_ptr<Node>& c) { return c.get() == this; }),
            v.end());
    m_Parent = nullptr;
  } else if (m_Scene) {
    auto& v = m_Scene->m_Roots;
    v.erase(std::remove_if(v.begin(), v.end(), [this](const std::shared_ptr<Node>& c) { return c.get() == this; }),
            v.end());
    m_Scene = nullptr;
  }
}

// Tells the components of the whole subtree, inactive nodes included, since a move changes the
// ancestors of them all. SetParent calls it with true while the old parent is still in place and
// with false once the new one is set.
void Node::NotifyParentChanged(bool before) {
  ScratchStack<std::shared_ptr<Node>>::Lease nodeLease(NodeScratch());
  std::vector<std::shared_ptr<Node>>& nodes = nodeLease.items();
  Walk(true, [&nodes](const Node& n) {
    nodes.push_back(const_cast<Node&>(n).SharedFromThis<Node>());
    return true;
  });
  for (auto& n : nodes) {
    ScratchStack<std::shared_ptr<Component>>::Lease lease(ComponentScratch());
    std::vector<std::shared_ptr<Component>>& comps = lease.items();
    comps.assign(n->m_Components.begin(), n->m_Components.end());
    for (auto& c : comps) {
      if (c->m_Node != n.get()) continue;
      // A throwing callback is logged, so it cannot stop SetParent halfway through a move.
      LifeCycle::SafeCall([&] {
        if (before)
          c->OnBeforeTransformParentChanged();
        else
          c->OnTransformParentChanged();
      });
    }
  }
}

void Node::NotifyChildrenChanged() {
  if (destroyed() || m_Destroying) return;
  ScratchStack<std::shared_ptr<Component>>::Lease lease(ComponentScratch());
  std::vector<std::shared_ptr<Component>>& comps = lease.items();
  comps.assign(m_Components.begin(), m_Components.end());
  for (auto& c : comps)
    if (c->m_Node == this) LifeCycle::SafeCall([&] { c->OnTransformChildrenChanged(); });
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (destroyed() || m_Destroying) return;
  if (parent && (parent->destroyed() || parent->m_Destroying)) return;
  // Already in place. A null parent passes this test only for a node without a scene, which then
  // goes on to join the active scene as a root.
  if (parent == m_Parent && (parent || m_Scene)) return;
  // Attaching below itself would form a cycle, and every loop that climbs to the root would then
  // run forever.
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Error("Cannot make node '" + name() + "' a child of itself or of one of its descendants");
    return;
  }
  auto keep = SharedFromThis<Node>();
  Transform* t = transform();
  // World placement depends on the ancestors, so it is read before the node is detached.
  const Vector3 worldPos = t->position();
  const Quaternion worldRot = t->rotation();
  const Vector3 worldScale = t->lossyScale();
  const bool wasLive = isLive();
  Node* oldParent = m_Parent;
  // Read before Detach, which clears the scene of a root.
  Scene* oldScene = scene();

  NotifyParentChanged(true);
  Detach();
  if (parent) {
    parent->m_Children.push_back(keep);
    m_Parent = parent;
    StructureVersion::Advance();
  } else {
    // A root stays in its scene; a node taken out of a detached tree joins the active scene.
    Scene* s = oldScene ? oldScene : Scene::Active();
    s->m_Roots.push_back(keep);
    m_Scene = s;
  }
  if (worldPositionStays) {
    t->set_position(worldPos);
    t->set_rotation(worldRot);
    // Local scale is world scale divided by the parent's: 6 under a parent scaled by 2 becomes 3.
    // An axis where the parent's scale is 0 gets 0 instead of a division by zero.
    Vector3 ps = parent ? parent->transform()->lossyScale() : Vector3::one();
    t->set_localScale({ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                       ps.z != 0 ? worldScale.z / ps.z : 0.0f});
  }
  NotifyParentChanged(false);
  if (oldParent) oldParent->NotifyChildrenChanged();
  if (parent) parent->NotifyChildrenChanged();
  // Asked again only after the notifications, since their callbacks may have changed it.
  const bool nowLive = isLive();
  if (nowLive != wasLive) PropagateLive(nowLive);
}

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return m_Children[static_cast<std::size_t>(index)].get();
}

// Searches the owner's list. The result is also 0 for a node with neither parent nor scene.
int Node::GetSiblingIndex() const {
  const std::vector<std::shared_ptr<Node>>* v = nullptr;
  if (m_Parent)
    v = &m_Parent->m_Children;
  else if (m_Scene)
    v = &m_Scene->m_Roots;
  if (!v) return 0;
  for (std::size_t i = 0; i < v->size(); ++i)
    if ((*v)[i].get() == this) return static_cast<int>(i);
  return 0;
}

// The index is the final position, clamped to the list. Moving A to 2 in A, B, C, D first leaves
// B, C, D, then gives B, C, A, D.
void Node::SetSiblingIndex(int index) {
  std::vector<std::shared_ptr<Node>>* v = nullptr;
  if (m_Parent)
    v = &m_Parent->m_Children;
  else if (m_Scene)
    v = &m_Scene->m_Roots;
  if (!v || v->empty()) return;
  const int count = static_cast<int>(v->size());
  index = std::clamp(index, 0, count - 1);
  const int current = GetSiblingIndex();
  if (current == index) return;
  // Holds a reference while the node is out of the list, which may be its only owner.
  std::shared_ptr<Node> self = (*v)[static_cast<std::size_t>(current)];
  v->erase(v->begin() + current);
  v->insert(v->begin() + index, std::move(self));
  if (m_Parent) m_Parent->NotifyChildrenChanged();
}

void Node::SetAsLastSibling() {
  if (m_Parent)
    SetSiblingIndex(m_Parent->childCount() - 1);
  else if (m_Scene)
    SetSiblingIndex(m_Scene->rootCount() - 1);
}

// Puts the listed children last, in list order, with a repeated child placed by its last mention.
// For children A, B, C, D and the list C, A, C the result is B, D, A, C.
void Node::MoveChildrenToEnd(std::span<Node* const> children) {
  if (destroyed() || m_Destroying || children.empty()) return;
  // Already the last children in this order (so no child is listed twice): nothing moves. The
  // steady state of a sorted list.
  if (children.size() <= m_Children.size() &&
      std::equal(children.begin(), children.end(), m_Children.end() - static_cast<std::ptrdiff_t>(children.size()),
                 [](Node* listed, const std::shared_ptr<Node>& child) { return listed == child.get(); }))
    return;
  // (child, its last position in the list), sorted by child for lookups. Nothing calls out while
  // it is in use, so one scratch list serves every call.
  struct Mention {
    Node* child;
    std::size_t last;
    std::size_t index;  // among this node's children
  };
  // These lists are shared by all nodes and have no lock, so calls must not run on two threads at
  // once.
  static auto* mentions = new std::vector<Mention>();
  static auto* order = new std::vector<std::size_t>();
  mentions->clear();
  // Null entries and nodes that are not children of this one are skipped.
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i] && children[i]->m_Parent == this) mentions->push_back({children[i], i, 0});
  if (mentions->empty()) return;
  // Within one child the latest mention sorts first, so the unique step below, which keeps the
  // first of equals, keeps that one.
  std::sort(mentions->begin(), mentions->end(), [](const Mention& a, const Mention& b) {
    return a.child != b.child ? std::less<Node*>()(a.child, b.child) : a.last > b.last;
  });
  mentions->erase(std::unique(mentions->begin(), mentions->end(),
                              [](const Mention& a, const Mention& b) { return a.child == b.child; }),
                  mentions->end());
  // The unlisted children keep their order, then the listed ones by their last mention.
  order->clear();
  for (std::size_t i = 0; i < m_Children.size(); ++i) {
    Node* c = m_Children[i].get();
    // The binary search relies on the order by child from the sort above; the match records where
    // the child stands now.
    auto it = std::lower_bound(mentions->begin(), mentions->end(), c,
                               [](const Mention& m, Node* n) { return std::less<Node*>()(m.child, n); });
    if (it != mentions->end() && it->child == c)
      it->index = i;
    else
      order->push_back(i);
  }
  // Back to list order. In the example above order becomes 1, 3, 0, 2.
  std::sort(mentions->begin(), mentions->end(), [](const Mention& a, const Mention& b) { return a.last < b.last; });
  for (const Mention& m : *mentions) order->push_back(m.index);
  bool moved = false;
  // If every index maps to itself the order is already right, and no change is announced.
  for (std::size_t i = 0; i < order->size() && !moved; ++i) moved = (*order)[i] != i;
  if (!moved) return;
  ScratchStack<std::shared_ptr<Node>>::Lease lease(NodeScratch());
  std::vector<std::shared_ptr<Node>>& arranged = lease.items();
  arranged.reserve(m_Children.size());
  // Moving leaves null pointers in m_Children until the swap, so nothing may call out in between.
  for (std::size_t i : *order) arranged.push_back(std::move(m_Children[i]));
  m_Children.swap(arranged);
  NotifyChildrenChanged();
}

// A node counts as a child of itself, which callers such as a cycle check can rely on.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->m_Parent)
    if (n == ancestor) return true;
  return false;
}

void Node::DetachChildren() {
  // SetParent erases from m_Children, so the loop needs its own copy.
  std::vector<std::shared_ptr<Node>> kids = m_Children;
  for (auto& c : kids) c->SetParent(nullptr, true);
}

Node* Node::FindChild(std::string_view name) const {
  for (const auto& c : m_Children)
    if (c->name() == name) return c.get();
  return nullptr;
}

// Follows direct children part by part and takes the first with a matching name, active or not. An
// empty path returns this node.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  for (std::string_view part : SplitPath(path)) {
    n = n->FindChild(part);
    if (!n) return nullptr;
  }
  return const_cast<Node*>(n);
}

Node* Node::FindNode(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  std::vector<Scene*> scenes = Scene::Loaded();
  // Appended last, so a match in the loaded scenes comes first.
  scenes.push_back(Scene::Persistent());
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::vector<std::string_view> parts = SplitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    // Parts are matched from a root downwards. A match that is not active in the hierarchy is
    // passed over and the search goes on with the next root.
    for (Scene* s : scenes)
      for (const auto& r : s->roots()) {
        if (r->name() != parts[0]) continue;
        Node* n = r.get();
        for (std::size_t i = 1; n && i < parts.size(); ++i) n = n->FindChild(parts[i]);
        if (n && n->activeInHierarchy()) return n;
      }
    return nullptr;
  }
  for (Scene* s : scenes)
    for (const auto& r : s->roots()) {
      Node* found = nullptr;
      r->Walk(false, [&](const Node& n) {
        if (n.name() == nameOrPath) found = const_cast<Node*>(&n);
        // Returning false ends the walk at the first match.
        return found == nullptr;
      });
      if (found) return found;
    }
  return nullptr;
}

std::string Node::path() const {
  std::string p = name();
  for (const Node* n = m_Parent; n; n = n->m_Parent) p = n->name() + "/" + p;
  return p;
}

void Node::DontDestroyOnLoad(Node* node) {
  if (!node || node->destroyed()) return;
  // Moves the whole tree the node belongs to, since only roots can change scene this way.
  Scene::Persistent()->MoveRoot(node->root());
}

Component* Node::AddComponent(const TypeInfo& type) { return AddComponentImpl(&type, nullptr); }

Component* Node::AttachComponent(std::shared_ptr<Component> component) {
  if (!component) return nullptr;
  if (component->m_Node) {
    Log::Error("Component is already attached to node '" + component->m_Node->name() + "'");
    return nullptr;
  }
  // Fetched in its own statement, because the order in which arguments are evaluated is
  // unspecified and the pointer is moved in the call.
  const TypeInfo* t = &component->GetType();
  return AddComponentImpl(t, std::move(component));
}

Component* Node::AddComponentImpl(const TypeInfo* type, std::shared_ptr<Component> made) {
  if (destroyed() || m_Destroying) return nullptr;
  if (!made) {
    made = std::dynamic_pointer_cast<Component>(type->Create());
    if (!made) {
      Log::Error("Cannot add a component of type " + type->fullName() + " (abstract or not a component)");
      return nullptr;
    }
  }
  // From here the object's actual type decides, whatever type was asked for.
  type = &made->GetType();
  auto keep = SharedFromThis<Node>();

  // Required components are added first, so they are present when this one becomes live. A type
  // that requires itself is skipped, as adding it would recurse without end.
  for (const TypeInfo* req : type->requiredComponents())
    if (req != type && !GetComponent(*req)) AddComponent(*req);

  if (type->IsA(Transform::StaticType())) {
    Transform* old = transform();
    // The existing transform is already of this type or a more derived one, so it is returned and
    // the new object is dropped.
    if (old->GetType().IsA(*type)) return old;
    // Only a type derived from the current one may take its place; two unrelated transform types
    // cannot share a node.
    if (!type->IsA(old->GetType())) {
      Log::Error("Node '" + name() + "' already has a transform of type " + old->GetType().fullName());
      return nullptr;
    }
    auto* nt = static_cast<Transform*>(made.get());
    // The local placement carries over, so the node does not jump when its transform is replaced.
    nt->m_LocalPosition = old->m_LocalPosition;
    nt->m_LocalRotation = old->m_LocalRotation;
    nt->m_LocalScale = old->m_LocalScale;
    // Keeps the old transform alive while its slot is overwritten.
    std::shared_ptr<Component> oldHolder = m_Components.front();
    old->m_Node = nullptr;
    old->MarkDestroyed();
    made->m_Node = this;
    m_Components.front() = made;
    StructureVersion::Advance();
    if (isLive()) made->HandleBecameLive();
    return made.get();
  }

  if (type->disallowMultiple()) {
    for (const auto& c : m_Components)
      if (&c->GetType() == type) {
        Log::Warning("Node '" + name() + "' can hold only one " + type->fullName());
        return nullptr;
      }
  }
  // The owner is set before HandleBecameLive, so callbacks can already reach their node.
  made->m_Node = this;
  m_Components.push_back(made);
  // Only a live node can be above an enabled element; a template being read or a hidden screen
  // being filled moves nothing a memo holds (it becomes live through an enabling, which counts).
  const bool live = isLive();
  if (live) StructureVersion::Advance();
  if (live) made->HandleBecameLive();
  return made.get();
}

int Node::GetComponentIndex(const Component* c) const {
  for (std::size_t i = 0; i < m_Components.size(); ++i)
    if (m_Components[i].get() == c) return static_cast<int>(i);
  return -1;
}

// Returns the first match in slot order; a component of a derived type matches too.
Component* Node::GetComponent(const TypeInfo& type) const {
  for (const auto& c : m_Components)
    if (c->GetType().IsA(type)) return c.get();
  return nullptr;
}

std::vector<Component*> Node::GetComponents(const TypeInfo& type) const {
  std::vector<Component*> out;
  for (const auto& c : m_Components)
    if (c->GetType().IsA(type)) out.push_back(c.get());
  return out;
}

std::vector<Component*> Node::GetComponentsInChildren(const TypeInfo& type, bool includeInactive) const {
  std::vector<Component*> out;
  Walk(includeInactive, [&](const Node& n) {
    for (const auto& c : n.m_Components)
      if (c->GetType().IsA(type)) out.push_back(c.get());
    return true;
  });
  return out;
}

Component* Node::GetComponentInParent(const TypeInfo& type, bool includeInactive) const {
  for (const Node* n = this; n; n = n->m_Parent) {
    // Skips an inactive node but keeps climbing, since an ancestor further up may still be active.
    if (!includeInactive && !n->activeInHierarchy()) continue;
    if (Component* c = n->GetComponent(type)) return c;
  }
  return nullptr;
}

// Returns true when at least one component has a handler for the message, even if that handler
// threw, as SafeCall logs the exception. The copied list lets handlers add or remove components.
bool Node::SendMessage(const std::string& op, const std::string& text) {
  bool any = false;
  std::vector<std::shared_ptr<Component>> comps = m_Components;
  for (auto& c : comps) {
    if (c->m_Node != this) continue;
    if (const MessageHandler* h = c->GetType().FindMessage(op)) {
      any = true;
      LifeCycle::SafeCall([&] { (*h)(*c, text); });
    }
  }
  return any;
}

// Works in passes over the subtree: mark everything, tell live components they are dead, run
// HandleDestroy, detach, then dismantle. A nested call on a node already marked returns at once,
// so a callback cannot start the same work twice.
bool Node::DestroyNow() {
  if (m_Destroying) return true;
  auto keep = SharedFromThis<Node>();
  std::vector<std::shared_ptr<Node>> nodes;
  std::vector<bool> wasLive;
  Walk(true, [&](const Node& n) {
    if (!n.m_Destroying) {
      nodes.push_back(const_cast<Node&>(n).SharedFromThis<Node>());
      // Recorded before any node is marked, because isLive is false as soon as the mark is set.
      wasLive.push_back(n.isLive());
    }
    return true;
  });
  for (auto& n : nodes) n->m_Destroying = true;

  // All components hear that they are dead before the first HandleDestroy, so none is destroyed
  // while another in the tree still counts as live.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!wasLive[i]) continue;
    std::vector<std::shared_ptr<Component>> comps = nodes[i]->m_Components;
    for (auto& c : comps)
      if (c->m_Node == nodes[i].get()) c->HandleBecameDead();
  }
  for (auto& n : nodes) {
    std::vector<std::shared_ptr<Component>> comps = n->m_Components;
    for (auto& c : comps)
      if (c->m_Node == n.get()) c->HandleDestroy();
  }

  // Read before Detach clears it; the old parent is told once the node is out of its list.
  Node* oldParent = m_Parent;
  Detach();
  if (oldParent) oldParent->NotifyChildrenChanged();

  // Goes through the nodes in reverse order of the walk. The snapshot owns them, so clearing the
  // child lists frees none of them during the loop.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    Node& n = **it;
    // The transform stays attached so that a stale handle can still read the node's placement.
    for (std::size_t k = 0; k < n.m_Components.size(); ++k) {
      if (k > 0) n.m_Components[k]->m_Node = nullptr;
      n.m_Components[k]->MarkDestroyed();
    }
    // Keeps only the transform's slot and releases the node's hold on the other components.
    n.m_Components.resize(n.m_Components.empty() ? 0 : 1);
    for (auto& c : n.m_Children) c->m_Parent = nullptr;
    n.m_Children.clear();
    // Descendants are marked destroyed here; this node itself is left unmarked by this method.
    if (&n != this) {
      n.m_Parent = nullptr;
      n.MarkDestroyed();
    }
  }
  return true;
}

}  // namespace engine
