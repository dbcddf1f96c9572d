/*
 * Turns property changes into dirty flags, and the flags into a mesh and material on the node's
 * CanvasRenderer. Setters mark and register the graphic; the registry later calls Rebuild, which
 * runs UpdateGeometry and UpdateMaterial for whatever is marked. A culled graphic keeps its flags,
 * so Cull registers it again when it comes back into view. Raycast is separate from this path and
 * only reads the node tree.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

namespace engine {

// The colour is registered with its setter, whose equality test and dirty marking then apply; the
// other two are registered as bare members.
void Graphic::Describe(Descriptor<Graphic>& d) {
  d.Require<RectTransform>()
      .Require<CanvasRenderer>()
      .Property("color", &Graphic::color, &Graphic::set_color)
      .Field("material", &Graphic::m_Material)
      .Field("raycastTarget", &Graphic::m_RaycastTarget);
}

Graphic::~Graphic() = default;

// Built on the first call and shared from then on, so a change made to this object shows in each
// graphic that uses the default.
const std::shared_ptr<Material>& Graphic::defaultGraphicMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>("UI/Default");
    m->set_name("Default UI Material");
    return m;
  }();
  return material;
}

// The colour is baked into the vertices, so a new one needs a new mesh but no material update.
void Graphic::set_color(Color c) {
  if (c.r == m_Color.r && c.g == m_Color.g && c.b == m_Color.b && c.a == m_Color.a) return;
  m_Color = c;
  SetVerticesDirty();
}

// Compares identity, not content: editing the current material in place marks nothing. Null brings
// back defaultMaterial() through material().
void Graphic::set_material(std::shared_ptr<Material> m) {
  if (m == m_Material) return;
  m_Material = std::move(m);
  SetMaterialDirty();
}

std::shared_ptr<Texture> Graphic::mainTexture() const {
  auto m = materialForRendering();
  return m ? m->mainTexture() : nullptr;
}

// Searches the components on each call and returns the first match, so callers must expect null
// when the node or the renderer is absent.
CanvasRenderer* Graphic::canvasRenderer() const {
  if (const Node* n = node())
    for (const auto& c : n->components())
      if (auto* cr = FastCast<CanvasRenderer>(c.get())) return cr;
  return nullptr;
}

Canvas* Graphic::canvas() const { return Canvas::FindCanvasFor(node()); }

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
  if (!IsActive()) return;
  // The rect is passed as a callable, so it is looked up only if the callee asks for it.
  LayoutRebuilder::MarkLayoutForRebuild([this] { return rectTransform(); }, m_LayoutMark);
}

void Graphic::SetVerticesDirty() {
  // A change made while inactive leaves no flag; OnEnable marks everything, which picks it up.
  if (!IsActive()) return;
  m_VertsDirty = true;
  CanvasUpdateRegistry::TryRegisterCanvasElementForGraphicRebuild(this);
}

void Graphic::SetMaterialDirty() {
  if (!IsActive()) return;
  m_MaterialDirty = true;
  CanvasUpdateRegistry::TryRegisterCanvasElementForGraphicRebuild(this);
}

void Graphic::Rebuild(CanvasUpdate executing) {
  CanvasRenderer* cr = canvasRenderer();
  // Leaves before the flags are touched, so work pending on a culled graphic is kept for later.
  if (!cr || cr->cull() || executing != CanvasUpdate::PreRender) return;
  if (m_VertsDirty) {
    // Cleared before the build, so a mark made during it is not lost.
    m_VertsDirty = false;
    UpdateGeometry();
  }
  if (m_MaterialDirty) {
    m_MaterialDirty = false;
    UpdateMaterial();
  }
}

void Graphic::UpdateGeometry() {
  m_VertexHelper.Clear();
  const RectTransform* rt = rectTransform();
  // A zero-sized rect is still built. A negative one gives an empty mesh, which the modifiers and
  // SetMesh below still receive, so the old mesh does not linger.
  if (rt && rt->rect().width >= 0 && rt->rect().height >= 0) OnPopulateMesh(m_VertexHelper);
  // Mesh effects beside the graphic (shadows, outlines) work on what it built, in component order.
  if (Node* n = node())
    for (const auto& c : n->components())
      if (auto* modifier = FastCast<IMeshModifier>(c.get()))
        if (auto* b = FastCast<Behaviour>(c.get()); !b || b->isActiveAndEnabled()) modifier->ModifyMesh(m_VertexHelper);
  if (CanvasRenderer* cr = canvasRenderer()) cr->SetMesh(m_VertexHelper.mesh());
}

void Graphic::UpdateMaterial() {
  if (CanvasRenderer* cr = canvasRenderer()) cr->SetMaterial(materialForRendering(), mainTexture());
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const Color32 c = m_Color;
  // Corners run bottom-left, top-left, top-right, bottom-right. A rect at (-50, -20) sized 100 by
  // 40 gives (-50, -20), (-50, 20), (50, 20), (50, -20).
  const UIVertex quad[4] = {
      {{r.xMin(), r.yMin(), 0}, c, {0, 0}},
      {{r.xMin(), r.yMax(), 0}, c, {0, 1}},
      {{r.xMax(), r.yMax(), 0}, c, {1, 1}},
      {{r.xMax(), r.yMin(), 0}, c, {1, 0}},
  };
  vh.AddUIVertexQuad(quad);
}

bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return false;
  // Canvas groups above one that ignores its parents have no say; other filters still do.
  bool groupsDone = false;
  for (const Node* n = node(); n; n = n->parent()) {
    bool reachedRoot = false;
    // Held back until the whole node is checked, so that one group cannot silence another on the
    // same node through component order.
    bool ignoringGroupHere = false;
    for (const auto& c : n->components()) {
      if (auto* filter = FastCast<const ICanvasRaycastFilter>(c.get())) {
        auto* b = FastCast<const Behaviour>(c.get());
        if (b && !b->isActiveAndEnabled()) continue;
        const auto* group = FastCast<const CanvasGroup>(c.get());
        if (group && groupsDone) continue;
        if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        if (group && group->ignoreParentGroups()) ignoringGroupHere = true;
      }
      if (auto* cv = FastCast<const Canvas>(c.get());
          cv && cv->isActiveAndEnabled() && (cv->isRootCanvas() || cv->overrideSorting()))
        reachedRoot = true;
    }
    // Tested after the component loop, so filters beside the canvas still have their say. A nested
    // canvas that overrides sorting ends the walk just as a root canvas does.
    if (reachedRoot) break;
    groupsDone = groupsDone || ignoringGroupHere;
  }
  return true;
}

void Graphic::OnEnable() { SetAllDirty(); }

void Graphic::OnDisable() {
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
  if (CanvasRenderer* cr = canvasRenderer()) cr->Clear();
  m_Depth = -1;
  // Marks the layout directly, without the IsActive test in SetLayoutDirty, so the space this
  // graphic took can be given up.
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// The registry was handed a raw this, which must not outlive the object.
void Graphic::OnDestroy() { CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this); }

void Graphic::OnTransformParentChanged() {
  // A graphic that left a clip rect keeps no stale clipping; the next clipping pass applies the
  // masks it is under now.
  if (CanvasRenderer* cr = canvasRenderer()) {
    cr->DisableRectClipping();
    // Rebuild skips a culled renderer, so the marks set below would wait if this flag stayed on.
    cr->set_cull(false);
  }
  SetAllDirty();
}

void MaskableGraphic::Cull(const Rect& clipRect, bool validRect) {
  CanvasRenderer* cr = canvasRenderer();
  const RectTransform* rt = rectTransform();
  if (!cr || !rt) return;
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  // Rotation can put any corner at an extreme, so all four are compared. The result is an
  // axis-aligned box, which may overlap the clip rect where the rotated shape itself does not;
  // such a graphic stays drawn.
  const Rect world = Rect::MinMaxRect(std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x}),
                                      std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y}),
                                      std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x}),
                                      std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y}));
  // An invalid clip rect culls everything. Otherwise a clip spanning x 0 to 100 culls a graphic
  // spanning 150 to 200.
  const bool cull = !validRect || !clipRect.Overlaps(world);
  if (cull == cr->cull()) return;
  cr->set_cull(cull);
  // Registers the graphic again, since Rebuild passed it over while culled; a material mark left
  // from that time is served in the same rebuild.
  if (!cull) SetVerticesDirty();
}

void MaskableGraphic::SetClipRect(const Rect& clipRect, bool validRect) {
  CanvasRenderer* cr = canvasRenderer();
  if (!cr) return;
  if (validRect)
    cr->EnableRectClipping(clipRect);
  else
    cr->DisableRectClipping();
}

}  // namespace engine
