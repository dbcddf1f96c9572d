/*
 * Copies node trees, components and other objects in passes: empty copies are made and entered in
 * a map from original to copy, fields are copied through that map, after-load hooks run, and last
 * a node copy is placed. The map must be complete before the first field is copied, since a
 * reference whose target has no entry keeps pointing at the original. CopyDetached runs the passes
 * for a node tree, and InstantiateObject repeats them for a lone object. Placing comes last
 * because it can wake the copied behaviours, which then find their fields filled.
 */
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
    StructureVersion::Advance();
  }
  // The parent owns the child through m_Children; m_Parent is a plain pointer back, so both sides
  // must be set together.
  static void AppendChild(Node& parent, std::shared_ptr<Node> child) {
    child->m_Parent = &parent;
    StructureVersion::Advance();
    parent.m_Children.push_back(std::move(child));
  }
};

namespace {

class MapRemap : public ObjectRemap {
 public:
  std::unordered_map<const Object*, std::shared_ptr<Object>> map;
  std::shared_ptr<Object> Map(const std::shared_ptr<Object>& original) const override {
    auto it = map.find(original.get());
    // An object with no entry maps to itself, which is how references leading out of the copied
    // tree are kept.
    return it == map.end() ? original : it->second;
  }
};

struct Pair {
  const Component* src;
  Component* dst;
};

// Fills `pairs` in tree order, a node's components before those of its children; fields and
// after-load hooks later follow that order.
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
    // Index 0 is handled as the transform: the destination is the copy's own transform(), after
    // adding the original's type if that is not exactly Transform.
    if (i == 0) {
      if (&c.GetType() != &Transform::StaticType()) copy->AddComponent(c.GetType());
      made = copy->transform();
    } else {
      auto fresh = std::dynamic_pointer_cast<Component>(c.GetType().Create());
      if (!fresh) {
        Log::Warning("Cannot copy component " + c.GetType().fullName() + " of node '" + src.name() + "'");
        // A skipped component gets neither a pair nor a map entry, so the later passes leave it
        // out.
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

// Nodes and components are excluded because CopyTree alone decides which of them are copied.
bool IsRecord(const Object& o) { return o.GetType().isRecord() && !o.IsA<Node>() && !o.IsA<Component>(); }

// Makes an empty copy of every record `src` holds (directly, in lists, or through other
// records) and enters it in the remap, so that every reference to a record, strong or weak,
// maps to the same copy whichever field is copied first. Fields are filled in afterwards.
void CollectRecords(const Object& src, MapRemap& remap, std::vector<std::pair<const Object*, Object*>>& records) {
  // The lambda receives itself as `self` so that it can descend into lists within lists.
  auto visit = [&](auto& self, const FieldValue& v) -> void {
    if (v.type() == FieldType::List) {
      for (const auto& e : v.AsList()) self(self, e);
      return;
    }
    if (v.type() != FieldType::ObjectRef) return;
    const std::shared_ptr<Object>& r = v.AsObject();
    // The map test also ends cycles: if A holds B and B holds A, the second visit to A finds its
    // entry and returns.
    if (!r || !r->alive() || !IsRecord(*r) || remap.map.count(r.get())) return;
    std::shared_ptr<Object> copy = r->GetType().Create();
    if (!copy) {
      Log::Warning("Cannot copy record " + r->GetType().fullName() + "; the copy shares it");
      return;
    }
    copy->set_name(r->name());
    copy->set_hideFlags(r->hideFlags());
    // The entry must exist before the recursive call below, or records that hold each other would
    // recurse without end.
    remap.map[r.get()] = copy;
    records.emplace_back(r.get(), copy.get());
    CollectRecords(*r, remap, records);
  };
  for (const FieldInfo& f : src.GetType().fields()) {
    // Weak references do not cause a copy, but they still map to one if a strong reference leads
    // to the same record.
    if (!f.strongReference) continue;
    try {
      visit(visit, f.get(src));
    } catch (const std::exception& e) {
      Log::Error("Field " + f.name + " of " + src.GetType().fullName() + " could not be read: " + e.what());
    }
  }
}

// Each field has its own try block, so one that throws is logged and the remaining fields are
// still copied.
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

// Copies the records that `sources` hold, then their fields; returns the copies in the order
// their after-load hooks run.
std::vector<Object*> CopyRecords(const std::vector<const Object*>& sources, MapRemap& remap) {
  std::vector<std::pair<const Object*, Object*>> records;
  for (const Object* src : sources) CollectRecords(*src, remap, records);
  std::vector<Object*> copies;
  // The map holds the copies until the holders' fields are copied.
  for (auto& [src, dst] : records) {
    CopyFields(*src, *dst, remap);
    copies.push_back(dst);
  }
  return copies;
}

std::shared_ptr<Node> CopyDetached(const Node& original, MapRemap& remap) {
  std::vector<Pair> pairs;
  auto copy = CopyTree(original, remap, pairs);
  std::vector<const Object*> holders;
  for (auto& p : pairs) holders.push_back(p.src);
  std::vector<Object*> records = CopyRecords(holders, remap);
  // Component fields can refer to any node, component or record of the tree, because all of them
  // are in the map by now.
  for (auto& p : pairs) CopyFields(*p.src, *p.dst, remap);
  // Records first: a component's after-load hook may read the state its records built.
  for (Object* r : records) AfterLoad(*r);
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

// A null or destroyed parent makes the copy a root of the active scene. SetParent gets false so
// that the local values set by PlaceWorld survive.
void Place(const std::shared_ptr<Node>& copy, Node* parent) {
  if (parent && !parent->destroyed())
    copy->SetParent(parent, false);
  else
    Scene::Active()->MoveRoot(copy.get());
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
  // Done before Place, so that an Awake triggered by placing already sees the final position.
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
  // Looked up through the map because the copy's matching component is known only there. Placing
  // may run code that destroys it, hence the destroyed() test before it is returned.
  std::shared_ptr<Object> keep = it == remap.map.end() ? nullptr : it->second;
  Place(copy, parent);
  auto* c = dynamic_cast<Component*>(keep.get());
  return c && !c->destroyed() ? c : nullptr;
}

std::shared_ptr<Object> InstantiateObject(const Object& original) {
  // Nodes and components need their whole tree copied and placed, so they leave here; the rest are
  // copied through their type's factory.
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
  // The object's own records are copied with it; a reference back to the object maps to the copy.
  MapRemap remap;
  // Entered before CopyRecords, so that a record leading back to the object finds this entry and
  // no second copy is made.
  remap.map[&original] = copy;
  std::vector<Object*> records = CopyRecords({&original}, remap);
  CopyFields(original, *copy, remap);
  for (Object* r : records) AfterLoad(*r);
  AfterLoad(*copy);
  return copy;
}

}  // namespace engine
