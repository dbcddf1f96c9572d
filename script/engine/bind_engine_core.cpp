#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Clone.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/EngineSteps.h"
#include "script/engine/Routine.h"
#include "script/engine/SceneHandle.h"
#include "script/engine/bind_engine_render.h"

namespace script {
namespace {

using engine::Component;
using engine::Node;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

Node* NodeOf(Transform* t) { return t ? t->node() : nullptr; }

// Object.Instantiate: a node copies its subtree, a component its node's subtree (giving the
// matching component of the copy), any other object itself.
std::shared_ptr<engine::Object> Copy(const engine::Object& original, Node* parent, bool stays) {
  if (auto* node = dynamic_cast<const Node*>(&original)) return engine::Instantiate(*node, parent, stays);
  if (auto* c = dynamic_cast<const Component*>(&original)) {
    Component* made = engine::InstantiateComponent(*c, parent, stays);
    return made ? made->SharedFromThis() : nullptr;
  }
  return engine::InstantiateObject(original);
}

std::shared_ptr<engine::Object> CopyAt(const engine::Object& original, Vector3 position, Quaternion rotation,
                                       Node* parent) {
  if (auto* c = dynamic_cast<const Component*>(&original)) {
    Component* made = engine::InstantiateComponent(*c, parent, false);
    if (made && made->transform()) made->transform()->SetPositionAndRotation(position, rotation);
    return made ? made->SharedFromThis() : nullptr;
  }
  if (auto* node = dynamic_cast<const Node*>(&original)) return engine::Instantiate(*node, position, rotation, parent);
  return engine::InstantiateObject(original);
}

// Components of a type in the loaded scenes (and the persistent one), on active nodes.
std::vector<Component*> ObjectsOfType(const engine::TypeInfo& type, bool firstOnly) {
  std::vector<Component*> out;
  auto visit = [&](engine::Scene* scene) {
    for (Node* root : scene->GetRootNodes()) {
      for (Component* c : root->GetComponentsInChildren(type, false)) {
        out.push_back(c);
        if (firstOnly) return;
      }
    }
  };
  for (engine::Scene* scene : engine::Scene::Loaded()) {
    visit(scene);
    if (firstOnly && !out.empty()) return out;
  }
  visit(engine::Scene::Persistent());
  return out;
}

// Active nodes of the loaded scenes with the tag, in scene and hierarchy order.
std::vector<Node*> NodesWithTag(const std::string& tag, bool firstOnly) {
  std::vector<Node*> out;
  std::vector<engine::Scene*> scenes = engine::Scene::Loaded();
  scenes.push_back(engine::Scene::Persistent());
  for (engine::Scene* scene : scenes)
    for (Node* root : scene->GetRootNodes()) {
      root->Walk(false, [&](const Node& n) {
        if (n.CompareTag(tag)) out.push_back(const_cast<Node*>(&n));
        return !(firstOnly && !out.empty());
      });
      if (firstOnly && !out.empty()) return out;
    }
  return out;
}

}  // namespace

const engine::TypeInfo& HostType(TypeArg t) {
  if (!t.cls || !t.cls->hostType) throw std::runtime_error("not an engine class");
  return *static_cast<const engine::TypeInfo*>(t.cls->hostType);
}

void BindObjects(Binder& b) {
  using engine::Object;
  b.Class<Object>("Engine.Object")
      .Property(
          "name", [](const Object& o) { return o.name(); }, [](Object& o, std::string n) { o.set_name(std::move(n)); })
      .Property("hideFlags", &Object::hideFlags, &Object::set_hideFlags)
      .Method("GetInstanceID", &Object::GetInstanceID)
      .Method("ToString", [](const Object& o) { return o.name() + " (" + o.GetType().fullName() + ")"; })
      .Function("Destroy", [](Object* o, std::optional<float> delay) { Object::Destroy(o, delay.value_or(0.0f)); },
                {"obj", "t"})
      .Function("DestroyImmediate", [](Object* o, std::optional<bool>) { Object::DestroyImmediate(o); },
                {"obj", "allowDestroyingAssets"})
      .Function("DontDestroyOnLoad",
                [](Object* o) {
                  // A component keeps its whole node, as the engine moves roots only.
                  Node* n = dynamic_cast<Node*>(o);
                  if (!n)
                    if (auto* c = dynamic_cast<Component*>(o)) n = c->node();
                  if (n) Node::DontDestroyOnLoad(n->root());
                },
                {"target"})
      .Function("Instantiate", [](const Object& o) { return Copy(o, nullptr, false); }, {"original"})
      .Function("Instantiate", [](const Object& o, Transform* parent) { return Copy(o, NodeOf(parent), false); },
                {"original", "parent"})
      .Function("Instantiate",
                [](const Object& o, Transform* parent, bool stays) { return Copy(o, NodeOf(parent), stays); },
                {"original", "parent", "instantiateInWorldSpace"})
      .Function("Instantiate", [](const Object& o, Vector3 p, Quaternion q) { return CopyAt(o, p, q, nullptr); },
                {"original", "position", "rotation"})
      .Function(
          "Instantiate",
          [](const Object& o, Vector3 p, Quaternion q, Transform* parent) { return CopyAt(o, p, q, NodeOf(parent)); },
          {"original", "position", "rotation", "parent"})
      .Function("FindObjectOfType",
                [](TypeArg t) -> Component* {
                  auto found = ObjectsOfType(HostType(t), true);
                  return found.empty() ? nullptr : found.front();
                },
                {"type"})
      .Function("FindObjectsOfType", [](TypeArg t) { return ObjectsOfType(HostType(t), false); }, {"type"});

  b.Class<Node>("Engine.Node")
      .Base<Object>()
      .Constructor([](std::optional<std::string> name) { return Node::Create(name.value_or("New Node")); })
      .Property("transform", &Node::transform)
      .Property("activeSelf", &Node::activeSelf)
      .Property("activeInHierarchy", &Node::activeInHierarchy)
      .Property("layer", &Node::layer, &Node::set_layer)
      .Property(
          "tag", [](const Node& n) { return n.tag(); }, [](Node& n, std::string t) { n.set_tag(std::move(t)); })
      .Property("childCount", &Node::childCount)
      .Property("parent", &Node::parent)
      .Property("scene", [](const Node& n) { return SceneHandle::Of(n.scene()); })
      .Method("SetActive", &Node::SetActive, {"value"})
      .Method("CompareTag", &Node::CompareTag, {"tag"})
      .Method("SetParent", [](Node& n, Node* p, std::optional<bool> stays) { n.SetParent(p, stays.value_or(false)); },
              {"parent", "worldPositionStays"})
      .Method("GetChild", &Node::GetChild, {"index"})
      .Method("Find", [](const Node& n, const std::string& path) { return n.Find(path); }, {"path"})
      .Method("AddComponent", [](Node& n, TypeArg t) { return n.AddComponent(HostType(t)); }, {"componentType"})
      .Method("GetComponent", [](const Node& n, TypeArg t) { return n.GetComponent(HostType(t)); }, {"type"})
      .Method("GetComponentInChildren",
              [](const Node& n, TypeArg t, std::optional<bool> inactive) {
                auto all = n.GetComponentsInChildren(HostType(t), inactive.value_or(false));
                return all.empty() ? nullptr : all.front();
              },
              {"type", "includeInactive"})
      .Method("GetComponentsInChildren",
              [](const Node& n, TypeArg t, std::optional<bool> inactive) {
                return n.GetComponentsInChildren(HostType(t), inactive.value_or(false));
              },
              {"type", "includeInactive"})
      .Method("GetComponentInParent",
              [](const Node& n, TypeArg t, std::optional<bool> inactive) {
                return n.GetComponentInParent(HostType(t), inactive.value_or(false));
              },
              {"type", "includeInactive"})
      .Method("GetComponentsInParent",
              [](const Node& n, TypeArg t, std::optional<bool> inactive) {
                std::vector<Component*> out;
                for (const Node* p = &n; p; p = p->parent()) {
                  if (!inactive.value_or(false) && !p->activeInHierarchy()) continue;
                  for (Component* c : p->GetComponents(HostType(t))) out.push_back(c);
                }
                return out;
              },
              {"type", "includeInactive"})
      .Function("FindNode", [](const std::string& path) { return Node::FindNode(path); }, {"name"})
      .Function("FindWithTag",
                [](const std::string& tag) -> Node* {
                  auto found = NodesWithTag(tag, true);
                  return found.empty() ? nullptr : found.front();
                },
                {"tag"})
      .Function("FindNodesWithTag", [](const std::string& tag) { return NodesWithTag(tag, false); }, {"tag"});

  b.Class<Component>("Engine.Component")
      .Base<Object>()
      .Property("node", &Component::node)
      .Property("transform", &Component::transform)
      .Property("tag", [](const Component& c) { return c.tag(); })
      .Method("CompareTag", &Component::CompareTag, {"tag"})
      .Method("GetComponent",
              [](const Component& c, TypeArg t) { return c.node() ? c.node()->GetComponent(HostType(t)) : nullptr; },
              {"type"})
      .Method("GetComponentInChildren",
              [](const Component& c, TypeArg t, std::optional<bool> inactive) -> Component* {
                if (!c.node()) return nullptr;
                auto all = c.node()->GetComponentsInChildren(HostType(t), inactive.value_or(false));
                return all.empty() ? nullptr : all.front();
              },
              {"type", "includeInactive"})
      .Method("GetComponentInParent",
              [](const Component& c, TypeArg t, std::optional<bool> inactive) {
                return c.node() ? c.node()->GetComponentInParent(HostType(t), inactive.value_or(false)) : nullptr;
              },
              {"type", "includeInactive"});

  BindTransforms(b);
}

std::vector<LuaServer::Step> EngineCoreSteps() {
  std::vector<LuaServer::Step> steps{&BindValueTypes, &BindVector4, &BindObjects};
#ifdef ORVEX_SCRIPT_ENGINE_UI
  steps.push_back(&BindRender);
#endif
  steps.push_back(&BindProgram);
  steps.push_back(&BindRoutines);
  steps.push_back(&BindEngineAudio);
#ifdef ORVEX_SCRIPT_ENGINE_MEDIA
  steps.push_back(&BindScenes);
  steps.push_back(&BindMedia);
#endif
  return steps;
}

LuaServer::List EngineCoreClasses() { return {"engine core classes", EngineCoreSteps()}; }

}  // namespace script
