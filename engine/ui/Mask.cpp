/*
 * Clips the graphics below each enabled RectMask2D to the intersection of the mask rects above
 * them, and limits pointer hits to mask rects. Enabled masks register in a shared list, and the
 * first one to enable hooks ClipAll into the canvas update's clipping event. From there
 * PerformClipping gathers the graphics below a mask, and ClipFor works out each one's rect by
 * walking up its ancestors. Disabling a mask repeats that calculation, so its graphics take
 * whatever rect remains, or none.
 */
#include "engine/ui/Mask.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/ScratchStack.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

std::vector<RectMask2D*>& Clippers() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* list = new std::vector<RectMask2D*>();
  return *list;
}

Rect WorldBox(const RectTransform& rt) {
  Vector3 c[4];
  rt.GetWorldCorners(c);
  return Rect::MinMaxRect(std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                          std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
}

// The intersection of every enabled clip rect at or above a node; false when there is none.
bool ClipFor(const Node* node, Rect& clip, bool& valid) {
  // valid turns false once the intersection is empty and never goes back to true; the return value
  // only tells whether an enabled mask was found. When it is false, clip is left as the caller
  // passed it.
  bool any = false;
  valid = true;
  for (const Node* n = node; n; n = n->parent())
    for (const auto& c : n->components()) {
      auto* m = FastCast<RectMask2D>(c.get());
      if (!m || !m->isActiveAndEnabled()) continue;
      const Rect r = m->canvasRect();
      if (!any) {
        clip = r;
        any = true;
        continue;
      }
      const float x0 = std::max(clip.xMin(), r.xMin()), y0 = std::max(clip.yMin(), r.yMin());
      const float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
      // Rects that merely touch count as empty: x spans 0..10 and 10..20 give x0 = 10 and x1 = 10.
      // The clip collapses to zero size, so masks further up can't widen it again.
      if (x1 <= x0 || y1 <= y0) {
        valid = false;
        clip = Rect::MinMaxRect(x0, y0, x0, y0);
      } else {
        clip = Rect::MinMaxRect(x0, y0, x1, y1);
      }
    }
  // A lone mask never goes through the intersection above, so its zero-size rect is caught here.
  if (any && (clip.width <= 0 || clip.height <= 0)) valid = false;
  return any;
}

void ClipAll() {
  // A snapshot: clipping may enable or disable masks.
  ScratchStack<RectMask2D*>::Lease lease(ScratchStack<RectMask2D*>::Shared());
  std::vector<RectMask2D*>& clippers = lease.items();
  clippers.assign(Clippers().begin(), Clippers().end());
  for (RectMask2D* m : clippers) m->PerformClipping();
}

}  // namespace

Rect RectMask2D::canvasRect() const {
  const RectTransform* rt = rectTransform();
  return rt ? WorldBox(*rt) : Rect{};
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return true;
  const RectTransform* rt = rectTransform();
  return !rt || RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

void RectMask2D::PerformClipping() {
  if (!isActiveAndEnabled() || !node()) return;
  ScratchStack<MaskableGraphic*>::Lease lease(ScratchStack<MaskableGraphic*>::Shared());
  std::vector<MaskableGraphic*>& graphics = lease.items();
  node()->GetComponentsInChildren(graphics);
  for (MaskableGraphic* g : graphics) {
    if (!g->maskable() || !g->isActiveAndEnabled()) continue;
    Rect clip;
    bool valid = true;
    // The rect depends on every enabled mask above the graphic, not just this one, so the order in
    // which nested masks run doesn't matter.
    if (!ClipFor(g->node(), clip, valid)) continue;
    g->SetClipRect(clip, valid);
    g->Cull(clip, valid);
  }
}

void RectMask2D::OnEnable() {
  static bool subscribed = false;
  if (!subscribed) {
    CanvasUpdateRegistry::instance().onClipping().Add(&ClipAll);
    subscribed = true;
  }
  auto& list = Clippers();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void RectMask2D::OnDisable() {
  auto& list = Clippers();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Graphics that were clipped by this mask draw freely again.
  if (Node* n = node())
    for (MaskableGraphic* g : n->GetComponentsInChildren<MaskableGraphic>()) {
      Rect clip;
      bool valid = true;
      // The walk still passes this node, so this mask drops out of the result only if
      // isActiveAndEnabled() already reads false.
      if (ClipFor(g->node(), clip, valid)) {
        g->SetClipRect(clip, valid);
        g->Cull(clip, valid);
      } else {
        g->SetClipRect({}, false);
        // PerformClipping skips graphics with no mask above them, so it would not clear a cull
        // flag left set here.
        if (CanvasRenderer* cr = g->canvasRenderer(); cr && cr->cull()) {
          cr->set_cull(false);
          g->SetVerticesDirty();
        }
      }
    }
}

Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }

bool Mask::MaskEnabled() const {
  const Graphic* g = graphic();
  return isActiveAndEnabled() && g && g->isActiveAndEnabled();
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const {
  if (!MaskEnabled()) return true;
  const RectTransform* rt = rectTransform();
  return !rt || RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

}  // namespace engine
