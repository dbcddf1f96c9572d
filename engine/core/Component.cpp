/*
 * Forwards name, tag and messages to the owning node, with fallbacks for a component that has
 * none, and detaches a component from its node on destruction.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return m_Node ? m_Node->transform() : nullptr; }

const std::string& Component::name() const { return m_Node ? m_Node->name() : Object::name(); }

void Component::set_name(std::string name) {
  if (m_Node)
    m_Node->set_name(std::move(name));
  else
    Object::set_name(std::move(name));
}

const std::string& Component::tag() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string untagged = "Untagged";
  return m_Node ? m_Node->tag() : untagged;
}

bool Component::CompareTag(const std::string& tag) const { return this->tag() == tag; }

bool Component::SendMessage(const std::string& op, const std::string& text) const {
  return m_Node ? m_Node->SendMessage(op, text) : false;
}

bool Component::DestroyNow() {
  if (!m_Node) return true;
  // The node's list may hold the last reference; this one keeps the object alive until the
  // function returns.
  std::shared_ptr<Object> keep = weak_from_this().lock();
  HandleBecameDead();
  HandleDestroy();
  // Tested again because the two handlers above may already have detached the component.
  if (m_Node) {
    auto& v = m_Node->m_Components;
    v.erase(std::remove_if(v.begin(), v.end(), [this](const std::shared_ptr<Component>& c) { return c.get() == this; }),
            v.end());
    m_Node = nullptr;
    StructureVersion::Advance();
  }
  return true;
}

}  // namespace engine
