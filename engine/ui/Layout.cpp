#include "engine/ui/Layout.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

template <class I>
bool HasActive(const Node& n) {
  for (const auto& c : n.components())
    if (FastCast<I>(c.get()))
      if (auto* b = FastCast<Behaviour>(c.get()); !b || b->isActiveAndEnabled()) return true;
  return false;
}

// By index over the live list: a component added by a callback is not visited this time and
// moves no iterator; nothing is copied, so a pass allocates nothing.
template <class I, class F>
void ForEachActive(const Node& n, F&& fn) {
  const auto& comps = n.components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (auto* e = FastCast<I>(c))
      if (auto* b = FastCast<Behaviour>(c); !b || b->isActiveAndEnabled()) fn(*e);
  }
}

// Elements report children first, so a parent can sum what its children need.
void CalculateInput(Node& n, bool horizontal) {
  for (const auto& child : n.children())
    if (child->activeInHierarchy()) CalculateInput(*child, horizontal);
  ForEachActive<ILayoutElement>(n, [&](ILayoutElement& e) {
    if (horizontal)
      e.CalculateLayoutInputHorizontal();
    else
      e.CalculateLayoutInputVertical();
  });
}

// Controllers place parents first, so children are laid out inside their final rect.
void SetLayout(Node& n, bool horizontal) {
  auto set = [horizontal](ILayoutController& c) {
    if (horizontal)
      c.SetLayoutHorizontal();
    else
      c.SetLayoutVertical();
  };
  ForEachActive<ILayoutSelfController>(n, set);
  ForEachActive<ILayoutController>(n, [&](ILayoutController& c) {
    if (!FastCast<ILayoutSelfController>(&c)) set(c);
  });
  for (const auto& child : n.children())
    if (child->activeInHierarchy()) SetLayout(*child, horizontal);
}

}  // namespace

std::unordered_map<const RectTransform*, std::unique_ptr<LayoutRebuilder>>& LayoutRebuilder::Pending() {
  // Never destroyed; the player's teardown drops the rebuilds still waiting.
  static auto* pending = [] {
    auto* made = new std::unordered_map<const RectTransform*, std::unique_ptr<LayoutRebuilder>>();
    Player::AddShutdownHook(ShutdownStage::Engine, [made] { made->clear(); });
    return made;
  }();
  return *pending;
}

LayoutRebuilder::LayoutRebuilder(RectTransform* root) : m_Root(root), m_RootAlive(root->weak_from_this()) {}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect || !rect->node() || !rect->alive()) return;
  RectTransform* root = rect;
  for (Node* p = rect->node()->parent(); p; p = p->parent()) {
    auto* prt = FastCast<RectTransform>(p->transform());
    if (!prt || !HasActive<ILayoutGroup>(*p)) break;
    root = prt;
  }
  auto& pending = Pending();
  if (auto it = pending.find(root); it != pending.end()) {
    if (!it->second->IsDestroyed() && CanvasUpdateRegistry::instance().IsQueuedForLayout(it->second.get())) return;
    // Left over from a root that went away (its address may be reused) or from a dropped pass.
    pending.erase(it);
  }
  auto rebuilder = std::unique_ptr<LayoutRebuilder>(new LayoutRebuilder(root));
  if (CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(rebuilder.get()))
    pending.emplace(root, std::move(rebuilder));
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
  if (!layoutRoot || !layoutRoot->node() || !layoutRoot->alive()) return;
  Node& n = *layoutRoot->node();
  CalculateInput(n, true);
  SetLayout(n, true);
  CalculateInput(n, false);
  SetLayout(n, false);
}

void LayoutRebuilder::Rebuild(CanvasUpdate executing) {
  if (executing == CanvasUpdate::Layout) ForceRebuildLayoutImmediate(m_Root);
}

Transform* LayoutRebuilder::transform() const { return IsDestroyed() ? nullptr : m_Root; }

bool LayoutRebuilder::IsDestroyed() const {
  auto alive = m_RootAlive.lock();
  return !alive || !alive->alive();
}

void LayoutRebuilder::LayoutComplete() {
  // The registry is done with this element; erasing it ends its life (and unregisters it).
  Pending().erase(m_Root);
}

}  // namespace engine
