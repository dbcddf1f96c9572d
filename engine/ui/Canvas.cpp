/*
 * Tracks the enabled canvases, fits the root ones to the screen and lists their graphics in
 * drawing order. Enabling a canvas enters it in a process-wide list, and disabling or destroying
 * it takes it out. Screen changes and sorting work from that list. A root is a canvas with no
 * enabled canvas above it, so the answer can change with the hierarchy and is worked out on each
 * call instead of being stored.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/ScratchStack.h"
#include "engine/media/Screen.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The pointers are not owned, so a canvas must leave this list before its memory goes.
std::vector<Canvas*>& Canvases() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* list = new std::vector<Canvas*>();
  return *list;
}
// Only counts up, so a canvas that is enabled again gets a higher number and moves behind its
// equals in the sorted list.
int g_NextRenderOrder = 0;
}  // namespace

void Canvas::Describe(Descriptor<Canvas>& d) {
  d.Require<RectTransform>()
      .Field("renderMode", &Canvas::m_RenderMode)
      .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::set_scaleFactor)
      .Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit, &Canvas::set_referencePixelsPerUnit)
      .Field("overrideSorting", &Canvas::m_OverrideSorting)
      .Field("sortingOrder", &Canvas::m_SortingOrder)
      .Field("sortingLayerID", &Canvas::m_SortingLayerID);
}

// Repeats the removal done in OnDisable, so no dangling pointer stays behind if that did not run;
// with nothing to remove it has no effect.
Canvas::~Canvas() {
  auto& list = Canvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The screen is the engine's one Screen: a size set there (by the runner or a script) resizes
// every overlay canvas.
Vector2 Canvas::screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

void Canvas::SetScreenSize(int width, int height) { Screen::SetResolution(width, height); }

void Canvas::ScreenResized() {
  for (Canvas* c : Canvases()) c->UpdateRootRect();
}

// This is the live list: enabling or disabling a canvas while looping over it would invalidate the
// loop.
const std::vector<Canvas*>& Canvas::allCanvases() { return Canvases(); }

std::vector<Canvas*> Canvas::SortedRootCanvases() {
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvases())
    if (c->isRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    // Lower orders come first. Equal ones follow the order of enabling, so orders 1, 0, 0 give the
    // two zeros, earlier enabled first, and then the 1.
    if (a->m_SortingOrder != b->m_SortingOrder) return a->m_SortingOrder < b->m_SortingOrder;
    return a->m_RenderOrder < b->m_RenderOrder;
  });
  return roots;
}

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::instance().PerformUpdate(); }

// Starts at the node itself and returns the nearest enabled canvas. Callers that look for an
// enclosing canvas must therefore pass the parent, or a canvas would find itself.
Canvas* Canvas::FindCanvasFor(const Node* node) {
  for (const Node* n = node; n; n = n->parent())
    for (const auto& c : n->components())
      if (auto* canvas = FastCast<Canvas>(c.get()); canvas && canvas->isActiveAndEnabled()) return canvas;
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  const Node* n = node();
  return n && (!n->parent() || FindCanvasFor(n->parent()) == nullptr);
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // Climbs from canvas to canvas, each time starting at the parent of the last one found; the last
  // one before the search fails is the root.
  for (Canvas* c = root; c;) {
    root = c;
    const Node* p = c->node() ? c->node()->parent() : nullptr;
    c = p ? FindCanvasFor(p) : nullptr;
  }
  return root;
}

int Canvas::effectiveSortingOrder() const {
  // A nested canvas without an override takes the root's order directly, even if a canvas between
  // them overrides its own.
  return isRootCanvas() || m_OverrideSorting ? m_SortingOrder : rootCanvas()->m_SortingOrder;
}

void Canvas::set_renderMode(RenderMode m) {
  m_RenderMode = m;
  UpdateRootRect();
}

void Canvas::set_scaleFactor(float f) {
  // Also catches NaN. UpdateRootRect divides by this value, so it must stay above zero.
  m_ScaleFactor = f > 0.0f ? f : 1.0f;
  UpdateRootRect();
}

void Canvas::UpdateRootRect() {
  // Nested and world-space canvases keep the rectangle they were given.
  if (!isActiveAndEnabled() || m_RenderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // With both anchors at the same point the parent's size adds nothing, and sizeDelta is the full
  // size.
  rt->set_anchorMin(Vector2::zero());
  rt->set_anchorMax(Vector2::zero());
  rt->set_pivot({0.5f, 0.5f});
  // Size and scale cancel out: a 1920 by 1080 screen at factor 2 gives 960 by 540 units, scaled by
  // 2 to fill the screen again.
  rt->set_sizeDelta(screenSize() / m_ScaleFactor);
  rt->set_rotation(Quaternion::identity());
  rt->set_localScale({m_ScaleFactor, m_ScaleFactor, m_ScaleFactor});
  // The pivot is the centre, so placing it mid-screen puts the lower left corner at (0, 0).
  rt->set_position({screenSize().x * 0.5f, screenSize().y * 0.5f, 0.0f});
}

void Canvas::OnEnable() {
  Screen::set_resolutionListener(&Canvas::ScreenResized);
  auto& list = Canvases();
  // Guards against a second entry, which would make the canvas appear twice among the sorted
  // roots.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  m_RenderOrder = g_NextRenderOrder++;
  UpdateRootRect();
  // Graphics below now belong to this canvas.
  if (Node* n = node()) {
    ScratchStack<Graphic*>::Lease lease(ScratchStack<Graphic*>::Shared());
    std::vector<Graphic*>& graphics = lease.items();
    n->GetComponentsInChildren(graphics);
    for (Graphic* g : graphics) g->SetAllDirty();
  }
}

void Canvas::OnDisable() {
  auto& list = Canvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// A nested canvas may have become a root by the move and then needs fitting to the screen.
void Canvas::OnTransformParentChanged() { UpdateRootRect(); }

// The list is rebuilt in place, so the returned reference shows new contents after the next call.
// An inactive node gives an empty list.
const std::vector<Canvas::DrawEntry>& Canvas::CollectDrawList() {
  m_DrawList.clear();
  if (Node* n = node(); n && n->activeInHierarchy()) Walk(*n, this, m_DrawList);
  return m_DrawList;
}

void Canvas::Walk(Node& n, Canvas* current, std::vector<DrawEntry>& out) {
  const auto& comps = n.components();
  // The canvas is looked up before any graphic is listed, so a graphic on the same node belongs to
  // it whatever the component order. As current is passed by value, siblings are not affected.
  for (const auto& c : comps)
    if (auto* canvas = FastCast<Canvas>(c.get()); canvas && canvas->isActiveAndEnabled()) {
      current = canvas;
      break;
    }
  for (const auto& c : comps)
    if (auto* g = FastCast<Graphic>(c.get()); g && g->isActiveAndEnabled()) {
      // The depth is the index in the list: a graphic on the root gets 0 and one on its first
      // child 1. Nested canvases continue the same count.
      g->set_depth(static_cast<int>(out.size()));
      if (CanvasRenderer* cr = g->canvasRenderer()) cr->set_absoluteDepth(g->depth());
      out.push_back({g, current});
    }
  // Children come after their parent and so draw over it. activeSelf is enough here, because the
  // nodes above were already checked on the way down.
  for (const auto& child : n.children())
    if (child->activeSelf()) Walk(*child, current, out);
}

}  // namespace engine
