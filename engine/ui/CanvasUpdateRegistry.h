#pragma once
// The per-frame canvas update: layout rebuilds first, then graphic rebuilds. Elements register
// themselves when they change and are rebuilt once, in the phases below, before drawing.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Transform;

enum class CanvasUpdate {
  Prelayout = 0,
  Layout = 1,
  PostLayout = 2,
  PreRender = 3,
  LatePreRender = 4,
  MaxUpdateValue = 5,
};

// Something the registry can rebuild. An element unregisters itself when it goes away.
class ICanvasElement {
 public:
  ICanvasElement() = default;
  // A copy is a new element: it is in no queue.
  ICanvasElement(const ICanvasElement&) noexcept {}
  ICanvasElement& operator=(const ICanvasElement&) noexcept { return *this; }
  virtual ~ICanvasElement();
  virtual void Rebuild(CanvasUpdate executing) = 0;
  // The node's transform, used to rebuild parents before children.
  virtual Transform* transform() const = 0;
  virtual void LayoutComplete() = 0;
  virtual void GraphicUpdateComplete() = 0;
  // Destroyed elements are dropped from the queues without being rebuilt.
  virtual bool IsDestroyed() const = 0;

 private:
  friend class CanvasUpdateRegistry;
  static constexpr std::uint32_t kNotQueued = ~std::uint32_t{0};
  // The element's place in the layout and the graphic queue: queueing and leaving a queue touch
  // no table and allocate nothing once the queues have grown to their working size.
  std::uint32_t m_QueueSlot[2] = {kNotQueued, kNotQueued};
};

class CanvasUpdateRegistry {
 public:
  static CanvasUpdateRegistry& instance();

  // Queues a layout rebuild; false when already queued or while the layout pass is running.
  static bool RegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
  static bool TryRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
  // Queues a graphic rebuild; false when already queued or while the graphic pass is running.
  static bool RegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
  static bool TryRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
  static void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
  static void DisableCanvasElementForRebuild(ICanvasElement* element) { UnRegisterCanvasElementForRebuild(element); }

  static bool IsRebuildingLayout();
  static bool IsRebuildingGraphics();

  // Runs the whole update now: Prelayout, Layout, PostLayout on the layout queue (parents
  // first), LayoutComplete on each; clipping; PreRender and LatePreRender on the graphic queue,
  // GraphicUpdateComplete on each. The frame loop calls it after late update; nested calls
  // during a running update do nothing.
  void PerformUpdate();

  // Raised between layout and graphic rebuilds; clippers (rect masks) cull here.
  Event<>& onClipping() { return m_OnClipping; }
  // Raised at the end of each update, before drawing.
  Event<>& willRenderCanvases() { return m_WillRenderCanvases; }

  bool IsQueuedForLayout(const ICanvasElement* e) const;
  bool IsQueuedForGraphics(const ICanvasElement* e) const;

 private:
  CanvasUpdateRegistry() = default;

  // Elements in registration order; each element holds its own place (slot `which`). A removed
  // element's place holds a stand-in that reads as destroyed (so passes skip it) until the holes
  // are half the list, or until the running pass ends: removal takes constant time, and a pass
  // never looks at an element that has left.
  struct Queue {
    explicit Queue(int which) : which(which) {}
    std::vector<ICanvasElement*> order;
    int which;
    std::size_t holes = 0;
    bool running = false;
    bool Add(ICanvasElement* e);
    void Remove(ICanvasElement* e);
    bool Contains(const ICanvasElement* e) const { return e->m_QueueSlot[which] != ICanvasElement::kNotQueued; }
    // Writes each element's place after `order` was rearranged.
    void Renumber();
    void Clear();
  };
  void RunQueue(Queue& queue, CanvasUpdate first, CanvasUpdate last, bool layout);

  Queue m_LayoutQueue{0};
  Queue m_GraphicQueue{1};
  // A queue's elements while it is put in pass order; the storage is kept for the next frame.
  struct Keyed {
    int depth;
    std::uint32_t place;
    ICanvasElement* element;
  };
  std::vector<Keyed> m_Keyed;
  bool m_PerformingLayout = false;
  bool m_PerformingGraphics = false;
  bool m_InUpdate = false;
  Event<> m_OnClipping;
  Event<> m_WillRenderCanvases;
};

}  // namespace engine
