#pragma once
// Layout contracts and the layout rebuild. A layout element reports its sizes; a layout controller
// (a group or fitter) places and sizes rects. MarkLayoutForRebuild queues the layout root of a
// rect (the topmost ancestor chain of layout groups above it) for the next canvas update, whose
// layout phase asks every element below for its horizontal sizes (children first), lets every
// controller set horizontal placement (parents first), then does the same vertically.
#include <memory>
#include <vector>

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

class LayoutRebuilder : public ICanvasElement {
 public:
  static void MarkLayoutForRebuild(RectTransform* rect);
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
  // Unties the rebuilder from its root (when that still exists) and puts it back in the pool.
  void Release();

  RectTransform* m_Root = nullptr;
  std::weak_ptr<Object> m_RootAlive;
  bool m_InUse = false;
};

}  // namespace engine
