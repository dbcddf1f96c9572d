/*
 * Draws the main camera's view by flattening the node trees of the scenes into a list of draw
 * items, sorting it and rasterizing the items one after another. There is no depth buffer: later
 * items paint over earlier ones, so the sort alone decides what ends up in front. The vertex
 * programs and sorting layer names live in one process-wide table; layers are read while
 * collecting and programs while drawing, so both must be set before Paint.
 */
#include "engine/render/ScenePainter.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/Renderer.h"

namespace engine {

namespace {

// Programs are keyed by the material's shader name. A layer's index in sortingLayers is its sort
// value, so that list must keep containing "Default".
struct Programs {
  std::map<std::string, VertexProgram> byShader;
  std::vector<std::string> sortingLayers{"Default"};
};

bool ScreenNumberProgram(const SceneProgramContext& ctx, Vector3 position, Color color, RasterVertex& out) {
  const std::span<const Vector4> slots = ctx.material.VectorArrayView("_NumVars");
  // Rounds to the nearest whole slot, so a z of 1.9999 still selects slot 2.
  const float slot = std::floor(position.z + 0.5f);
  // Compared as floats before the cast to an index; the negated test also turns away NaN.
  if (!(slot >= 0) || slot >= static_cast<float>(slots.size())) return false;
  const Vector4 entry = slots[static_cast<std::size_t>(slot)];
  if (!(entry.w > 0)) return false;
  // The entry is a fraction of the image and the vertex position a pixel offset: 0.5 * 800 + 10 =
  // 410.
  out.x = entry.x * ctx.width + position.x;
  out.y = entry.y * ctx.height + position.y;
  out.r = color.r;
  out.g = color.g;
  out.b = color.b;
  // w fades the vertex between 0 and 1; larger values do not raise the alpha further.
  out.a = color.a * std::min(entry.w, 1.0f);
  return true;
}

// Built on first use with the built-in program already in it, so a later registration under the
// same name replaces that one.
Programs& P() {
  // Never destroyed: renders may run while the process exits.
  static auto* p = [] {
    auto* made = new Programs();
    made->byShader["Orvex/ScreenNumber"] = &ScreenNumberProgram;
    return made;
  }();
  return *p;
}

RasterTexture TextureView(const Texture* t) {
  // Without this check a pixel vector shorter than width * height would be read past its end. The
  // empty view returned instead samples as opaque white.
  if (!t || t->width() <= 0 || t->height() <= 0 ||
      t->pixels().size() != static_cast<std::size_t>(t->width()) * t->height())
    return {};
  return {reinterpret_cast<const std::uint8_t*>(t->pixels().data()), t->width(), t->height(), nullptr, t->wrapMode()};
}

// Holds borrowed pointers that are used only within one Paint call. The material may be null,
// which Draw replaces with a default one.
struct DrawItem {
  MeshRenderer* renderer;
  const Mesh* mesh;
  const Material* material;
  int layer;
  int order;
  int queue;
  float depth;
};

void Collect(Node& node, std::uint32_t visible, const Camera& camera, std::vector<DrawItem>& items) {
  // An inactive node hides its whole subtree, whereas a node on an invisible layer is only skipped
  // itself and its children are still visited.
  if (!node.activeSelf()) return;
  const int layer = node.layer();
  // The range test comes first because shifting by a negative count or by 32 and more is
  // undefined.
  if (layer >= 0 && layer <= 31 && (visible & (1u << layer))) {
    for (auto* renderer : node.GetComponents<MeshRenderer>()) {
      if (!renderer->enabled()) continue;
      const auto* filter = node.GetComponent<MeshFilter>();
      if (!filter || !filter->sharedMesh()) continue;
      const auto material = renderer->sharedMaterial();
      // The node's origin gives one depth for the whole mesh, so large or intersecting meshes are
      // ordered by that point alone.
      const Vector3 at = camera.WorldToViewportPoint(node.transform()->position());
      // The layer name is turned into its number here, once per item, so the sort compares only
      // numbers.
      items.push_back({renderer, filter->sharedMesh().get(), material.get(),
                       ScenePainter::SortingLayerValue(renderer->sortingLayerName()), renderer->sortingOrder(),
                       material ? material->renderQueue() : Material::kDefaultRenderQueue, at.z});
    }
  }
  for (int i = 0; i < node.childCount(); ++i)
    if (Node* child = node.GetChild(i)) Collect(*child, visible, camera, items);
}

void Draw(const DrawItem& item, const Camera& camera, PixelBuffer& target, Rasterizer& raster) {
  // Never destroyed, like the program table.
  static const Material* const kPlain = new Material();
  const Material& material = item.material ? *item.material : *kPlain;
  const Matrix4x4 m = item.renderer->transform()->localToWorldMatrix();
  const auto found = P().byShader.find(material.shader());
  const VertexProgram* program = found == P().byShader.end() ? nullptr : &found->second;
  const auto texture = material.mainTexture();
  const RasterTexture tex = TextureView(texture.get());
  const Vector2 offset = material.mainTextureOffset(), scale = material.mainTextureScale();
  const Color tint = material.color();
  const Rect view = camera.rect();
  const float width = static_cast<float>(target.width()), height = static_cast<float>(target.height());
  const SceneProgramContext ctx{camera, m, material, width, height};
  // The rasterizer is shared by all items and keeps its last factors, so they must be set again
  // for each material.
  raster.set_blend(material.srcBlend(), material.dstBlend());

  const Mesh& mesh = *item.mesh;
  const auto& pos = mesh.vertices();
  const auto& uv = mesh.uv();
  const auto& colors = mesh.colors32();
  const auto& tris = mesh.triangles();
  const std::size_t count = pos.size();
  // Fills one vertex and returns false when it must not be drawn. Missing colours count as white
  // and missing texture coordinates as zero, so a mesh may leave out either.
  auto place = [&](std::size_t i, RasterVertex& out) {
    const Color32 c32 = i < colors.size() ? colors[i] : Color32{255, 255, 255, 255};
    const Color c{c32.r / 255.0f * tint.r, c32.g / 255.0f * tint.g, c32.b / 255.0f * tint.b, c32.a / 255.0f * tint.a};
    const Vector2 t = i < uv.size() ? uv[i] : Vector2::zero();
    out.u = t.x * scale.x + offset.x;
    out.v = t.y * scale.y + offset.y;
    // A program receives the position in local space and the tinted colour, and its result skips
    // the camera projection and view rectangle below. u and v are already set at this point.
    if (program) return (*program)(ctx, pos[i], c, out);
    const Vector3 vp = camera.WorldToViewportPoint(m.MultiplyPoint3x4(pos[i]));
    // A point at or behind the camera has no usable projection; the negated test also catches NaN.
    if (!(vp.z > 0)) return false;
    // The camera's rect is a fraction of the target. With view.x = 0.5, view.width = 0.5 and vp.x
    // = 0.5, a target 800 wide gives 600.
    out.x = (view.x + vp.x * view.width) * width;
    out.y = (view.y + vp.y * view.height) * height;
    out.r = c.r;
    out.g = c.g;
    out.b = c.b;
    out.a = c.a;
    return true;
  };
  RasterVertex a, b, c;
  // Testing i + 2 ignores an incomplete last triple and avoids the unsigned wrap that size() - 2
  // would have on an empty list.
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const int ia = tris[i], ib = tris[i + 1], ic = tris[i + 2];
    // Negative indices are ruled out before the casts, which would turn them into huge values.
    if (ia < 0 || ib < 0 || ic < 0 || static_cast<std::size_t>(ia) >= count || static_cast<std::size_t>(ib) >= count ||
        static_cast<std::size_t>(ic) >= count)
      continue;
    if (!place(static_cast<std::size_t>(ia), a) || !place(static_cast<std::size_t>(ib), b) ||
        !place(static_cast<std::size_t>(ic), c))
      continue;
    raster.DrawTriangle(a, b, c, tex);
  }
}

}  // namespace

void ScenePainter::Paint(PixelBuffer& target, const PaintOptions& options) {
  const Camera* camera = Camera::main();
  if (!camera || target.empty()) return;
  const std::uint32_t visible = options.visibleLayers & static_cast<std::uint32_t>(camera->cullingMask());
  std::vector<DrawItem> items;
  std::vector<Scene*> scenes = Scene::Loaded();
  // Added last, so items of the persistent scene come after the others when all sort keys are
  // equal.
  scenes.push_back(Scene::Persistent());
  for (Scene* scene : scenes)
    for (const auto& root : scene->roots())
      if (root) Collect(*root, visible, *camera, items);
  // The sort must be stable, as equal keys would otherwise lose the order in which they were
  // collected.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& x, const DrawItem& y) {
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.order != y.order) return x.order < y.order;
    if (x.queue != y.queue) return x.queue < y.queue;
    // The larger depth goes first: an item at depth 10 is drawn before one at 5, which then covers
    // it.
    return x.depth > y.depth;
  });
  Rasterizer raster(target);
  for (const DrawItem& item : items) Draw(item, *camera, target, raster);
}

void ScenePainter::RegisterVertexProgram(const std::string& shader, VertexProgram program) {
  P().byShader[shader] = std::move(program);
}

bool ScenePainter::HasVertexProgram(const std::string& shader) { return P().byShader.count(shader) != 0; }

const std::vector<std::string>& ScenePainter::sortingLayers() { return P().sortingLayers; }

void ScenePainter::SetSortingLayers(std::vector<std::string> names) {
  // A missing "Default" goes to the front and shifts the rest: {"UI"} becomes "Default" = 0, "UI"
  // = 1.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  P().sortingLayers = std::move(names);
}

int ScenePainter::SortingLayerValue(const std::string& name) {
  const auto& layers = P().sortingLayers;
  auto it = std::find(layers.begin(), layers.end(), name);
  // This second search succeeds because the initial list and SetSortingLayers both guarantee a
  // "Default".
  if (it == layers.end()) it = std::find(layers.begin(), layers.end(), "Default");
  return static_cast<int>(it - layers.begin());
}

}  // namespace engine
