#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>
#include <limits>

#include "engine/core/Player.h"
#include "engine/core/StructureVersion.h"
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
  if (Contains(e)) return false;
  e->m_QueueSlot[which] = static_cast<std::uint32_t>(order.size());
  order.push_back(e);
  return true;
}

void CanvasUpdateRegistry::Queue::Remove(ICanvasElement* e) {
  std::uint32_t& slot = e->m_QueueSlot[which];
  if (slot == ICanvasElement::kNotQueued) return;
  order[slot] = Removed();
  slot = ICanvasElement::kNotQueued;
  StructureVersion::Advance();  // memos of a queued rebuild (LayoutMarkMemo) no longer hold
  // A running pass walks `order` by place, so the places stay put until it ends.
  if (running || ++holes * 2 < order.size()) return;
  std::erase(order, Removed());
  Renumber();
}

void CanvasUpdateRegistry::Queue::Renumber() {
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] != Removed()) order[i]->m_QueueSlot[which] = static_cast<std::uint32_t>(i);
  holes = 0;
}

void CanvasUpdateRegistry::Queue::Clear() {
  StructureVersion::Advance();
  for (ICanvasElement* e : order)
    if (e != Removed()) e->m_QueueSlot[which] = ICanvasElement::kNotQueued;
  order.clear();  // keeps its storage for the next frame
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

bool CanvasUpdateRegistry::IsQueuedForLayout(const ICanvasElement* e) const { return e && m_LayoutQueue.Contains(e); }
bool CanvasUpdateRegistry::IsQueuedForGraphics(const ICanvasElement* e) const {
  return e && m_GraphicQueue.Contains(e);
}

namespace {
int ParentCount(const Transform* t) {
  int count = 0;
  for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) ++count;
  return count;
}
}  // namespace

void CanvasUpdateRegistry::RunQueue(Queue& queue, CanvasUpdate first, CanvasUpdate last, bool layout) {
  // Elements may unregister (or be destroyed) while others rebuild. The pass walks the queue in
  // place; one that leaves has its place taken by the destroyed stand-in, so it is never looked
  // at again. Nothing joins this queue while its pass runs.
  std::vector<ICanvasElement*>& order = queue.order;
  // The live elements first (parents before children in the layout pass), then the destroyed,
  // each group in registration order. Sorting by (depth, place) keeps that order without the
  // scratch storage a stable sort would allocate.
  m_Keyed.clear();
  std::size_t liveCount = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const bool gone = order[i]->IsDestroyed();
    if (!gone) ++liveCount;
    const int depth = gone ? std::numeric_limits<int>::max() : layout ? ParentCount(order[i]->transform()) : 0;
    m_Keyed.push_back({depth, static_cast<std::uint32_t>(i), order[i]});
  }
  const auto before = [](const Keyed& a, const Keyed& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.place < b.place;
  };
  if (!std::is_sorted(m_Keyed.begin(), m_Keyed.end(), before)) {
    std::sort(m_Keyed.begin(), m_Keyed.end(), before);
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = m_Keyed[i].element;
    queue.Renumber();
  }
  m_Keyed.clear();
  struct Running {
    Queue& q;
    explicit Running(Queue& q) : q(q) { q.running = true; }
    ~Running() { q.running = false; }
  } running{queue};
  for (int phase = static_cast<int>(first); phase <= static_cast<int>(last); ++phase)
    for (std::size_t i = 0; i < liveCount; ++i)
      if (ICanvasElement* e = order[i]; !e->IsDestroyed()) e->Rebuild(static_cast<CanvasUpdate>(phase));
  // Every element still queued is told its pass is over, the destroyed ones too: an owner that
  // frees its element on completion (a layout rebuilder whose root went away) would otherwise
  // keep it, and what it points at, for the rest of the process. Each leaves the queue first, so
  // one freed by another's completion is no longer looked at.
  StructureVersion::Advance();
  for (std::size_t i = 0; i < order.size(); ++i) {
    ICanvasElement* e = order[i];
    if (e == Removed()) continue;
    order[i] = Removed();
    e->m_QueueSlot[queue.which] = ICanvasElement::kNotQueued;
    if (layout)
      e->LayoutComplete();
    else
      e->GraphicUpdateComplete();
  }
  queue.Clear();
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
