#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>

#include "engine/core/Player.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Made on first use and kept for the whole process, so elements dying at exit can still leave it.
CanvasUpdateRegistry* g_Registry = nullptr;
}  // namespace

ICanvasElement::~ICanvasElement() {
  if (g_Registry) CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
}

CanvasUpdateRegistry& CanvasUpdateRegistry::instance() {
  if (!g_Registry) {
    g_Registry = new CanvasUpdateRegistry();
    Player::AddHook(FramePhase::CanvasUpdate, [] { g_Registry->PerformUpdate(); });
    // No element outlives the teardown in a queue, so nothing stale is rebuilt afterwards.
    Player::AddShutdownHook(ShutdownStage::Engine, [] {
      g_Registry->m_LayoutQueue.Clear();
      g_Registry->m_GraphicQueue.Clear();
    });
  }
  return *g_Registry;
}

namespace {
// Holds the place of a removed element: destroyed, so no pass rebuilds it, and in no queue.
class RemovedElement final : public ICanvasElement {
 public:
  void Rebuild(CanvasUpdate) override {}
  Transform* transform() const override { return nullptr; }
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  bool IsDestroyed() const override { return true; }
};
ICanvasElement* Removed() {
  static RemovedElement* removed = new RemovedElement();
  return removed;
}
}  // namespace

bool CanvasUpdateRegistry::Queue::Add(ICanvasElement* e) {
  if (!members.emplace(e, order.size()).second) return false;
  order.push_back(e);
  return true;
}

void CanvasUpdateRegistry::Queue::Remove(const ICanvasElement* e) {
  auto it = members.find(e);
  if (it == members.end()) return;
  order[it->second] = Removed();
  members.erase(it);
  if (++holes * 2 < order.size()) return;
  std::erase(order, Removed());
  for (std::size_t i = 0; i < order.size(); ++i) members[order[i]] = i;
  holes = 0;
}

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
  return TryRegisterCanvasElementForLayoutRebuild(element);
}

bool CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
  auto& r = instance();
  if (!element || r.m_PerformingLayout) return false;
  return r.m_LayoutQueue.Add(element);
}

bool CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
  return TryRegisterCanvasElementForGraphicRebuild(element);
}

bool CanvasUpdateRegistry::TryRegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
  auto& r = instance();
  if (!element || r.m_PerformingGraphics) return false;
  return r.m_GraphicQueue.Add(element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element) {
  auto& r = instance();
  r.m_LayoutQueue.Remove(element);
  r.m_GraphicQueue.Remove(element);
}

bool CanvasUpdateRegistry::IsRebuildingLayout() { return instance().m_PerformingLayout; }
bool CanvasUpdateRegistry::IsRebuildingGraphics() { return instance().m_PerformingGraphics; }

bool CanvasUpdateRegistry::IsQueuedForLayout(const ICanvasElement* e) const { return m_LayoutQueue.Contains(e); }
bool CanvasUpdateRegistry::IsQueuedForGraphics(const ICanvasElement* e) const { return m_GraphicQueue.Contains(e); }

namespace {
int ParentCount(const Transform* t) {
  int count = 0;
  for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) ++count;
  return count;
}
}  // namespace

void CanvasUpdateRegistry::RunQueue(Queue& queue, CanvasUpdate first, CanvasUpdate last, bool layout) {
  // Elements may unregister (or be destroyed) while others rebuild, so each one is looked up in
  // the queue again before it is called; the working copy only fixes the order.
  std::vector<ICanvasElement*>& working = m_Working;
  working.clear();
  std::vector<ICanvasElement*> gone;
  for (ICanvasElement* e : queue.order) (e->IsDestroyed() ? gone : working).push_back(e);
  if (layout) {
    std::vector<std::pair<int, ICanvasElement*>> keyed;
    keyed.reserve(working.size());
    for (ICanvasElement* e : working) keyed.emplace_back(ParentCount(e->transform()), e);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) working[i] = keyed[i].second;
  }
  for (int phase = static_cast<int>(first); phase <= static_cast<int>(last); ++phase)
    for (ICanvasElement* e : working)
      if (queue.Contains(e) && !e->IsDestroyed()) e->Rebuild(static_cast<CanvasUpdate>(phase));
  // Every element still queued is told its pass is over, the destroyed ones too: an owner that
  // frees its element on completion (a layout rebuilder whose root went away) would otherwise
  // keep it, and what it points at, for the rest of the process. Each leaves the queue first, so
  // one freed by another's completion is no longer looked at.
  working.insert(working.end(), gone.begin(), gone.end());
  for (ICanvasElement* e : working) {
    if (queue.members.erase(e) == 0) continue;
    if (layout)
      e->LayoutComplete();
    else
      e->GraphicUpdateComplete();
  }
  queue.Clear();
  working.clear();
}

void CanvasUpdateRegistry::PerformUpdate() {
  if (m_InUpdate) return;
  m_InUpdate = true;
  // A throwing element must not leave the registry locked for every later frame.
  struct Reset {
    CanvasUpdateRegistry& r;
    ~Reset() { r.m_InUpdate = r.m_PerformingLayout = r.m_PerformingGraphics = false; }
  } reset{*this};
  m_PerformingLayout = true;
  RunQueue(m_LayoutQueue, CanvasUpdate::Prelayout, CanvasUpdate::PostLayout, true);
  m_PerformingLayout = false;
  m_OnClipping.Invoke();
  m_PerformingGraphics = true;
  RunQueue(m_GraphicQueue, CanvasUpdate::PreRender, CanvasUpdate::LatePreRender, false);
  m_PerformingGraphics = false;
  m_WillRenderCanvases.Invoke();
}

}  // namespace engine
