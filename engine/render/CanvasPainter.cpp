/*
 * Draws root canvases on the CPU into a pixel buffer and can save the frames as PNG files from the
 * render loop. A whole-screen paint runs the pending canvas update, draws the scene, then paints
 * the non-world-space root canvases over it. For each graphic the painter gathers clip quads,
 * matrix, tint and blend factors, then draws text as a rasterised coverage bitmap on two triangles
 * and other graphics as mesh triangles. The frame capture keeps its settings in one process-wide
 * state, which its render hook reads each time it runs.
 */
#include "engine/render/CanvasPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/media/Camera.h"
#include "engine/render/FontFace.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/ScenePainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// TextureView reads Color32 arrays as raw bytes, so any padding would shift every texel after the
// first.
static_assert(sizeof(Color32) == 4, "Color32 must be four packed bytes");

// The view borrows the texture's pixels, so the texture must outlive the draws that use it. A null
// texture, or one whose pixel count differs from width times height, gives an empty view.
RasterTexture TextureView(const Texture* t) {
  if (!t || t->width() <= 0 || t->height() <= 0 ||
      t->pixels().size() != static_cast<std::size_t>(t->width()) * t->height())
    return {};
  return {reinterpret_cast<const std::uint8_t*>(t->pixels().data()), t->width(), t->height(), nullptr};
}

// Keeps all four corners instead of a bounding box, so a rotated mask clips along its real edges.
// Depth is dropped.
ClipQuad QuadOf(const RectTransform& rt) {
  Vector3 c[4];
  rt.GetWorldCorners(c);
  ClipQuad q;
  for (int i = 0; i < 4; ++i) q[i] = {c[i].x, c[i].y};
  return q;
}

// Rect masks at or above the graphic's node, and masks strictly above it, up to the root canvas.
void CollectClips(const Graphic& g, const Node* rootNode, std::vector<ClipQuad>& clips) {
  clips.clear();
  for (const Node* n = g.node(); n; n = n->parent()) {
    for (const auto& c : n->components()) {
      // A rect mask also clips the graphic on its own node, while a Mask clips only nodes below
      // it.
      if (auto* rm = dynamic_cast<const RectMask2D*>(c.get()); rm && rm->isActiveAndEnabled()) {
        if (const auto* rt = rm->rectTransform()) clips.push_back(QuadOf(*rt));
      } else if (auto* m = dynamic_cast<const Mask*>(c.get()); m && n != g.node() && m->MaskEnabled()) {
        if (const auto* rt = m->rectTransform()) clips.push_back(QuadOf(*rt));
      }
    }
    // Tested after the node's components, so masks on the root canvas itself still count.
    if (n == rootNode) break;
  }
}

// Such a graphic is not painted, yet its rect still clips the nodes below through CollectClips.
bool HiddenMaskGraphic(const Graphic& g) {
  const Mask* m = g.GetComponent<Mask>();
  return m && m->MaskEnabled() && !m->showMaskGraphic() && m->graphic() == &g;
}

// Colour bytes become fractions and are multiplied by the tint: alpha 128 under a tint alpha of
// 0.5 gives about 0.25.
RasterVertex Project(const Matrix4x4& m, const UIVertex& v, Color tint) {
  const Vector3 w = m.MultiplyPoint3x4(v.position);
  RasterVertex r;
  r.x = w.x;
  r.y = w.y;
  r.u = v.uv0.x;
  r.v = v.uv0.y;
  r.r = v.color.r / 255.0f * tint.r;
  r.g = v.color.g / 255.0f * tint.g;
  r.b = v.color.b / 255.0f * tint.b;
  r.a = v.color.a / 255.0f * tint.a;
  return r;
}

TextBlockStyle StyleOf(const Text& text) {
  TextBlockStyle style;
  style.fontSize = static_cast<float>(text.fontSize());
  const int anchor = static_cast<int>(text.alignment());
  // Relies on the alignment values running left to right, then top to bottom: 5 gives column 2
  // (right) and row 1 (middle).
  style.horizontal = anchor % 3;
  style.vertical = anchor / 3;
  style.lineSpacing = text.lineSpacing();
  style.wrap = text.horizontalOverflow() == HorizontalWrapMode::Wrap;
  return style;
}

// Texts measure their lines for layout with the faces and line breaking they are drawn with.
Vector2 MeasureText(const Text& text, bool wrap, float wrapWidth) {
  TextBlockStyle style = StyleOf(text);
  // The caller's choice replaces the text's own overflow mode, so layout can ask for the unwrapped
  // width too.
  style.wrap = wrap;
  const TextExtent e = FontFace::ForFont(text.font().get())->MeasureBlock(text.text(), wrapWidth, style);
  return {e.width, e.height};
}

// Any program that can draw texts can measure them.
[[maybe_unused]] const bool g_TextMeasurerInstalled = (Text::set_measurer(&MeasureText), true);

// offset moves the block in the text's local units; colour, when given, replaces the text's own
// (a shadow's copy).
void PaintText(const Text& text, const Matrix4x4& m, Color tint, Rasterizer& raster, Vector2 offset = {},
               const Color* colour = nullptr) {
  const RectTransform* rt = text.rectTransform();
  if (!rt || text.text().empty()) return;
  Rect r = rt->rect();
  r.x += offset.x;
  r.y += offset.y;
  if (r.width <= 0 || r.height <= 0) return;
  // Rasterise at the pixel density the rect has on screen, so scaled canvases stay sharp.
  const Vector3 ax = m.MultiplyVector({1, 0, 0}), ay = m.MultiplyVector({0, 1, 0});
  // The longer axis decides: a canvas stretched 2 by 1 is rasterised at 2, and the narrower axis
  // is scaled down when drawn.
  const float scale = std::max(std::sqrt(ax.x * ax.x + ax.y * ax.y), std::sqrt(ay.x * ay.x + ay.y * ay.y));
  // Written as a negation so that a NaN scale is refused too. The limit is checked before
  // RenderBlock allocates one byte per pixel; a larger text is not drawn at all.
  if (!(scale > 0.0f) || r.width * scale > 8192 || r.height * scale > 8192) return;
  const TextBlockStyle style = StyleOf(text);
  const auto face = FontFace::ForFont(text.font().get());
  const CoverageBitmap coverage = face->RenderBlock(text.text(), r.width, r.height, style, scale);
  const Color c = colour ? *colour : text.color();
  const Color k{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
  const Color32 white{255, 255, 255, 255};
  // The corners are white because the text colour is already in k, which Project multiplies in.
  const UIVertex bl{{r.xMin(), r.yMin(), 0}, white, {0, 0}}, tl{{r.xMin(), r.yMax(), 0}, white, {0, 1}},
      tr{{r.xMax(), r.yMax(), 0}, white, {1, 1}}, br{{r.xMax(), r.yMin(), 0}, white, {1, 0}};
  const RasterTexture tex = RasterTexture::Of(coverage);
  raster.DrawTriangle(Project(m, bl, k), Project(m, tl, k), Project(m, tr, k), tex);
  raster.DrawTriangle(Project(m, tr, k), Project(m, br, k), Project(m, bl, k), tex);
}

// An engine mesh held by reference (particles): drawn from its own arrays, as it is.
void PaintMesh(const Mesh& mesh, const Matrix4x4& m, Color tint, const RasterTexture& tex, Rasterizer& raster) {
  const auto& pos = mesh.vertices();
  const auto& uv = mesh.uv();
  const auto& colors = mesh.colors32();
  const auto& tris = mesh.triangles();
  const int count = static_cast<int>(pos.size());
  // Vertices beyond the end of the colour or uv array fall back to white and to uv zero, so a mesh
  // may leave either out.
  auto vertex = [&](int i) {
    const UIVertex v{
        pos[static_cast<std::size_t>(i)],
        static_cast<std::size_t>(i) < colors.size() ? colors[static_cast<std::size_t>(i)] : Color32{255, 255, 255, 255},
        static_cast<std::size_t>(i) < uv.size() ? uv[static_cast<std::size_t>(i)] : Vector2::zero()};
    return Project(m, v, tint);
  };
  // An incomplete triple at the end of the index list is ignored.
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
    // The vertex lambda reads positions unchecked, so a triangle with an index out of range must
    // be dropped here.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    raster.DrawTriangle(vertex(a), vertex(b), vertex(c), tex);
  }
}

// The copies a text's shadows and outlines draw beneath it, in component order.
void PaintTextEffects(const Text& text, const Matrix4x4& m, Color tint, Rasterizer& raster,
                      std::vector<Vector2>& offsets) {
  for (const auto& c : text.node()->components()) {
    // The cast also matches types derived from Shadow.
    const auto* shadow = dynamic_cast<const Shadow*>(c.get());
    if (!shadow || !shadow->isActiveAndEnabled()) continue;
    shadow->Offsets(offsets);
    Color colour = shadow->effectColor();
    // With a text alpha of 0.5, an effect alpha of 0.5 becomes 0.25, so the shadow fades with its
    // text.
    if (shadow->useGraphicAlpha()) colour.a *= text.color().a;
    for (Vector2 offset : offsets) PaintText(text, m, tint, raster, offset, &colour);
  }
}

// The hook id means something only while installed is true.
struct CaptureState {
  std::string outDir;
  int every = 0;
  std::vector<int> at;
  PaintOptions options;
  Player::HookId hook = 0;
  bool installed = false;
};
CaptureState& Capture() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* s = new CaptureState();
  return *s;
}

}  // namespace

void CanvasPainter::Paint(Canvas& root, PixelBuffer& target, const PaintOptions& options) {
  Rasterizer raster(target);
  std::vector<ClipQuad> clips;
  std::vector<Vector2> offsets;
  const Node* rootNode = root.node();
  // A camera-mode canvas is seen through its camera, which draws only the layers it culls in.
  std::uint32_t visible = options.visibleLayers;
  // Both masks must allow a layer: visibleLayers 0x21 with a culling mask of 0x20 leaves only
  // layer 5. Without a camera the options alone decide.
  if (root.renderMode() == RenderMode::ScreenSpaceCamera)
    if (const Camera* camera = root.worldCamera()) visible &= static_cast<std::uint32_t>(camera->cullingMask());
  for (const auto& entry : root.CollectDrawList()) {
    const Graphic& g = *entry.graphic;
    const Node* n = g.node();
    const int layer = n->layer();
    // The range test comes first because shifting a 32-bit value by a negative count, or by 32 or
    // more, is undefined.
    if (layer < 0 || layer > 31 || !(visible & (1u << layer))) continue;
    const CanvasRenderer* cr = g.canvasRenderer();
    if (!cr || cr->cull() || HiddenMaskGraphic(g)) continue;
    CollectClips(g, rootNode, clips);
    raster.set_clips(clips);
    const Matrix4x4 m = g.transform()->localToWorldMatrix();
    Color tint = cr->GetColor();
    // Canvas groups above fade everything below them.
    const float groupAlpha = CanvasGroup::GroupAlpha(n);
    if (groupAlpha <= 0.0f) continue;
    tint.a *= groupAlpha;
    // The rasterizer is shared by all graphics of the canvas, so the blend is reset here in case
    // the previous graphic's material changed it.
    raster.set_blend(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha);
    if (const auto* text = dynamic_cast<const Text*>(&g)) {
      // Painted before the text itself so that shadows and outlines end up underneath.
      PaintTextEffects(*text, m, tint, raster, offsets);
      PaintText(*text, m, tint, raster);
      continue;
    }
    auto texture = g.mainTexture();
    if (!texture) texture = cr->texture();
    // Borrows from the local texture pointer, which stays in scope until this graphic is drawn.
    const RasterTexture tex = TextureView(texture.get());
    // The renderer's own material wins over the graphic's; only its blend factors are used here.
    const auto material = cr->GetMaterial() ? cr->GetMaterial() : g.materialForRendering();
    if (material) raster.set_blend(material->srcBlend(), material->dstBlend());
    // A shared mesh takes the place of the renderer's own mesh, which is then not drawn.
    if (const auto& shared = cr->sharedMesh()) {
      PaintMesh(*shared, m, tint, tex, raster);
      continue;
    }
    const UIMesh& mesh = cr->mesh();
    const int count = static_cast<int>(mesh.vertices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
      raster.DrawTriangle(Project(m, mesh.vertices[a], tint), Project(m, mesh.vertices[b], tint),
                          Project(m, mesh.vertices[c], tint), tex);
    }
  }
}

PixelBuffer CanvasPainter::PaintScreen(const PaintOptions& options) {
  // Must come before any draw list is collected, or the canvases would be painted from outdated
  // state.
  CanvasUpdateRegistry::instance().PerformUpdate();
  const Vector2 size = Canvas::screenSize();
  PixelBuffer image(static_cast<int>(size.x), static_cast<int>(size.y), options.clearColor);
  // The scene lies under every canvas drawn here.
  ScenePainter::Paint(image, options);
  // Paint does not clear the target, so each canvas blends over the scene and the canvases before
  // it.
  for (Canvas* c : Canvas::SortedRootCanvases())
    if (c->renderMode() != RenderMode::WorldSpace) Paint(*c, image, options);
  return image;
}

void CanvasPainter::Screenshot(const std::string& path, const PaintOptions& options) {
  PaintScreen(options).WritePng(path);
}

std::string ScreenCapture::FileNameFor(int frame) {
  char name[32];
  // Zero padding keeps names in frame order up to 99999; larger numbers simply get longer. Even
  // the longest int needs only 22 bytes with the terminator.
  std::snprintf(name, sizeof name, "frame_%05d.png", frame);
  return name;
}

void ScreenCapture::Install(const std::string& outDir, int everyNFrames, std::vector<int> atFrames,
                            const PaintOptions& options) {
  // Removes an earlier hook first, so installing again replaces the capture instead of taking each
  // shot twice.
  Uninstall();
  auto& s = Capture();
  s.outDir = outDir;
  // Zero turns the periodic shots off, and negative values count as zero; the hook tests for this
  // before taking the remainder.
  s.every = std::max(0, everyNFrames);
  s.at = std::move(atFrames);
  s.options = options;
  // Throws if the folder cannot be made, at a point where no hook has been added yet.
  std::filesystem::create_directories(outDir);
  s.hook = Player::AddHook(FramePhase::Render, [] {
    auto& st = Capture();
    const int frame = Time::frameCount();
    // A frame that meets both conditions is still captured once: every 10 with a list of 5 and 20
    // takes frame 20 a single time.
    const bool due =
        (st.every > 0 && frame % st.every == 0) || std::find(st.at.begin(), st.at.end(), frame) != st.at.end();
    if (due) CanvasPainter::Screenshot((std::filesystem::path(st.outDir) / FileNameFor(frame)).string(), st.options);
  });
  s.installed = true;
  Player::set_renderEnabled(true);
}

// Does nothing when no hook is installed, so Install can call it unconditionally. Rendering stays
// switched on.
void ScreenCapture::Uninstall() {
  auto& s = Capture();
  if (s.installed) Player::RemoveHook(s.hook);
  s.installed = false;
}

}  // namespace engine
