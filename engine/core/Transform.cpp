/*
 * Stores only the local placement and works out world values on each read by recursing up the
 * parents, so nothing is cached and nothing goes stale when an ancestor moves. World setters
 * convert to local terms and go through the local setters, which is how hasChanged and
 * OnTransformChanged stay in step. Hierarchy calls are passed to the owning node, with null, zero
 * or false results when there is none.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

void Transform::set_localPosition(Vector3 v) {
  m_LocalPosition = v;
  Changed();
}

void Transform::set_localRotation(Quaternion q) {
  // Normalized on every store, so repeated Rotate calls do not let the length drift.
  m_LocalRotation = Quaternion::Normalize(q);
  Changed();
}

void Transform::set_localScale(Vector3 v) {
  m_LocalScale = v;
  Changed();
}

// Null for a root node as well as for a transform without a node; the world getters then treat
// local as world.
Transform* Transform::parent() const {
  Node* n = node();
  return n && n->parent() ? n->parent()->transform() : nullptr;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  const Transform* p = parent();
  // The parent's matrix is on the left, so the local placement applies first.
  return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  // With a parent at (10, 0, 0) and scale 2, a local (1, 0, 0) gives (12, 0, 0). The transform's
  // own rotation and scale play no part.
  return p ? p->localToWorldMatrix().MultiplyPoint3x4(m_LocalPosition) : m_LocalPosition;
}

void Transform::set_position(Vector3 v) {
  const Transform* p = parent();
  set_localPosition(p ? p->worldToLocalMatrix().MultiplyPoint3x4(v) : v);
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * m_LocalRotation : m_LocalRotation;
}

void Transform::set_rotation(Quaternion q) {
  const Transform* p = parent();
  // Reading back gives parent * inverse(parent) * q, which is q.
  set_localRotation(p ? Quaternion::Inverse(p->rotation()) * q : q);
}

// Multiplies scales per axis and ignores rotation, so it is only approximate when a rotated child
// sits under a non-uniformly scaled parent.
Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Vector3::Scale(p->lossyScale(), m_LocalScale) : m_LocalScale;
}

// Sends two change notifications, the first while the old rotation is still in place.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  set_position(p);
  set_rotation(q);
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  m_LocalPosition = p;
  m_LocalRotation = Quaternion::Normalize(q);
  // One notification, sent after both values are stored.
  Changed();
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
  if (relativeTo == Space::World)
    set_position(position() + delta);
  else
    set_position(position() + TransformDirection(delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space relativeTo) {
  Quaternion r = Quaternion::Euler(eulerDeg);
  if (relativeTo == Space::Self)
    set_localRotation(m_LocalRotation * r);
  else
    set_rotation(r * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space relativeTo) {
  if (relativeTo == Space::Self)
    set_localRotation(m_LocalRotation * Quaternion::AngleAxis(angleDeg, axis));
  else
    set_rotation(Quaternion::AngleAxis(angleDeg, axis) * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 d = worldPosition - position();
  // A target at the transform's own position gives no direction, so the rotation is kept.
  if (d.sqrMagnitude() > 0.0f) set_rotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (Node* n = node()) n->SetParent(p ? p->node() : nullptr, worldPositionStays);
}

Transform* Transform::root() const {
  Node* n = node();
  // Without a node the transform is its own root; the cast is needed because the method is const.
  return n ? n->root()->transform() : const_cast<Transform*>(this);
}

int Transform::childCount() const { return node() ? node()->childCount() : 0; }

Transform* Transform::GetChild(int index) const {
  Node* c = node() ? node()->GetChild(index) : nullptr;
  return c ? c->transform() : nullptr;
}

int Transform::GetSiblingIndex() const { return node() ? node()->GetSiblingIndex() : 0; }
void Transform::SetSiblingIndex(int index) {
  if (node()) node()->SetSiblingIndex(index);
}
void Transform::SetAsFirstSibling() {
  if (node()) node()->SetAsFirstSibling();
}
void Transform::SetAsLastSibling() {
  if (node()) node()->SetAsLastSibling();
}
bool Transform::IsChildOf(const Transform* ancestor) const {
  return node() && ancestor && ancestor->node() && node()->IsChildOf(ancestor->node());
}
void Transform::DetachChildren() {
  if (node()) node()->DetachChildren();
}

Transform* Transform::Find(std::string_view path) const {
  Node* n = node() ? node()->Find(path) : nullptr;
  return n ? n->transform() : nullptr;
}

// Refuses while a node owns this transform; without a node it may be destroyed.
bool Transform::DestroyNow() {
  if (node()) {
    Log::Error("A transform cannot be destroyed on its own; destroy its node '" + name() + "' instead");
    return false;
  }
  return true;
}

}  // namespace engine
