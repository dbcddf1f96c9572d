/*
 * Finds the graphics of one canvas under a pointer and reports them highest depth first.
 * Raycasters sit in a shared list while enabled, which all() exposes. Raycast walks the root
 * canvas's draw list, keeps the entries of its own canvas that pass each test, sorts them and
 * appends them to the caller's results. The camera and sorting values come from the canvas on the
 * same node and its root.
 */
#include "engine/ui/Raycaster.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
std::vector<BaseRaycaster*>& Raycasters() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* list = new std::vector<BaseRaycaster*>();
  return *list;
}
}  // namespace

BaseRaycaster::~BaseRaycaster() {
  auto& list = Raycasters();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<BaseRaycaster*>& BaseRaycaster::all() { return Raycasters(); }

void BaseRaycaster::OnEnable() {
  auto& list = Raycasters();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void BaseRaycaster::OnDisable() {
  auto& list = Raycasters();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void GraphicRaycaster::Describe(Descriptor<GraphicRaycaster>& d) {
  d.Require<Canvas>().Field("ignoreReversedGraphics", &GraphicRaycaster::m_IgnoreReversedGraphics);
}

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
  const Canvas* c = canvas();
  // A null camera stands for screen-space overlay, and is also the answer for a node without a
  // canvas.
  if (!c || c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay) return nullptr;
  return c->rootCanvas()->worldCamera();
}

int GraphicRaycaster::sortOrderPriority() const {
  const Canvas* c = canvas();
  return c ? c->effectiveSortingOrder() : 0;
}

int GraphicRaycaster::renderOrderPriority() const {
  const Canvas* c = canvas();
  return c ? c->rootCanvas()->renderOrder() : 0;
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Canvas* c = canvas();
  if (!c || !c->isActiveAndEnabled()) return;
  Canvas* root = c->rootCanvas();
  const auto& list = root->CollectDrawList();
  Camera* cam = eventCamera();
  const Vector2 pos = eventData.position;
  m_Hits.clear();
  for (const auto& entry : list) {
    // The draw list is collected from the root, so entries that belong to another canvas under it
    // are skipped here.
    if (entry.canvas != c) continue;
    Graphic* g = entry.graphic;
    if (!g->raycastTarget() || g->depth() < 0) continue;
    if (const CanvasRenderer* cr = g->canvasRenderer(); cr && cr->cull()) continue;
    const RectTransform* rt = g->rectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, pos, cam)) continue;
    if (m_IgnoreReversedGraphics) {
      const Vector3 facing = rt->rotation() * Vector3::forward();
      // Turned 180 degrees about Y, the dot is -1 and the graphic is skipped; edge-on gives 0 and
      // is skipped too.
      if (Vector3::Dot(facing, Vector3::forward()) <= 0.0f) continue;
    }
    if (!g->Raycast(pos, cam)) continue;
    RaycastResult hit;
    hit.gameObject = g->node();
    hit.module = this;
    hit.depth = g->depth();
    hit.sortingLayer = c->sortingLayerID();
    hit.sortingOrder = c->effectiveSortingOrder();
    hit.screenPosition = pos;
    RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, pos, cam, hit.worldPosition);
    m_Hits.push_back(std::move(hit));
  }
  // Stable, so graphics of equal depth keep their draw-list order: depths 2, 5, 5 become 5, 5, 2
  // with the two fives unswapped.
  std::stable_sort(m_Hits.begin(), m_Hits.end(),
                   [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
  // Appended, so hits already in results stay ahead of these.
  for (auto& h : m_Hits) results.push_back(std::move(h));
  m_Hits.clear();
}

}  // namespace engine
