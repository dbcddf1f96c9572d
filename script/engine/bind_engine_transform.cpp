// The engine's transforms and behaviours for scripts: every property and operation of a
// transform (hierarchy, local and world placement, conversions, turning and moving) and a
// behaviour's enabled state and coroutines. The last part of the objects step.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/EngineSteps.h"
#include "script/engine/Routine.h"

namespace script {

void BindTransforms(Binder& b) {
  using engine::Component;
  using engine::Space;
  using engine::Transform;
  using engine::Vector3;
  b.Enum<Space>("Engine.Space").Value("World", Space::World).Value("Self", Space::Self);
  using Rel = std::optional<Space>;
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
      .Property("localToWorldMatrix", &Transform::localToWorldMatrix)
      .Property("worldToLocalMatrix", &Transform::worldToLocalMatrix)
      .Property("hasChanged", &Transform::hasChanged, &Transform::set_hasChanged)
      .Property("parent", &Transform::parent, &Transform::set_parent)
      .Property("root", &Transform::root)
      .Property("childCount", &Transform::childCount)
      .Method("SetParent",
              [](Transform& t, Transform* p, std::optional<bool> stays) { t.SetParent(p, stays.value_or(false)); },
              {"parent", "worldPositionStays"})
      .Method("GetChild", &Transform::GetChild, {"index"})
      .Method("Find", [](const Transform& t, const std::string& path) { return t.Find(path); }, {"n"})
      .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
      .Method("SetSiblingIndex", &Transform::SetSiblingIndex, {"index"})
      .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
      .Method("IsChildOf", &Transform::IsChildOf, {"parent"})
      .Method("DetachChildren", &Transform::DetachChildren)
      .Method("SetPositionAndRotation", &Transform::SetPositionAndRotation, {"position", "rotation"})
      .Method("SetLocalPositionAndRotation", &Transform::SetLocalPositionAndRotation,
              {"localPosition", "localRotation"})
      .Method("TransformPoint", &Transform::TransformPoint, {"position"})
      .Method("TransformPoint",
              [](const Transform& t, float x, float y, float z) {
                return t.TransformPoint({x, y, z});
              },
              {"x", "y", "z"})
      .Method("InverseTransformPoint", &Transform::InverseTransformPoint, {"position"})
      .Method("InverseTransformPoint",
              [](const Transform& t, float x, float y, float z) {
                return t.InverseTransformPoint({x, y, z});
              },
              {"x", "y", "z"})
      .Method("TransformDirection", &Transform::TransformDirection, {"direction"})
      .Method("InverseTransformDirection", &Transform::InverseTransformDirection, {"direction"})
      .Method("TransformVector", &Transform::TransformVector, {"vector"})
      .Method("InverseTransformVector", &Transform::InverseTransformVector, {"vector"})
      .Method("Translate", [](Transform& t, Vector3 d, Rel s) { t.Translate(d, s.value_or(Space::Self)); },
              {"translation", "relativeTo"})
      .Method("Translate",
              [](Transform& t, float x, float y, float z, Rel s) {
                t.Translate(Vector3(x, y, z), s.value_or(Space::Self));
              },
              {"x", "y", "z", "relativeTo"})
      .Method("Rotate", [](Transform& t, Vector3 e, Rel s) { t.Rotate(e, s.value_or(Space::Self)); },
              {"eulers", "relativeTo"})
      .Method(
          "Rotate",
          [](Transform& t, float x, float y, float z, Rel s) { t.Rotate(Vector3(x, y, z), s.value_or(Space::Self)); },
          {"xAngle", "yAngle", "zAngle", "relativeTo"})
      .Method("Rotate",
              [](Transform& t, Vector3 axis, float angle, Rel s) { t.Rotate(axis, angle, s.value_or(Space::Self)); },
              {"axis", "angle", "relativeTo"})
      .Method("LookAt",
              [](Transform& t, Vector3 p, std::optional<Vector3> up) { t.LookAt(p, up.value_or(Vector3::up())); },
              {"worldPosition", "worldUp"})
      .Method("LookAt",
              [](Transform& t, const Transform& target, std::optional<Vector3> up) {
                t.LookAt(target.position(), up.value_or(Vector3::up()));
              },
              {"target", "worldUp"});

  using engine::Behaviour;
  b.Class<Behaviour>("Engine.Behaviour")
      .Base<Component>()
      .Property("enabled", &Behaviour::enabled, &Behaviour::set_enabled)
      .Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled)
      .Method("StartCoroutine",
              [](Behaviour& b, std::unique_ptr<engine::RoutineBody> body) { return b.StartCoroutine(std::move(body)); },
              {"routine"})
      .Method("StopCoroutine", [](Behaviour& b, const std::shared_ptr<engine::Coroutine>& c) { b.StopCoroutine(c); },
              {"routine"})
      .Method("StopAllCoroutines", &Behaviour::StopAllCoroutines);
}

}  // namespace script
