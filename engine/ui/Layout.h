#pragma once
// Layout contracts and the layout rebuild. A layout element reports its sizes; a layout controller
// (a group or fitter) places and sizes rects. MarkLayoutForRebuild queues the layout root of a
// rect (the topmost ancestor chain of layout groups above it) for the next canvas update, whose
// layout phase asks every element below for its horizontal sizes (children first), lets every
// controller set horizontal placement (parents first), then does the same vertically.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/StructureVersion.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace engine {

class RectTransform;
class Object;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  virtual int layoutPriority() const = 0;
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller that drives its children; a rect below one is laid out from the group's node.
class ILayoutGroup : public ILayoutController {};

// A controller that sizes its own rect (a fitter); it runs before the other controllers on its
// node, so they place children inside the final size.
class ILayoutSelfController : public ILayoutController {};

// Marks a node as one that layout-group searches do not pass (a nested root of layout).
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

// What an element's last layout marking left behind: its layout root's rebuild queued, with
// nothing since then that could change which root a marking finds or whether that root's rebuild
// is still waiting. Marking again while that holds changes nothing, so it is skipped without
// visiting the node, its transform or its ancestors. A copy is a new element's: it holds nothing.
class LayoutMarkMemo {
 public:
  LayoutMarkMemo() = default;
  LayoutMarkMemo(const LayoutMarkMemo&) noexcept {}
  LayoutMarkMemo& operator=(const LayoutMarkMemo&) noexcept {
    m_Version = 0;
    return *this;
  }

 private:
  friend class LayoutRebuilder;
  std::uint64_t m_Version = 0;  // StructureVersion when the rebuild was seen queued; 0 for none
};

class LayoutRebuilder : public ICanvasElement {
 public:
  static void MarkLayoutForRebuild(RectTransform* rect);
  // The same for an element marking its own rect (rectOf() gives it) again and again, as a text
  // written many times between two canvas updates does: a repeat that would change nothing costs
  // one compare and does not look the rect up.
  template <class RectOf>
  static void MarkLayoutForRebuild(RectOf&& rectOf, LayoutMarkMemo& memo) {
    if (memo.m_Version == StructureVersion::current()) return;
    const bool queued = Mark(rectOf());
    // Read after the marking: what it changed itself (a stale rebuilder let go) is part of the
    // state it leaves.
    memo.m_Version = queued ? StructureVersion::current() : 0;
  }
  // Runs the four layout steps on a subtree at once.
  static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);

  void Rebuild(CanvasUpdate executing) override;
  Transform* transform() const override;
  void LayoutComplete() override;
  void GraphicUpdateComplete() override {}
  bool IsDestroyed() const override;

  ~LayoutRebuilder() override = default;

 private:
  LayoutRebuilder() = default;
  // Rebuilders are kept and reused: marking a layout dirty allocates nothing once warm. The root
  // names its waiting rebuilder (RectTransform::m_PendingLayout), so finding it takes no look-up.
  struct Pool {
    std::vector<std::unique_ptr<LayoutRebuilder>> all;
    std::vector<LayoutRebuilder*> free;
  };
  static Pool& Rebuilders();
  static LayoutRebuilder* Take(RectTransform* root);
  // Queues the rebuild of rect's layout root; true when it is queued afterwards.
  static bool Mark(RectTransform* rect);
  // Unties the rebuilder from its root (when that still exists) and puts it back in the pool.
  void Release();

  RectTransform* m_Root = nullptr;
  std::weak_ptr<Object> m_RootAlive;
  bool m_InUse = false;
};

}  // namespace engine
