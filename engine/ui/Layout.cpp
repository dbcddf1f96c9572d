#include "engine/ui/Layout.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/ScratchStack.h"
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

template <class I, class F>
void ForEachActive(const Node& n, F&& fn) {
  // A snapshot: a layout call may add or remove components. Casts go through the UI's cache.
  ScratchStack<std::shared_ptr<Component>>::Lease lease(ScratchStack<std::shared_ptr<Component>>::Shared());
  std::vector<std::shared_ptr<Component>>& comps = lease.items();
  comps.assign(n.components().begin(), n.components().end());
  for (const auto& c : comps)
    if (auto* i = FastCast<I>(c.get()))
      if (auto* b = FastCast<Behaviour>(c.get()); !b || b->isActiveAndEnabled()) fn(*i);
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

LayoutRebuilder::Pool& LayoutRebuilder::Rebuilders() {
  // Never destroyed; the player's teardown drops the rebuilds still waiting.
  static Pool* pool = [] {
    auto* made = new Pool();
    Player::AddShutdownHook(ShutdownStage::Engine, [made] {
      for (auto& r : made->all)
        if (r->m_InUse) {
          CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(r.get());
          r->Release();
        }
    });
    return made;
  }();
  return *pool;
}

LayoutRebuilder* LayoutRebuilder::Take(RectTransform* root) {
  Pool& pool = Rebuilders();
  if (pool.free.empty()) {
    pool.all.push_back(std::unique_ptr<LayoutRebuilder>(new LayoutRebuilder()));
    pool.free.push_back(pool.all.back().get());
  }
  LayoutRebuilder* r = pool.free.back();
  pool.free.pop_back();
  r->m_Root = root;
  r->m_RootAlive = root->weak_from_this();
  r->m_InUse = true;
  root->m_PendingLayout = r;
  return r;
}

void LayoutRebuilder::Release() {
  if (!m_InUse) return;
  // A root that went away took its end of the tie with it.
  if (!m_RootAlive.expired() && m_Root->m_PendingLayout == this) m_Root->m_PendingLayout = nullptr;
  m_Root = nullptr;
  m_RootAlive.reset();
  m_InUse = false;
  StructureVersion::Advance();  // its root's rebuild no longer waits
  Rebuilders().free.push_back(this);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) { Mark(rect); }

bool LayoutRebuilder::Mark(RectTransform* rect) {
  if (!rect || !rect->node() || !rect->alive()) return false;
  RectTransform* root = rect;
  for (Node* p = rect->node()->parent(); p; p = p->parent()) {
    auto* prt = FastCast<RectTransform>(p->transform());
    if (!prt || !HasActive<ILayoutGroup>(*p)) break;
    root = prt;
  }
  if (LayoutRebuilder* waiting = root->m_PendingLayout) {
    if (!waiting->IsDestroyed() && CanvasUpdateRegistry::instance().IsQueuedForLayout(waiting)) return true;
    // Left over from a dropped pass.
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(waiting);
    waiting->Release();
  }
  LayoutRebuilder* rebuilder = Take(root);
  if (CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(rebuilder)) return true;
  rebuilder->Release();
  return false;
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
  // Main thread only, as the UI is: a root not yet expired is still there to ask, without taking
  // and dropping a reference.
  return m_RootAlive.expired() || !m_Root->alive();
}

void LayoutRebuilder::LayoutComplete() {
  // The registry is done with this element (it has left the queue): back to the pool.
  Release();
}

}  // namespace engine
