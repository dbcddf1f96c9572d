#include "engine/core/Clone.h"

#include <unordered_map>

#include "engine/core/LifeCycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// Builds the copy without the side effects of the public calls (required components, life cycle).
struct NodeAccess {
  static void AppendComponent(Node& n, std::shared_ptr<Component> c) {
    c->m_Node = &n;
    n.m_Components.push_back(std::move(c));
  }
  static void AppendChild(Node& parent, std::shared_ptr<Node> child) {
    child->m_Parent = &parent;
    parent.m_Children.push_back(std::move(child));
  }
};

namespace {

class MapRemap : public ObjectRemap {
 public:
  std::unordered_map<const Object*, std::shared_ptr<Object>> map;
  std::shared_ptr<Object> Map(const std::shared_ptr<Object>& original) const override {
    auto it = map.find(original.get());
    return it == map.end() ? original : it->second;
  }
};

class IdentityRemap : public ObjectRemap {
 public:
  std::shared_ptr<Object> Map(const std::shared_ptr<Object>& original) const override { return original; }
};

struct Pair {
  const Component* src;
  Component* dst;
};

std::shared_ptr<Node> CopyTree(const Node& src, MapRemap& remap, std::vector<Pair>& pairs) {
  auto copy = Node::CreateDetached(src.name());
  copy->SetActive(src.activeSelf());
  copy->set_layer(src.layer());
  copy->set_tag(src.tag());
  copy->set_hideFlags(src.hideFlags());
  remap.map[&src] = copy;

  const auto& comps = src.components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    const Component& c = *comps[i];
    Component* made = nullptr;
    if (i == 0) {
      if (&c.GetType() != &Transform::StaticType()) copy->AddComponent(c.GetType());
      made = copy->transform();
    } else {
      auto fresh = std::dynamic_pointer_cast<Component>(c.GetType().Create());
      if (!fresh) {
        Log::Warning("Cannot copy component " + c.GetType().fullName() + " of node '" + src.name() + "'");
        continue;
      }
      made = fresh.get();
      NodeAccess::AppendComponent(*copy, std::move(fresh));
    }
    made->set_hideFlags(c.hideFlags());
    remap.map[&c] = made->SharedFromThis<Object>();
    pairs.push_back({&c, made});
  }
  for (const auto& child : src.children()) NodeAccess::AppendChild(*copy, CopyTree(*child, remap, pairs));
  return copy;
}

void CopyFields(const Object& src, Object& dst, const ObjectRemap& remap) {
  for (const FieldInfo& f : dst.GetType().fields()) {
    try {
      f.copy(src, dst, remap);
    } catch (const std::exception& e) {
      Log::Error("Field " + f.name + " of " + dst.GetType().fullName() + " could not be copied: " + e.what());
    }
  }
}

void AfterLoad(Object& o) {
  LifeCycle::SafeCall([&o] { o.OnAfterDeserialize(); });
}

std::shared_ptr<Node> CopyDetached(const Node& original, MapRemap& remap) {
  std::vector<Pair> pairs;
  auto copy = CopyTree(original, remap, pairs);
  for (auto& p : pairs) CopyFields(*p.src, *p.dst, remap);
  for (auto& p : pairs) AfterLoad(*p.dst);
  return copy;
}

// Sets the copy's local placement so that its world placement is (position, rotation) under parent.
void PlaceWorld(Node& copy, Node* parent, Vector3 position, Quaternion rotation) {
  Transform* t = copy.transform();
  if (parent) {
    Transform* pt = parent->transform();
    t->set_localPosition(pt->InverseTransformPoint(position));
    t->set_localRotation(Quaternion::Inverse(pt->rotation()) * rotation);
  } else {
    t->set_localPosition(position);
    t->set_localRotation(rotation);
  }
}

void Place(const std::shared_ptr<Node>& copy, Node* parent) {
  if (parent && !parent->destroyed()) copy->SetParent(parent, false);
  else Scene::Active()->MoveRoot(copy.get());
}

}  // namespace

std::shared_ptr<Node> InstantiateDetached(const Node& original) {
  MapRemap remap;
  return CopyDetached(original, remap);
}

std::shared_ptr<Node> Instantiate(const Node& original, Node* parent, bool worldPositionStays) {
  MapRemap remap;
  auto copy = CopyDetached(original, remap);
  if (worldPositionStays && parent)
    PlaceWorld(*copy, parent, original.transform()->position(), original.transform()->rotation());
  Place(copy, parent);
  return copy;
}

std::shared_ptr<Node> Instantiate(const Node& original, Vector3 position, Quaternion rotation, Node* parent) {
  MapRemap remap;
  auto copy = CopyDetached(original, remap);
  PlaceWorld(*copy, parent, position, rotation);
  Place(copy, parent);
  return copy;
}

Component* InstantiateComponent(const Component& original, Node* parent, bool worldPositionStays) {
  const Node* node = original.node();
  if (!node) return nullptr;
  MapRemap remap;
  auto copy = CopyDetached(*node, remap);
  if (worldPositionStays && parent)
    PlaceWorld(*copy, parent, node->transform()->position(), node->transform()->rotation());
  auto it = remap.map.find(&original);
  std::shared_ptr<Object> keep = it == remap.map.end() ? nullptr : it->second;
  Place(copy, parent);
  auto* c = dynamic_cast<Component*>(keep.get());
  return c && !c->destroyed() ? c : nullptr;
}

std::shared_ptr<Object> InstantiateObject(const Object& original) {
  if (auto* n = dynamic_cast<const Node*>(&original)) return Instantiate(*n);
  if (auto* c = dynamic_cast<const Component*>(&original)) {
    Component* made = InstantiateComponent(*c);
    return made ? made->SharedFromThis<Object>() : nullptr;
  }
  std::shared_ptr<Object> copy = original.GetType().Create();
  if (!copy) {
    Log::Error("Cannot copy an object of type " + original.GetType().fullName());
    return nullptr;
  }
  copy->set_name(original.name());
  copy->set_hideFlags(original.hideFlags());
  CopyFields(original, *copy, IdentityRemap());
  AfterLoad(*copy);
  return copy;
}

}  // namespace engine
