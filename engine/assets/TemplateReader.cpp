#include "engine/assets/TemplateReader.h"

#include <cmath>
#include <map>
#include <set>

#include "engine/assets/AssetResolver.h"
#include "engine/assets/Gradient.h"
#include "engine/assets/JsonSupport.h"
#include "engine/base/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

using namespace json_support;

const TypeInfo* FindType(const std::string& name, const Where& at) {
  if (const TypeInfo* t = TypeInfo::Find(name)) return t;
  // Hand-written files may give the short class name when it is unambiguous.
  const TypeInfo* found = nullptr;
  std::string others;
  for (const TypeInfo* t : TypeInfo::All()) {
    if (t->name() != name) continue;
    if (found)
      others += (others.empty() ? "" : ", ") + t->fullName();
    else
      found = t;
  }
  if (found && !others.empty()) at.Fail("type name '" + name + "' is ambiguous: " + found->fullName() + ", " + others);
  if (!found) at.Fail("unknown type '" + name + "'");
  return found;
}

// Field values waiting for the second pass. Both pointers are borrowed: target belongs to the node
// being built and fields to the parsed document. The place is held by value because the Where
// objects in BuildNode are locals.
struct Pending {
  Object* target;
  const Json* fields;
  Where at;
};

class Reader {
 public:
  Reader(const std::string& file, AssetResolver* assets) : m_File(file), m_Assets(assets) {}

  std::shared_ptr<Node> BuildNode(const Json& v, const Where& at, int depth, const std::string& defaultName);
  void ApplyPending();
  void SetFields(Object& target, const Json& fields, const Where& at, int depth);
  void FinishLoad();
  void MarkLoaded(Object* o) { m_Loaded.push_back(o); }

 private:
  FieldValue ReadValue(const Json& v, FieldType type, FieldType elementType, const TypeInfo* objectType,
                       const Where& at, int depth);
  FieldValue ReadReference(const Json& v, const TypeInfo* objectType, const Where& at, int depth);
  std::shared_ptr<Gradient> ReadGradient(const Json& v, const Where& at);

  std::string m_File;
  AssetResolver* m_Assets;
  // Nodes and components have separate id maps, so a node and a component may use the same id, but
  // two nodes may not.
  std::map<std::string, Node*> m_Nodes;
  std::map<std::string, Component*> m_Components;
  std::vector<Pending> m_Pending;
  std::vector<Object*> m_Loaded;  // in file order, for the after-load hook
  // Shares ownership of inline records until the Reader is gone, so the raw pointers in m_Loaded
  // stay valid even if a field's setter does not keep the record.
  std::vector<std::shared_ptr<Object>> m_Records;
};

std::shared_ptr<Node> Reader::BuildNode(const Json& v, const Where& at, int depth, const std::string& defaultName) {
  if (depth > TemplateReader::kMaxDepth)
    at.Fail("nodes nest deeper than " + std::to_string(TemplateReader::kMaxDepth) + " levels");
  ReadObject(v, at);
  CheckKeys(v, {"name", "id", "active", "layer", "tag", "transform", "rect", "components", "children"}, at, "a node");
  const Json* m = nullptr;
  std::string name = (m = Member(v, "name")) ? ReadString(*m, at.Key("name")) : defaultName;
  std::shared_ptr<Node> node = Node::CreateDetached(name);
  if ((m = Member(v, "id"))) {
    const std::string& id = ReadString(*m, at.Key("id"));
    if (id.empty()) at.Key("id").Fail("an id may not be empty");
    if (!m_Nodes.emplace(id, node.get()).second) at.Key("id").Fail("node id '" + id + "' is used twice");
  }
  if ((m = Member(v, "active")) && !ReadBool(*m, at.Key("active"))) node->SetActive(false);
  if ((m = Member(v, "layer"))) node->set_layer(static_cast<int>(ReadInteger(*m, at.Key("layer"), 0, 31)));
  if ((m = Member(v, "tag"))) node->set_tag(ReadString(*m, at.Key("tag")));

  const Json* transform = Member(v, "transform");
  const Json* rect = Member(v, "rect");
  if (transform && rect) at.Fail("a node takes \"transform\" or \"rect\", not both");
  if (transform || rect) {
    Where tat = at.Key(transform ? "transform" : "rect");
    const Json& t = ReadObject(transform ? *transform : *rect, tat);
    const TypeInfo* type = &Transform::StaticType();
    if (rect) {
      type = TypeInfo::Find("engine.RectTransform");
      if (!type) tat.Fail("UI rectangles need engine.RectTransform, which this program does not include");
    } else if (const Json* tn = Member(t, "type")) {
      type = FindType(ReadString(*tn, tat.Key("type")), tat.Key("type"));
      if (!type->IsA(Transform::StaticType())) tat.Key("type").Fail(type->fullName() + " is not a transform kind");
    }
    if (type != &Transform::StaticType() && !node->AddComponent(*type))
      tat.Fail("can't make the node's " + type->fullName());
    m_Pending.push_back({node->transform(), &t, tat.Note(type->fullName())});
  }

  if (const Json* comps = Member(v, "components")) {
    Where cat = at.Key("components");
    std::set<Component*> unclaimed;  // added because another component requires them
    for (size_t i = 0; i < ReadArray(*comps, cat).size(); ++i) {
      Where ci = cat.Index(i);
      const Json& c = ReadObject((*comps)[i], ci);
      CheckKeys(c, {"type", "id", "fields"}, ci, "a component");
      const Json* tn = Member(c, "type");
      if (!tn) ci.Fail("a component needs a \"type\"");
      const TypeInfo* type = FindType(ReadString(*tn, ci.Key("type")), ci.Key("type"));
      ci = ci.Note(type->fullName());
      if (!type->IsA(Component::StaticType())) ci.Fail(type->fullName() + " is not a component kind");
      if (type->IsA(Transform::StaticType())) ci.Fail("the node's transform is set with \"transform\" or \"rect\"");
      if (!type->canCreate()) ci.Fail(type->fullName() + " is abstract");
      Component* comp = nullptr;
      for (Component* u : unclaimed)
        if (&u->GetType() == type) {
          comp = u;
          unclaimed.erase(u);
          break;
        }
      if (!comp) {
        std::set<Component*> before;
        for (auto& existing : node->components()) before.insert(existing.get());
        comp = node->AddComponent(*type);
        if (!comp) ci.Fail("can't add " + type->fullName() + " to node '" + node->name() + "'");
        for (auto& existing : node->components())
          if (!before.count(existing.get()) && existing.get() != comp) unclaimed.insert(existing.get());
      }
      if (const Json* id = Member(c, "id")) {
        const std::string& s = ReadString(*id, ci.Key("id"));
        if (s.empty()) ci.Key("id").Fail("an id may not be empty");
        if (!m_Components.emplace(s, comp).second) ci.Key("id").Fail("component id '" + s + "' is used twice");
      }
      if (const Json* fields = Member(c, "fields")) m_Pending.push_back({comp, fields, ci.Key("fields")});
      m_Loaded.push_back(comp);
    }
  }

  if (const Json* children = Member(v, "children")) {
    Where kat = at.Key("children");
    for (size_t i = 0; i < ReadArray(*children, kat).size(); ++i) {
      auto child = BuildNode((*children)[i], kat.Index(i), depth + 1, "Node");
      child->SetParent(node.get());
    }
  }
  return node;
}

void Reader::ApplyPending() {
  for (auto& p : m_Pending) SetFields(*p.target, *p.fields, p.at, 0);
}

// Sets each member of a JSON object on target through its type description. It serves components,
// transforms and inline records alike; depth counts the inline records around these fields. An
// unknown key is a fault, not something to skip.
void Reader::SetFields(Object& target, const Json& fields, const Where& at, int depth) {
  ReadObject(fields, at);
  const TypeInfo& type = target.GetType();
  Transform* transform = target.IsA<Transform>() ? static_cast<Transform*>(&target) : nullptr;
  for (auto& [key, value] : fields.items()) {
    Where fat = at.Key(key);
    // BuildNode has already used "type" to choose the transform kind, so it is not looked up as a
    // field.
    if (transform && key == "type") continue;
    if (transform && key == "localEulerAngles") {
      // Degrees are what people write by hand; the described field is the quaternion.
      if (Member(fields, "localRotation")) fat.Fail("give \"localRotation\" or \"localEulerAngles\", not both");
      transform->set_localEulerAngles(ReadMath(value, FieldType::Vector3, fat).As<Vector3>());
      continue;
    }
    const FieldInfo* field = type.FindField(key);
    if (!field) fat.Fail(type.fullName() + " has no field '" + key + "'");
    // Reading stays outside the try block: its faults already carry their place. Only exceptions
    // from the setter need the place added below.
    FieldValue fv = ReadValue(value, field->type, field->elementType, field->objectType, fat, depth);
    try {
      field->set(target, fv);
    } catch (const Exception& e) {
      fat.Fail(e.message());
    }
  }
}

FieldValue Reader::ReadValue(const Json& v, FieldType type, FieldType elementType, const TypeInfo* objectType,
                             const Where& at, int depth) {
  switch (type) {
    case FieldType::Bool:
      return FieldValue(ReadBool(v, at));
    case FieldType::Int:
      return FieldValue(static_cast<std::int32_t>(ReadInteger(v, at, INT32_MIN, INT32_MAX)));
    case FieldType::Long:
      return FieldValue(ReadInteger(v, at, INT64_MIN, INT64_MAX));
    case FieldType::Enum:
      return FieldValue::Enum(ReadInteger(v, at, INT32_MIN, INT32_MAX));
    case FieldType::Float:
      return FieldValue(ReadFloat(v, at));
    case FieldType::Double:
      return FieldValue(ReadNumber(v, at));
    case FieldType::String:
      return FieldValue(ReadString(v, at));
    case FieldType::Vector2:
    case FieldType::Vector3:
    case FieldType::Vector4:
    case FieldType::Quaternion:
    case FieldType::Color:
    case FieldType::Color32:
    case FieldType::Rect:
    case FieldType::Bounds:
      return ReadMath(v, type, at);
    case FieldType::ObjectRef:
      return ReadReference(v, objectType, at, depth);
    case FieldType::List: {
      FieldValue::List items;
      if (v.is_null()) return FieldValue(std::move(items));
      ReadArray(v, at);
      items.reserve(v.size());
      for (size_t i = 0; i < v.size(); ++i)
        items.push_back(ReadValue(v[i], elementType, FieldType::None, objectType, at.Index(i), depth));
      return FieldValue(std::move(items));
    }
    default:
      at.Fail("this field cannot be loaded from a file");
  }
}

FieldValue Reader::ReadReference(const Json& v, const TypeInfo* objectType, const Where& at, int depth) {
  const TypeInfo& want = objectType ? *objectType : Object::StaticType();
  if (v.is_null()) return FieldValue::NullRef();
  ReadObject(v, at);
  const Json* asset = Member(v, "asset");
  const Json* nodeId = Member(v, "node");
  const Json* compId = Member(v, "component");
  if (asset) {
    CheckKeys(v, {"asset"}, at, "an asset reference");
    const std::string& path = ReadString(*asset, at.Key("asset"));
    std::shared_ptr<Object> found = m_Assets ? m_Assets->ResolveAsset(path, want) : nullptr;
    if (!found || !found->Is(want)) {
      Log::Warning(m_File + ": " + at.path() + ": asset '" + path + "' not found as " + want.fullName() +
                   "; left empty");
      return FieldValue::NullRef();
    }
    return FieldValue(found);
  }
  if (nodeId || compId) {
    CheckKeys(v, {"node", "component", "type"}, at, "a reference");
    Object* target = nullptr;
    if (compId) {
      if (nodeId) at.Fail("a reference takes \"node\" or \"component\", not both");
      const std::string& id = ReadString(*compId, at.Key("component"));
      auto it = m_Components.find(id);
      if (it == m_Components.end()) at.Key("component").Fail("no component has the id '" + id + "'");
      target = it->second;
    } else {
      const std::string& id = ReadString(*nodeId, at.Key("node"));
      auto it = m_Nodes.find(id);
      if (it == m_Nodes.end()) at.Key("node").Fail("no node has the id '" + id + "'");
      target = it->second;
    }
    if (const Json* tn = Member(v, "type")) {
      const TypeInfo* t = FindType(ReadString(*tn, at.Key("type")), at.Key("type"));
      Node* n = target->IsA<Node>() ? static_cast<Node*>(target) : static_cast<Component*>(target)->node();
      Component* c = n->GetComponent(*t);
      if (!c) at.Fail("node '" + n->name() + "' has no " + t->fullName());
      target = c;
    }
    // A node stands for its component of the wanted kind, and a component for its node.
    if (!target->Is(want)) {
      if (target->IsA<Node>() && want.IsA(Component::StaticType())) {
        Component* c = static_cast<Node*>(target)->GetComponent(want);
        if (!c) at.Fail("node '" + target->name() + "' has no " + want.fullName());
        target = c;
      } else if (target->IsA<Component>() && Node::StaticType().IsA(want)) {
        target = static_cast<Component*>(target)->node();
      }
    }
    if (!target->Is(want))
      at.Fail("expects " + want.fullName() + ", but the reference names " + target->GetType().fullName());
    return FieldValue(target->SharedFromThis<Object>());
  }
  // Anything else is a record written inline.
  if (&want == &Gradient::StaticType()) return FieldValue(std::static_pointer_cast<Object>(ReadGradient(v, at)));
  if (want.IsA(Node::StaticType()) || want.IsA(Component::StaticType()) || !want.canCreate())
    at.Fail("expected null, {\"node\": id}, {\"component\": id} or {\"asset\": path} for a reference to " +
            want.fullName());
  if (depth >= TemplateReader::kMaxDepth)
    at.Fail("records nest deeper than " + std::to_string(TemplateReader::kMaxDepth) + " levels");
  std::shared_ptr<Object> record = want.Create();
  SetFields(*record, v, at, depth + 1);
  m_Records.push_back(record);
  m_Loaded.push_back(record.get());
  return FieldValue(record);
}

// Expects v to be an object already, which ReadReference has checked. A key entry without a
// colour, alpha or time keeps that member's default.
std::shared_ptr<Gradient> Reader::ReadGradient(const Json& v, const Where& at) {
  CheckKeys(v, {"mode", "colorKeys", "alphaKeys"}, at, "a gradient");
  auto g = std::make_shared<Gradient>();
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  if (const Json* mode = Member(v, "mode")) {
    if (mode->is_string()) {
      const std::string& s = mode->get_ref<const std::string&>();
      if (s != "Blend" && s != "Fixed") at.Key("mode").Fail("expected \"Blend\" or \"Fixed\", got \"" + s + "\"");
      g->set_mode(s == "Fixed" ? GradientMode::Fixed : GradientMode::Blend);
    } else {
      // The numeric form allows 0 or 1 only, so the cast cannot yield a mode outside that range.
      g->set_mode(static_cast<GradientMode>(ReadInteger(*mode, at.Key("mode"), 0, 1)));
    }
  }
  if (const Json* keys = Member(v, "colorKeys")) {
    Where kat = at.Key("colorKeys");
    for (size_t i = 0; i < ReadArray(*keys, kat).size(); ++i) {
      Where ki = kat.Index(i);
      const Json& k = ReadObject((*keys)[i], ki);
      CheckKeys(k, {"color", "time"}, ki, "a colour key");
      GradientColorKey key;
      if (const Json* c = Member(k, "color")) key.color = ReadMath(*c, FieldType::Color, ki.Key("color")).As<Color>();
      if (const Json* t = Member(k, "time")) key.time = static_cast<float>(ReadNumber(*t, ki.Key("time")));
      colors.push_back(key);
    }
  }
  if (const Json* keys = Member(v, "alphaKeys")) {
    Where kat = at.Key("alphaKeys");
    for (size_t i = 0; i < ReadArray(*keys, kat).size(); ++i) {
      Where ki = kat.Index(i);
      const Json& k = ReadObject((*keys)[i], ki);
      CheckKeys(k, {"alpha", "time"}, ki, "an alpha key");
      GradientAlphaKey key;
      if (const Json* a = Member(k, "alpha")) key.alpha = static_cast<float>(ReadNumber(*a, ki.Key("alpha")));
      if (const Json* t = Member(k, "time")) key.time = static_cast<float>(ReadNumber(*t, ki.Key("time")));
      alphas.push_back(key);
    }
  }
  // Both lists are passed together; a list absent from the file arrives here empty.
  g->SetKeys(std::move(colors), std::move(alphas));
  return g;
}

void Reader::FinishLoad() {
  for (Object* o : m_Loaded) {
    try {
      o->OnAfterDeserialize();
    } catch (const std::exception& e) {
      // The object keeps what it has; one failing hook must not lose the rest of the file.
      Log::Error(m_File + ": " + o->GetType().fullName() + " after load: " + e.what());
    }
  }
}

}  // namespace

namespace TemplateReader {

std::shared_ptr<Node> ReadTemplate(std::string_view json, const std::string& file, AssetResolver* assets) {
  Json doc = Parse(json, file);
  Reader reader(file, assets);
  // The root's place is the bare file name, and its default name is taken from the file too, so
  // "UI/Login.prefab" gives "Login".
  auto root = reader.BuildNode(doc, Where(file), 0, Path::GetFileNameWithoutExtension(file));
  reader.ApplyPending();
  reader.FinishLoad();
  return root;
}

std::vector<std::shared_ptr<Node>> ReadScene(std::string_view json, const std::string& file, AssetResolver* assets) {
  Json doc = Parse(json, file);
  Where at(file);
  ReadObject(doc, at);
  CheckKeys(doc, {"roots"}, at, "a scene");
  std::vector<std::shared_ptr<Node>> roots;
  // One Reader for all roots makes ids unique across the scene and lets one root refer to another.
  // A scene without "roots" gives an empty result.
  Reader reader(file, assets);
  if (const Json* list = Member(doc, "roots")) {
    Where rat = at.Key("roots");
    for (size_t i = 0; i < ReadArray(*list, rat).size(); ++i)
      roots.push_back(reader.BuildNode((*list)[i], rat.Index(i), 0, "Node"));
  }
  reader.ApplyPending();
  reader.FinishLoad();
  return roots;
}

void ReadFields(std::string_view json, Object& target, const std::string& file, AssetResolver* assets) {
  Json doc = Parse(json, file);
  Reader reader(file, assets);
  reader.SetFields(target, doc, Where(file), 0);
  // Marked after SetFields, so hooks of inline records run before the hook of the target that
  // holds them.
  reader.MarkLoaded(&target);
  reader.FinishLoad();
}

}  // namespace TemplateReader

}  // namespace engine
