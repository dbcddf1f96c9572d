#include "engine/render/FontFace.h"

#include <algorithm>
#include <cmath>
#include <ft2build.h>
#include <mutex>
#include <unordered_map>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include "engine/assets/Font.h"
#include "engine/base/Exception.h"
#include "engine/base/Utf.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// FreeType's library object and its faces are not thread safe: every call into FreeType holds this
// lock (recursive, as drawing a block measures its lines).
std::recursive_mutex& FreeTypeMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// One library for the process, never released: faces held by static caches close against it at
// exit, whatever order the statics go in.
FT_Library Library() {
  static const FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) throw InvalidOperationException("the FreeType library cannot start");
    return lib;
  }();
  return library;
}

// FreeType's error texts, built from its error list the way its documentation shows (the library
// may be built without FT_Error_String).
struct ErrorText {
  int code;
  const char* text;
};
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST
#define FT_ERROR_END_LIST
const ErrorText kErrorTexts[] = {
#include FT_ERRORS_H
    {0, nullptr}};

std::string Reason(FT_Error error) {
  for (const ErrorText* e = kErrorTexts; e->text; ++e)
    if (e->code == error) return e->text;
  return "FreeType error " + std::to_string(error);
}

// The character map to draw with: a Unicode map, the full-repertoire kind before the basic-plane
// kind, never a variation-selector table (format 14), which maps no characters by itself and which
// FreeType may pick on its own when a font lists it last.
FT_CharMap ChooseCharMap(FT_Face face) {
  FT_CharMap best = nullptr;
  int bestRank = -1;
  for (int i = 0; i < face->num_charmaps; ++i) {
    FT_CharMap map = face->charmaps[i];
    const long format = FT_Get_CMap_Format(map);
    if (format == 14) continue;
    int rank = 0;
    if (map->encoding == FT_ENCODING_UNICODE)
      rank = (format == 12 || format == 13) ? 3 : 2;
    else if (map->encoding == FT_ENCODING_MS_SYMBOL)
      rank = 1;
    if (rank > bestRank) {
      best = map;
      bestRank = rank;
    }
  }
  return best;
}

}  // namespace

struct FontFace::Impl {
  std::shared_ptr<const std::vector<std::uint8_t>> data;
  FT_Face face = nullptr;
  // Vertical metrics in font units; a pixel size maps ascent - descent to that many pixels.
  long ascent = 0, descent = 0, lineGap = 0;

  ~Impl() {
    if (!face) return;
    std::lock_guard lock(FreeTypeMutex());
    FT_Done_Face(face);
  }
  float ScaleFor(float pixelSize) const { return pixelSize / static_cast<float>(ascent - descent); }
  FT_UInt Glyph(char32_t c) const { return FT_Get_Char_Index(face, static_cast<FT_ULong>(c)); }
  long Advance(FT_UInt glyph) const {
    FT_Fixed advance = 0;
    return FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0 ? static_cast<long>(advance) : 0;
  }
  long Kerning(FT_UInt left, FT_UInt right) const {
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector kern{};
    return FT_Get_Kerning(face, left, right, FT_KERNING_UNSCALED, &kern) == 0 ? static_cast<long>(kern.x) : 0;
  }
};

namespace {

// Faces by the font file's bytes. An entry lives while someone besides the cache holds the bytes;
// a font that fell back to the default face is remembered by a weak reference only, so its bytes'
// address is never taken for another font's once they are freed.
struct CacheEntry {
  std::weak_ptr<const std::vector<std::uint8_t>> bytes;
  std::shared_ptr<FontFace> face;
  bool faceHoldsBytes = false;
  bool Stale() const { return bytes.use_count() <= (faceHoldsBytes ? 1 : 0); }
};
std::mutex g_CacheMutex;
std::unordered_map<const void*, CacheEntry> g_Cache;

void DropStaleEntries() {
  std::erase_if(g_Cache, [](const auto& item) { return item.second.Stale(); });
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Default() {
  static const std::shared_ptr<FontFace> face = std::make_shared<FontFace>(Font::Default()->sharedData(), "DejaVuSans");
  return face;
}

std::shared_ptr<FontFace> FontFace::ForFont(const Font* font) {
  if (!font || !font->sharedData() || font->sharedData()->empty()) return Default();
  const auto& bytes = font->sharedData();
  std::lock_guard lock(g_CacheMutex);
  if (auto it = g_Cache.find(bytes.get()); it != g_Cache.end() && !it->second.Stale()) return it->second.face;
  DropStaleEntries();
  CacheEntry entry{bytes, nullptr, true};
  try {
    entry.face = std::make_shared<FontFace>(bytes, font->name());
  } catch (const InvalidDataException& e) {
    // A font FreeType refuses must not stop the frame: its texts draw in the built-in face, and
    // the warning comes once, when the font is first drawn.
    Log::Warning(std::string(e.what()) + "; drawing its texts with DejaVu Sans");
    entry.face = Default();
    entry.faceHoldsBytes = false;
  }
  g_Cache[bytes.get()] = entry;
  return entry.face;
}

FontFace::FontFace(std::shared_ptr<const std::vector<std::uint8_t>> data, std::string name)
    : m_Impl(std::make_unique<Impl>()), m_Name(std::move(name)) {
  m_Impl->data = std::move(data);
  if (!m_Impl->data || m_Impl->data->empty()) throw InvalidDataException("not a font: " + m_Name + " is empty");
  std::lock_guard lock(FreeTypeMutex());
  const auto& bytes = *m_Impl->data;
  const FT_Error error =
      FT_New_Memory_Face(Library(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &m_Impl->face);
  if (error != 0) {
    m_Impl->face = nullptr;
    throw InvalidDataException("not a font FreeType can read: " + m_Name + " (" + Reason(error) + ")");
  }
  FT_Face face = m_Impl->face;
  if (!FT_IS_SCALABLE(face)) throw InvalidDataException("font " + m_Name + " has no outlines");
  FT_CharMap map = ChooseCharMap(face);
  if (!map || FT_Set_Charmap(face, map) != 0) throw InvalidDataException("font " + m_Name + " has no character map");
  m_Impl->ascent = face->ascender;
  m_Impl->descent = face->descender;
  m_Impl->lineGap = std::max<long>(0, face->height - (face->ascender - face->descender));
  if (m_Impl->ascent - m_Impl->descent <= 0)
    throw InvalidDataException("font " + m_Name + " has no line height (ascender " + std::to_string(face->ascender) +
                               ", descender " + std::to_string(face->descender) + ")");
}

// Defined here because unique_ptr can only destroy Impl where the type is complete.
FontFace::~FontFace() = default;

std::u32string FontFace::DecodeUtf8(const std::string& utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) out.push_back(DecodeCodePoint(utf8, pos, false));
  return out;
}

float FontFace::MeasureLine(const std::u32string& line, float pixelSize) const {
  std::lock_guard lock(FreeTypeMutex());
  const Impl& f = *m_Impl;
  const float scale = f.ScaleFor(pixelSize);
  long units = 0;
  FT_UInt previous = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const FT_UInt glyph = f.Glyph(line[i]);
    if (i > 0) units += f.Kerning(previous, glyph);
    units += f.Advance(glyph);
    previous = glyph;
  }
  return static_cast<float>(units) * scale;
}

std::vector<std::u32string> FontFace::BreakLines(const std::u32string& text, float pixelSize, float maxWidth,
                                                 bool wrap) const {
  std::vector<std::u32string> lines;
  std::u32string paragraph;
  auto flushParagraph = [&]() {
    if (!wrap) {
      lines.push_back(paragraph);
      return;
    }
    std::u32string current;
    std::size_t i = 0;
    bool any = false;
    while (i <= paragraph.size()) {
      std::size_t end = paragraph.find(U' ', i);
      if (end == std::u32string::npos) end = paragraph.size();
      std::u32string word = paragraph.substr(i, end - i);
      std::u32string candidate = current.empty() && !any ? word : current + U' ' + word;
      if (any && MeasureLine(candidate, pixelSize) > maxWidth) {
        lines.push_back(current);
        current = word;
      } else {
        current = candidate;
      }
      any = true;
      i = end + 1;
    }
    lines.push_back(current);
  };
  for (char32_t c : text) {
    if (c == U'\r') continue;
    if (c == U'\n') {
      flushParagraph();
      paragraph.clear();
    } else {
      paragraph.push_back(c);
    }
  }
  flushParagraph();
  return lines;
}

float FontFace::LineHeight(float pixelSize) const {
  std::lock_guard lock(FreeTypeMutex());
  const Impl& f = *m_Impl;
  return static_cast<float>(f.ascent - f.descent + f.lineGap) * f.ScaleFor(pixelSize);
}

TextExtent FontFace::MeasureBlock(const std::string& utf8, float boxWidth, const TextBlockStyle& style) const {
  TextExtent extent;
  if (utf8.empty() || !(style.fontSize > 0.0f)) return extent;
  // The same breaking width RenderBlock uses at one pixel per unit.
  const float maxWidth = std::max(0.0f, std::ceil(boxWidth));
  const auto lines = BreakLines(DecodeUtf8(utf8), style.fontSize, maxWidth, style.wrap);
  for (const auto& line : lines) extent.width = std::max(extent.width, MeasureLine(line, style.fontSize));
  extent.height = LineHeight(style.fontSize) * style.lineSpacing * static_cast<float>(lines.size());
  return extent;
}

CoverageBitmap FontFace::RenderBlock(const std::string& utf8, float boxWidth, float boxHeight,
                                     const TextBlockStyle& style, float scale) const {
  CoverageBitmap out;
  out.width = std::max(0, static_cast<int>(std::ceil(boxWidth * scale)));
  out.height = std::max(0, static_cast<int>(std::ceil(boxHeight * scale)));
  out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  if (out.width == 0 || out.height == 0 || utf8.empty() || !(style.fontSize > 0.0f) || !(scale > 0.0f)) return out;

  std::lock_guard lock(FreeTypeMutex());
  const Impl& f = *m_Impl;
  const float pixelSize = style.fontSize * scale;
  const float fscale = f.ScaleFor(pixelSize);
  // Outlines are scaled by a 16.16 matrix from font units to 1/64 pixels; past that range no
  // glyph could fit any box anyway.
  const double matrixScale = static_cast<double>(fscale) * 64.0 * 65536.0;
  if (!(matrixScale >= 1.0 && matrixScale < 2147483647.0)) return out;
  const FT_Matrix toPixels{static_cast<FT_Fixed>(matrixScale), 0, 0, static_cast<FT_Fixed>(matrixScale)};
  const float ascent = f.ascent * fscale;
  const float lineHeight = LineHeight(pixelSize) * style.lineSpacing;
  const auto lines = BreakLines(DecodeUtf8(utf8), pixelSize, static_cast<float>(out.width), style.wrap);
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  float top = 0.0f;
  if (style.vertical == 1)
    top = (out.height - blockHeight) * 0.5f;
  else if (style.vertical == 2)
    top = out.height - blockHeight;

  std::vector<unsigned char> glyphPixels;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const auto& line = lines[li];
    const float width = MeasureLine(line, pixelSize);
    float x = 0.0f;
    if (style.horizontal == 1)
      x = (out.width - width) * 0.5f;
    else if (style.horizontal == 2)
      x = out.width - width;
    const float baselineRow = std::round(top + li * lineHeight + ascent);
    if (!(std::abs(baselineRow) < 1e6f)) continue;
    const long baseline = static_cast<long>(baselineRow);
    FT_UInt previous = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const FT_UInt glyph = f.Glyph(line[i]);
      if (i > 0) x += fscale * static_cast<float>(f.Kerning(previous, glyph));
      previous = glyph;
      const float penX = x;
      x += fscale * static_cast<float>(f.Advance(glyph));
      if (!(std::abs(penX) < 1e7f)) continue;
      if (FT_Load_Glyph(f.face, glyph, FT_LOAD_NO_SCALE) != 0) continue;
      FT_GlyphSlot slot = f.face->glyph;
      if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) continue;
      FT_Outline& outline = slot->outline;
      FT_Outline_Transform(&outline, &toPixels);
      FT_Outline_Translate(&outline, static_cast<FT_Pos>(std::lround(penX * 64.0f)), 0);
      // Only the part of the glyph inside the box is rasterised, into a bitmap of that size.
      FT_BBox box;
      FT_Outline_Get_CBox(&outline, &box);
      const long left = std::max<long>(0, box.xMin >> 6);
      const long right = std::min<long>(out.width, (box.xMax + 63) >> 6);
      const long upper = std::max<long>(0, baseline - ((box.yMax + 63) >> 6));
      const long lower = std::min<long>(out.height, baseline - (box.yMin >> 6));
      if (left >= right || upper >= lower) continue;
      const int gw = static_cast<int>(right - left), gh = static_cast<int>(lower - upper);
      glyphPixels.assign(static_cast<std::size_t>(gw) * gh, 0);
      FT_Outline_Translate(&outline, -left * 64, -(baseline - lower) * 64);
      FT_Bitmap target{};
      target.rows = static_cast<unsigned>(gh);
      target.width = static_cast<unsigned>(gw);
      target.pitch = gw;
      target.buffer = glyphPixels.data();
      target.num_grays = 256;
      target.pixel_mode = FT_PIXEL_MODE_GRAY;
      if (FT_Outline_Get_Bitmap(Library(), &outline, &target) != 0) continue;
      for (int gy = 0; gy < gh; ++gy) {
        std::uint8_t* row = &out.alpha[static_cast<std::size_t>(upper + gy) * out.width + left];
        const unsigned char* src = &glyphPixels[static_cast<std::size_t>(gy) * gw];
        for (int gx = 0; gx < gw; ++gx) row[gx] = std::max(row[gx], src[gx]);
      }
    }
  }
  return out;
}

}  // namespace engine
