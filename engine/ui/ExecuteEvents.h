#pragma once
// Delivery of UI events to handler components. A handler is a component implementing the kind's
// interface that is enabled and active (components that are no behaviours always count).
//  Execute          every handler on the target node, in component order.
//  GetEventHandler  the nearest node, the node itself or an ancestor, with a handler of the kind.
//  ExecuteHierarchy Execute on that node; returns it (or null).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ExecuteEvents {

template <class H>
bool ShouldSendTo(const Component* c) {
  if (!dynamic_cast<const H*>(c)) return false;
  auto* b = dynamic_cast<const Behaviour*>(c);
  return !b || b->isActiveAndEnabled();
}

template <class H>
bool CanHandle(const Node* node) {
  if (!node) return false;
  for (const auto& c : node->components())
    if (ShouldSendTo<H>(c.get())) return true;
  return false;
}

template <class H>
Node* GetEventHandler(Node* root) {
  for (Node* n = root; n; n = n->parent())
    if (CanHandle<H>(n)) return n;
  return nullptr;
}

template <class H, class D>
bool Execute(Node* target, D& data, void (H::*method)(D&)) {
  if (!target || !target->alive()) return false;
  // Handlers may add or remove components (or destroy the node): call a snapshot.
  std::vector<std::shared_ptr<Component>> handlers;
  for (const auto& c : target->components())
    if (ShouldSendTo<H>(c.get())) handlers.push_back(c);
  for (const auto& c : handlers) {
    if (!c->alive() || !ShouldSendTo<H>(c.get())) continue;
    (dynamic_cast<H*>(c.get())->*method)(data);
  }
  return !handlers.empty();
}

template <class H, class D>
Node* ExecuteHierarchy(Node* root, D& data, void (H::*method)(D&)) {
  Node* handler = GetEventHandler<H>(root);
  if (handler) Execute<H>(handler, data, method);
  return handler;
}

}  // namespace engine::ExecuteEvents
