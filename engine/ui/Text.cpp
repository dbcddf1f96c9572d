/*
 * Answers the size queries of Text, handles changes to its settings, and builds the quad that
 * RawImage draws. The setters here return early when the value is unchanged; otherwise they store
 * it and mark as dirty what depends on it. Size queries go to one measurer function shared by all
 * texts.
 */
#include "engine/ui/Text.h"

#include <typeinfo>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
TextMeasurer g_Measurer = nullptr;
}  // namespace

void Text::set_measurer(TextMeasurer measurer) { g_Measurer = measurer; }
TextMeasurer Text::measurer() { return g_Measurer; }

float Text::preferredWidth() const {
  if (!g_Measurer || m_Text.empty()) return 0;
  return g_Measurer(*this, false, 0).x;
}

float Text::preferredHeight() const {
  if (!g_Measurer || m_Text.empty()) return 0;
  const RectTransform* rt = rectTransform();
  // Without a rect there is no width to wrap at, so the text is measured unwrapped. A wrapping
  // text in a rect 200 wide is measured with (true, 200), an overflowing one with (false, 0).
  // Because wrap implies rt, the dereference below cannot meet null.
  const bool wrap = m_HorizontalOverflow == HorizontalWrapMode::Wrap && rt;
  return g_Measurer(*this, wrap, wrap ? rt->rect().width : 0).y;
}

void Text::OnRectTransformDimensionsChange() {
  MaskableGraphic::OnRectTransformDimensionsChange();
  // Unwrapped lines keep their height whatever the rect's width, so only wrapping needs a new
  // layout.
  if (m_HorizontalOverflow == HorizontalWrapMode::Wrap) SetLayoutDirty();
}

void Text::Describe(Descriptor<Text>& d) {
  d.Field("text", &Text::m_Text)
      .Field("font", &Text::m_Font)
      .Field("fontSize", &Text::m_FontSize)
      .Field("fontStyle", &Text::m_FontStyle)
      .Field("alignment", &Text::m_Alignment)
      .Field("lineSpacing", &Text::m_LineSpacing)
      .Field("horizontalOverflow", &Text::m_HorizontalOverflow)
      .Field("verticalOverflow", &Text::m_VerticalOverflow)
      .Field("supportRichText", &Text::m_SupportRichText);
}

void Text::set_text(std::string value) {
  if (value == m_Text) return;
  m_Text = std::move(value);
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::assign_text(std::string_view value) {
  // An object of a derived class may override set_text, so it takes the virtual call at the cost
  // of a temporary string. For an exact Text the steps below match set_text.
  if (typeid(*this) != typeid(Text)) {
    set_text(std::string(value));
    return;
  }
  if (value == m_Text) return;
  m_Text.assign(value);
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::set_font(std::shared_ptr<Font> f) {
  if (f == m_Font) return;
  m_Font = std::move(f);
  SetAllDirty();
}

void Text::set_fontSize(int size) {
  if (size == m_FontSize) return;
  m_FontSize = size;
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::set_lineSpacing(float v) {
  if (v == m_LineSpacing) return;
  m_LineSpacing = v;
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::set_horizontalOverflow(HorizontalWrapMode m) {
  if (m == m_HorizontalOverflow) return;
  m_HorizontalOverflow = m;
  SetVerticesDirty();
  SetLayoutDirty();
}

void RawImage::set_texture(std::shared_ptr<Texture> t) {
  if (t == m_Texture) return;
  m_Texture = std::move(t);
  SetVerticesDirty();
  // The texture is what mainTexture returns, so the material is affected as well as the vertices.
  SetMaterialDirty();
}

void RawImage::set_uvRect(Rect r) {
  if (r == m_UvRect) return;
  m_UvRect = r;
  SetVerticesDirty();
}

std::shared_ptr<Texture> RawImage::mainTexture() const {
  return m_Texture ? m_Texture : MaskableGraphic::mainTexture();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  // Clearing comes before the null check, so a missing rect leaves an empty mesh rather than old
  // geometry.
  vh.Clear();
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const Rect u = m_UvRect;
  const Color32 c = m_Color;
  const UIVertex quad[4] = {
      {{r.xMin(), r.yMin(), 0}, c, {u.xMin(), u.yMin()}},
      {{r.xMin(), r.yMax(), 0}, c, {u.xMin(), u.yMax()}},
      {{r.xMax(), r.yMax(), 0}, c, {u.xMax(), u.yMax()}},
      {{r.xMax(), r.yMin(), 0}, c, {u.xMax(), u.yMin()}},
  };
  vh.AddUIVertexQuad(quad);
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!m_Texture || !rt) return;
  // Joining the anchors first makes sizeDelta the full size instead of an addition to the anchor
  // spread. A 256x128 texture with a uvRect 0.5 wide and 1 high gives 128x128.
  rt->set_anchorMax(rt->anchorMin());
  rt->set_sizeDelta({m_Texture->width() * m_UvRect.width, m_Texture->height() * m_UvRect.height});
}

}  // namespace engine
