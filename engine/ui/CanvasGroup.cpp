/*
 * Combines the settings of the enabled groups on a node and its ancestors, and tells the UI below
 * a group when its settings change. The setters leave early when the value stays the same, so only
 * a real change walks the subtree. GroupAlpha and GroupsAllowInteraction store nothing: each call
 * climbs the parents again.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/Graphic.h"

namespace engine {

void CanvasGroup::Describe(Descriptor<CanvasGroup>& d) {
  d.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha)
      .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::set_interactable)
      .Field("blocksRaycasts", &CanvasGroup::m_BlocksRaycasts)
      .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::set_ignoreParentGroups);
}

void CanvasGroup::set_alpha(float v) {
  const float a = v > 0.0f ? std::min(v, 1.0f) : 0.0f;  // NaN reads as 0
  if (a == m_Alpha) return;
  m_Alpha = a;
  NotifyChanged();
}

void CanvasGroup::set_interactable(bool v) {
  if (v == m_Interactable) return;
  m_Interactable = v;
  NotifyChanged();
}

void CanvasGroup::set_ignoreParentGroups(bool v) {
  if (v == m_IgnoreParentGroups) return;
  m_IgnoreParentGroups = v;
  NotifyChanged();
}

namespace {
// Calls fn for each enabled group from the node upwards, until one ignores its parents.
template <class F>
void ForEachGroup(const Node* node, F&& fn) {
  for (const Node* n = node; n; n = n->parent()) {
    bool stop = false;
    for (const auto& c : n->components())
      if (auto* g = FastCast<const CanvasGroup>(c.get()); g && g->isActiveAndEnabled()) {
        fn(*g);
        // The flag takes effect only after the whole node is read, so other groups on the same
        // node still count.
        stop = stop || g->ignoreParentGroups();
      }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::GroupAlpha(const Node* node) {
  float a = 1.0f;
  // Nested groups of 0.5 and 0.5 give 0.25; with no enabled group the result stays 1.
  ForEachGroup(node, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::GroupsAllowInteraction(const Node* node) {
  bool allowed = true;
  ForEachGroup(node, [&](const CanvasGroup& g) { allowed = allowed && g.interactable(); });
  return allowed;
}

void CanvasGroup::NotifyChanged() {
  Node* n = node();
  if (!n) return;
  for (UIBehaviour* b : n->GetComponentsInChildren<UIBehaviour>(true)) {
    // The search covers UIBehaviours, and this group is one itself.
    if (b == this) continue;
    b->OnCanvasGroupChanged();
  }
}

}  // namespace engine
