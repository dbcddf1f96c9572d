#pragma once
// engine::Transform: a node's placement, always the node's first component.
//  Local   localPosition, localRotation (quaternion), localEulerAngles (degrees, read back in
//          [0, 360)), localScale.
//  World   position, rotation, eulerAngles, lossyScale, localToWorldMatrix, worldToLocalMatrix
//          (= parent's localToWorld * TRS(local)); TransformPoint / InverseTransformPoint,
//          TransformDirection (rotation only), TransformVector (rotation and scale), and inverses.
//  Setting a world value stores the matching local one. Euler angles follow the math
//  conventions (left-handed, y up, Z then X then Y).
// The hierarchy calls forward to the node (parent(), GetChild(i), SetParent, sibling index,
// Find) in Transform terms, so code written against transforms reads naturally.
// OnTransformChanged() lets subtypes (RectTransform) react to local changes.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World = 0, Self = 1 };

class Transform : public Component {
  ENGINE_OBJECT(Transform, Component, "engine.Transform")

 public:
  Transform() = default;

  Vector3 localPosition() const { return m_LocalPosition; }
  void set_localPosition(Vector3 v);
  Quaternion localRotation() const { return m_LocalRotation; }
  void set_localRotation(Quaternion q);
  Vector3 localEulerAngles() const { return m_LocalRotation.eulerAngles(); }
  void set_localEulerAngles(Vector3 deg) { set_localRotation(Quaternion::Euler(deg)); }
  Vector3 localScale() const { return m_LocalScale; }
  void set_localScale(Vector3 v);

  Vector3 position() const;
  void set_position(Vector3 v);
  Quaternion rotation() const;
  void set_rotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(Vector3 deg) { set_rotation(Quaternion::Euler(deg)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  Matrix4x4 localMatrix() const { return Matrix4x4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale); }
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }

  void Translate(Vector3 delta, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDeg, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float angleDeg, Space relativeTo = Space::Self);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());

  // Set whenever the local placement changes; whoever consumes it clears it.
  bool hasChanged() const { return m_HasChanged; }
  void set_hasChanged(bool v) { m_HasChanged = v; }

  // Hierarchy, in Transform terms.
  Transform* parent() const;
  void set_parent(Transform* p) { SetParent(p, false); }
  void SetParent(Transform* p, bool worldPositionStays = false);
  Transform* root() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;
  void DetachChildren();
  Transform* Find(std::string_view path) const;

  static void Describe(Descriptor<Transform>& d);

 protected:
  virtual void OnTransformChanged() {}
  bool DestroyNow() override;

 private:
  friend class Node;
  void Changed() {
    m_HasChanged = true;
    OnTransformChanged();
  }

  Vector3 m_LocalPosition;
  Quaternion m_LocalRotation;
  Vector3 m_LocalScale = Vector3::one();
  bool m_HasChanged = true;
};

}  // namespace engine
