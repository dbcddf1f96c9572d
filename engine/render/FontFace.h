#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font;

// An 8-bit coverage image, row 0 at the top.
struct CoverageBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
  std::uint8_t at(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }
};

// How a block of text sits in its box: rows top/middle/bottom, columns left/centre/right.
struct TextBlockStyle {
  float fontSize = 14.0f;    // pixel height of one em, in box units
  int horizontal = 0;        // 0 left, 1 centre, 2 right
  int vertical = 0;          // 0 top, 1 middle, 2 bottom
  float lineSpacing = 1.0f;  // multiple of the font's natural line height
  bool wrap = true;          // break lines at spaces when they exceed the box width
};

// The size of a block of laid-out lines: the widest line and the height of all lines.
struct TextExtent {
  float width = 0.0f;
  float height = 0.0f;
};

// A TrueType or OpenType face read with FreeType. Glyph bitmaps are rendered on demand; faces are shared
// through ForFont() so each file is opened once. FreeType checks every table it reads, so damaged
// font files are refused rather than read out of bounds.
class FontFace {
 public:
  // The face of a font asset (opened once per font file), or the default DejaVu Sans for null. A
  // font FreeType refuses gives the default face and one warning naming the font.
  static std::shared_ptr<FontFace> ForFont(const Font* font);
  static std::shared_ptr<FontFace> Default();

  // Throws InvalidDataException naming the font when FreeType cannot read it, or it has no
  // outlines, no character map or no line height.
  FontFace(std::shared_ptr<const std::vector<std::uint8_t>> data, std::string name);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& name() const { return m_Name; }

  // Advance width of a line of text at a pixel size, kerning included.
  float MeasureLine(const std::u32string& line, float pixelSize) const;
  // Splits text into lines (explicit line breaks, then word wrap at maxWidth when wrap is set).
  std::vector<std::u32string> BreakLines(const std::u32string& text, float pixelSize, float maxWidth, bool wrap) const;

  // Height of one line at a pixel size (ascent, descent and line gap), before line spacing.
  float LineHeight(float pixelSize) const;
  // The extent of the lines RenderBlock would draw for the text in a box boxWidth units wide, at
  // one pixel per unit (boxWidth only matters when style.wrap is set).
  TextExtent MeasureBlock(const std::string& utf8, float boxWidth, const TextBlockStyle& style) const;

  // Renders the text laid out in a box of boxWidth x boxHeight units, with `scale` output pixels
  // per unit. The result is ceil(box * scale) pixels; text that overflows is cut at the box.
  CoverageBitmap RenderBlock(const std::string& utf8, float boxWidth, float boxHeight, const TextBlockStyle& style,
                             float scale) const;

  static std::u32string DecodeUtf8(const std::string& utf8);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
  std::string m_Name;
};

}  // namespace engine
