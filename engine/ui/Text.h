#pragma once
// engine::Text: a block of text in its rect, drawn with a TrueType font (DejaVu Sans when none is
// set). Lines break at line feeds and, with horizontal wrapping, at spaces.
//
// A text is a layout element: min 0, preferred width the widest of its lines unwrapped, preferred
// height the height of its lines (wrapped at the rect's current width when it wraps), no flexible
// share, priority 0. Font metrics live with the renderer, which installs a TextMeasurer; without
// one every size is 0.
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
// The values combine as bits: Bold 1 and Italic 2 give BoldAndItalic 3.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text;

// The extent of a text's lines: the widest line and the lines' total height. With wrap set, lines
// break at spaces where they would pass wrapWidth.
using TextMeasurer = Vector2 (*)(const Text& text, bool wrap, float wrapWidth);

class Text : public MaskableGraphic, public ILayoutElement {
  ENGINE_OBJECT(Text, MaskableGraphic, "engine.Text")

 public:
  Text() = default;

  // Installed once by the renderer; null removes it.
  static void set_measurer(TextMeasurer measurer);
  static TextMeasurer measurer();

  const std::string& text() const { return m_Text; }
  virtual void set_text(std::string value);
  // set_text for a writer that rewrites many texts often (a language switch): the new text is
  // copied into the storage the old one had, so a text that fits allocates nothing. A kind derived
  // from Text gets its own set_text.
  void assign_text(std::string_view value);
  const std::shared_ptr<Font>& font() const { return m_Font; }
  void set_font(std::shared_ptr<Font> f);
  int fontSize() const { return m_FontSize; }
  void set_fontSize(int size);
  FontStyle fontStyle() const { return m_FontStyle; }
  void set_fontStyle(FontStyle s) {
    m_FontStyle = s;
    SetVerticesDirty();
  }
  TextAnchor alignment() const { return m_Alignment; }
  void set_alignment(TextAnchor a) {
    m_Alignment = a;
    SetVerticesDirty();
  }
  float lineSpacing() const { return m_LineSpacing; }
  void set_lineSpacing(float v);
  HorizontalWrapMode horizontalOverflow() const { return m_HorizontalOverflow; }
  void set_horizontalOverflow(HorizontalWrapMode m);
  VerticalWrapMode verticalOverflow() const { return m_VerticalOverflow; }
  void set_verticalOverflow(VerticalWrapMode m) {
    m_VerticalOverflow = m;
    SetVerticesDirty();
  }
  bool supportRichText() const { return m_SupportRichText; }
  void set_supportRichText(bool v) { m_SupportRichText = v; }

  // Glyphs are rasterised by the renderer from these settings; the mesh stays empty.
  void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

  static void Describe(Descriptor<Text>& d);

 protected:
  // A wrapped text's height follows its width.
  void OnRectTransformDimensionsChange() override;

 private:
  std::string m_Text;
  std::shared_ptr<Font> m_Font;
  int m_FontSize = 14;
  FontStyle m_FontStyle = FontStyle::Normal;
  TextAnchor m_Alignment = TextAnchor::UpperLeft;
  float m_LineSpacing = 1.0f;
  HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Truncate;
  bool m_SupportRichText = true;
};

// A text drawn in the scene by a mesh renderer (not part of a canvas); holds what it shows.
class TextMesh : public Component {
  ENGINE_OBJECT(TextMesh, Component, "engine.TextMesh")

 public:
  TextMesh() = default;
  const std::string& text() const { return m_Text; }
  void set_text(std::string v) { m_Text = std::move(v); }
  const std::shared_ptr<Font>& font() const { return m_Font; }
  void set_font(std::shared_ptr<Font> f) { m_Font = std::move(f); }
  int fontSize() const { return m_FontSize; }
  void set_fontSize(int v) { m_FontSize = v; }
  Color color() const { return m_Color; }
  void set_color(Color c) { m_Color = c; }
  TextAnchor anchor() const { return m_Anchor; }
  void set_anchor(TextAnchor a) { m_Anchor = a; }

  static void Describe(Descriptor<TextMesh>& d);

 private:
  std::string m_Text;
  std::shared_ptr<Font> m_Font;
  int m_FontSize = 0;
  Color m_Color = Color::white();
  TextAnchor m_Anchor = TextAnchor::UpperLeft;
};

// engine::RawImage: draws a texture (or a plain rectangle) over its rect with a uv sub-rectangle.
class RawImage : public MaskableGraphic {
  ENGINE_OBJECT(RawImage, MaskableGraphic, "engine.RawImage")

 public:
  RawImage() = default;
  const std::shared_ptr<Texture>& texture() const { return m_Texture; }
  void set_texture(std::shared_ptr<Texture> t);
  Rect uvRect() const { return m_UvRect; }
  void set_uvRect(Rect r);
  std::shared_ptr<Texture> mainTexture() const override;
  void OnPopulateMesh(VertexHelper& vh) override;
  void SetNativeSize();

  static void Describe(Descriptor<RawImage>& d);

 private:
  std::shared_ptr<Texture> m_Texture;
  Rect m_UvRect{0, 0, 1, 1};
};

}  // namespace engine
