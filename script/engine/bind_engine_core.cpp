#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/Routine.h"
#include "script/engine/bind_engine_render.h"

namespace script {
namespace {

using engine::Vector2;
using engine::Vector3;

const engine::TypeInfo& HostType(TypeArg t) {
  if (!t.cls || !t.cls->hostType) throw std::runtime_error("not an engine class");
  return *static_cast<const engine::TypeInfo*>(t.cls->hostType);
}

void BindMath(Binder& b) {
  b.Class<Vector2>("Engine.Vector2")
      .ValueType()
      .Constructor<>()
      .Constructor<float, float>()
      .Property("x", &Vector2::x, &Vector2::x)
      .Property("y", &Vector2::y, &Vector2::y)
      .Property("magnitude", &Vector2::magnitude)
      .Property("normalized", &Vector2::normalized)
      .StaticProperty("zero", &Vector2::zero)
      .StaticProperty("one", &Vector2::one)
      .Function("Distance", &Vector2::Distance)
      .Function("Dot", &Vector2::Dot)
      .Function("Lerp", &Vector2::Lerp)
      .Operator("__add", [](Vector2 a, Vector2 c) { return a + c; })
      .Operator("__sub", [](Vector2 a, Vector2 c) { return a - c; })
      .Operator("__eq", [](Vector2 a, Vector2 c) { return a == c; })
      .Operator("__tostring", [](Vector2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; });

  b.Class<Vector3>("Engine.Vector3")
      .ValueType()
      .Constructor<>()
      .Constructor<float, float>()
      .Constructor<float, float, float>()
      .Property("x", &Vector3::x, &Vector3::x)
      .Property("y", &Vector3::y, &Vector3::y)
      .Property("z", &Vector3::z, &Vector3::z)
      .Property("magnitude", &Vector3::magnitude)
      .Property("sqrMagnitude", &Vector3::sqrMagnitude)
      .Property("normalized", &Vector3::normalized)
      .StaticProperty("zero", &Vector3::zero)
      .StaticProperty("one", &Vector3::one)
      .StaticProperty("up", &Vector3::up)
      .StaticProperty("down", &Vector3::down)
      .StaticProperty("left", &Vector3::left)
      .StaticProperty("right", &Vector3::right)
      .StaticProperty("forward", &Vector3::forward)
      .StaticProperty("back", &Vector3::back)
      .Function("Dot", &Vector3::Dot)
      .Function("Cross", &Vector3::Cross)
      .Function("Distance", &Vector3::Distance)
      .Function("Lerp", [](Vector3 a, Vector3 c, float t) { return Vector3::Lerp(a, c, t); })
      .Function("Normalize", [](Vector3 v) { return Vector3::Normalize(v); })
      .Operator("__add", [](Vector3 a, Vector3 c) { return a + c; })
      .Operator("__sub", [](Vector3 a, Vector3 c) { return a - c; })
      .Operator("__unm", [](Vector3 a) { return -a; })
      .Operator("__mul", [](Vector3 a, float d) { return a * d; })
      .Operator("__eq", [](Vector3 a, Vector3 c) { return a == c; })
      .Operator("__tostring", [](Vector3 v) {
        return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
      });

  using engine::Quaternion;
  b.Class<Quaternion>("Engine.Quaternion")
      .ValueType()
      .Constructor<>()
      .Constructor<float, float, float, float>()
      .Property("x", &Quaternion::x, &Quaternion::x)
      .Property("y", &Quaternion::y, &Quaternion::y)
      .Property("z", &Quaternion::z, &Quaternion::z)
      .Property("w", &Quaternion::w, &Quaternion::w)
      .Property("eulerAngles", &Quaternion::eulerAngles)
      .StaticProperty("identity", &Quaternion::identity)
      .Function("Euler", [](float x, float y, float z) { return Quaternion::Euler(Vector3(x, y, z)); })
      .Function("Euler", [](Vector3 v) { return Quaternion::Euler(v); })
      .Operator("__mul", [](Quaternion a, Quaternion c) { return a * c; });

  using engine::Color;
  b.Class<Color>("Engine.Color")
      .ValueType()
      .Constructor<>()
      .Constructor<float, float, float>()
      .Constructor<float, float, float, float>()
      .Property("r", &Color::r, &Color::r)
      .Property("g", &Color::g, &Color::g)
      .Property("b", &Color::b, &Color::b)
      .Property("a", &Color::a, &Color::a);
}

void BindObjects(Binder& b) {
  using engine::Object;
  b.Class<Object>("Engine.Object")
      .Property(
          "name", [](const Object& o) { return o.name(); }, [](Object& o, std::string n) { o.set_name(std::move(n)); })
      .Method("GetInstanceID", &Object::GetInstanceID)
      .Function("Destroy", [](Object* o, std::optional<float> delay) { Object::Destroy(o, delay.value_or(0.0f)); })
      .Function("DestroyImmediate", [](Object* o) { Object::DestroyImmediate(o); });

  using engine::Node;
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
      .Method("SetActive", &Node::SetActive)
      .Method("CompareTag", &Node::CompareTag)
      .Method("SetParent", [](Node& n, Node* p, std::optional<bool> stays) { n.SetParent(p, stays.value_or(false)); })
      .Method("GetChild", &Node::GetChild)
      .Method("Find", [](const Node& n, const std::string& path) { return n.Find(path); })
      .Method("AddComponent", [](Node& n, TypeArg t) { return n.AddComponent(HostType(t)); })
      .Method("GetComponent", [](const Node& n, TypeArg t) { return n.GetComponent(HostType(t)); })
      .Method("GetComponentInChildren",
              [](const Node& n, TypeArg t, std::optional<bool> inactive) {
                auto all = n.GetComponentsInChildren(HostType(t), inactive.value_or(false));
                return all.empty() ? nullptr : all.front();
              })
      .Method("GetComponentInParent",
              [](const Node& n, TypeArg t, std::optional<bool> inactive) {
                return n.GetComponentInParent(HostType(t), inactive.value_or(false));
              })
      .Function("FindNode", [](const std::string& path) { return Node::FindNode(path); });

  using engine::Component;
  b.Class<Component>("Engine.Component")
      .Base<Object>()
      .Property("node", &Component::node)
      .Property("transform", &Component::transform)
      .Property("tag", [](const Component& c) { return c.tag(); })
      .Method("CompareTag", &Component::CompareTag)
      .Method("GetComponent",
              [](const Component& c, TypeArg t) { return c.node() ? c.node()->GetComponent(HostType(t)) : nullptr; });

  using engine::Quaternion;
  using engine::Transform;
  b.Class<Transform>("Engine.Transform")
      .Base<Component>()
      .Property("position", &Transform::position, &Transform::set_position)
      .Property("localPosition", &Transform::localPosition, &Transform::set_localPosition)
      .Property("rotation", &Transform::rotation, &Transform::set_rotation)
      .Property("localRotation", &Transform::localRotation, &Transform::set_localRotation)
      .Property("eulerAngles", &Transform::eulerAngles, &Transform::set_eulerAngles)
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::set_localEulerAngles)
      .Property("localScale", &Transform::localScale, &Transform::set_localScale)
      .Property("lossyScale", &Transform::lossyScale)
      .Property("right", &Transform::right)
      .Property("up", &Transform::up)
      .Property("forward", &Transform::forward)
      .Property("parent", &Transform::parent, &Transform::set_parent)
      .Property("root", &Transform::root)
      .Property("childCount", &Transform::childCount)
      .Method("SetParent",
              [](Transform& t, Transform* p, std::optional<bool> stays) { t.SetParent(p, stays.value_or(false)); })
      .Method("GetChild", &Transform::GetChild)
      .Method("Find", [](const Transform& t, const std::string& path) { return t.Find(path); })
      .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
      .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
      .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
      .Method("IsChildOf", &Transform::IsChildOf)
      .Method("DetachChildren", &Transform::DetachChildren)
      .Method("TransformPoint", &Transform::TransformPoint)
      .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
      .Method("Translate", [](Transform& t, Vector3 d) { t.Translate(d); })
      .Method("Translate", [](Transform& t, float x, float y, float z) { t.Translate(Vector3(x, y, z)); })
      .Method("Rotate", [](Transform& t, Vector3 e) { t.Rotate(e); })
      .Method("Rotate", [](Transform& t, float x, float y, float z) { t.Rotate(Vector3(x, y, z)); })
      .Method("LookAt", [](Transform& t, Vector3 p) { t.LookAt(p); });

  using engine::Behaviour;
  b.Class<Behaviour>("Engine.Behaviour")
      .Base<Component>()
      .Property("enabled", &Behaviour::enabled, &Behaviour::set_enabled)
      .Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled)
      .Method("StartCoroutine",
              [](Behaviour& b, std::unique_ptr<engine::RoutineBody> body) { return b.StartCoroutine(std::move(body)); })
      .Method("StopCoroutine", [](Behaviour& b, const std::shared_ptr<engine::Coroutine>& c) { b.StopCoroutine(c); })
      .Method("StopAllCoroutines", &Behaviour::StopAllCoroutines);
}

void BindServices(Binder& b) {
  using engine::Time;
  b.StaticClass("Engine.Time")
      .StaticProperty("time", &Time::time)
      .StaticProperty("deltaTime", &Time::deltaTime)
      .StaticProperty("unscaledTime", &Time::unscaledTime)
      .StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime)
      .StaticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup)
      .StaticProperty("timeScale", &Time::timeScale, &Time::set_timeScale)
      .StaticProperty("frameCount", &Time::frameCount);
  using engine::Application;
  b.StaticClass("Engine.Application")
      .StaticProperty("version", [] { return Application::version(); })
      .StaticProperty("persistentDataPath", [] { return Application::persistentDataPath(); })
      .StaticProperty("streamingAssetsPath", [] { return Application::streamingAssetsPath(); })
      .StaticProperty("dataPath", [] { return Application::dataPath(); })
      .StaticProperty("isPlaying", &Application::isPlaying)
      .StaticProperty("targetFrameRate", &Application::targetFrameRate, &Application::set_targetFrameRate)
      .Function("Quit", [](std::optional<int> code) { Application::Quit(code.value_or(0)); });
}

}  // namespace

LuaServer::List EngineCoreClasses() {
#ifdef ORVEX_SCRIPT_ENGINE_UI
  return {"engine core classes", {&BindMath, &BindVector4, &BindObjects, &BindRender, &BindServices, &BindRoutines, &BindEngineAudio}};
#else
  return {"engine core classes", {&BindMath, &BindVector4, &BindObjects, &BindServices, &BindRoutines, &BindEngineAudio}};
#endif
}

}  // namespace script
