#include "engine/render/FontFace.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stb_truetype.h>

#include "engine/assets/Font.h"
#include "engine/base/Exception.h"
#include "engine/base/Utf.h"
#include "engine/core/Log.h"

namespace engine {

struct FontFace::Impl {
  std::shared_ptr<const std::vector<std::uint8_t>> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
};

namespace {
std::mutex g_CacheMutex;
// Keyed by the font file's bytes, which the face keeps alive, so a key is never reused.
std::unordered_map<const void*, std::shared_ptr<FontFace>> g_Cache;

std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// stb_truetype trusts the table directory; check that it and every table lie inside the file
// before handing the bytes over.
bool TableDirectoryFits(const std::vector<std::uint8_t>& b) {
  if (b.size() < 12) return false;
  const std::size_t tables = (std::size_t{b[4]} << 8) | b[5];
  if (tables == 0 || b.size() < 12 + 16 * tables) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t rec = 12 + 16 * i;
    const std::uint64_t offset = ReadU32(b, rec + 8), length = ReadU32(b, rec + 12);
    if (offset + length > b.size()) return false;
  }
  return true;
}
}  // namespace

std::shared_ptr<FontFace> FontFace::Default() {
  static const std::shared_ptr<FontFace> face = std::make_shared<FontFace>(Font::Default()->sharedData(), "DejaVuSans");
  return face;
}

std::shared_ptr<FontFace> FontFace::ForFont(const Font* font) {
  if (!font || !font->sharedData() || font->sharedData()->empty()) return Default();
  std::lock_guard lock(g_CacheMutex);
  auto& slot = g_Cache[font->sharedData().get()];
  if (!slot) {
    try {
      slot = std::make_shared<FontFace>(font->sharedData(), font->name());
    } catch (const InvalidDataException& e) {
      // A broken font asset must not stop the frame: its texts draw in the default face.
      Log::Warning(std::string(e.what()) + "; drawing its texts with DejaVu Sans");
      slot = Default();
    }
  }
  return slot;
}

FontFace::FontFace(std::shared_ptr<const std::vector<std::uint8_t>> data, std::string name)
    : m_Impl(std::make_unique<Impl>()), m_Name(std::move(name)) {
  m_Impl->data = std::move(data);
  const unsigned char* bytes = m_Impl->data ? m_Impl->data->data() : nullptr;
  const bool sane = m_Impl->data && TableDirectoryFits(*m_Impl->data);
  const int offset = sane ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
  if (offset != 0 || !stbtt_InitFont(&m_Impl->info, bytes, offset))
    throw InvalidDataException("not a TrueType font: " + m_Name);
  stbtt_GetFontVMetrics(&m_Impl->info, &m_Impl->ascent, &m_Impl->descent, &m_Impl->lineGap);
}

FontFace::~FontFace() = default;

std::u32string FontFace::DecodeUtf8(const std::string& utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) out.push_back(DecodeCodePoint(utf8, pos, false));
  return out;
}

float FontFace::MeasureLine(const std::u32string& line, float pixelSize) const {
  const float scale = stbtt_ScaleForPixelHeight(&m_Impl->info, pixelSize);
  float width = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&m_Impl->info, static_cast<int>(line[i]), &advance, &bearing);
    width += advance * scale;
    if (i + 1 < line.size())
      width += scale *
               stbtt_GetCodepointKernAdvance(&m_Impl->info, static_cast<int>(line[i]), static_cast<int>(line[i + 1]));
  }
  return width;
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

CoverageBitmap FontFace::RenderBlock(const std::string& utf8, float boxWidth, float boxHeight,
                                     const TextBlockStyle& style, float scale) const {
  CoverageBitmap out;
  out.width = std::max(0, static_cast<int>(std::ceil(boxWidth * scale)));
  out.height = std::max(0, static_cast<int>(std::ceil(boxHeight * scale)));
  out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  if (out.width == 0 || out.height == 0 || utf8.empty() || !(style.fontSize > 0.0f) || !(scale > 0.0f)) return out;

  const float pixelSize = style.fontSize * scale;
  const float fscale = stbtt_ScaleForPixelHeight(&m_Impl->info, pixelSize);
  const float ascent = m_Impl->ascent * fscale;
  const float lineHeight = (m_Impl->ascent - m_Impl->descent + m_Impl->lineGap) * fscale * style.lineSpacing;
  const auto lines = BreakLines(DecodeUtf8(utf8), pixelSize, static_cast<float>(out.width), style.wrap);
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  float top = 0.0f;
  if (style.vertical == 1)
    top = (out.height - blockHeight) * 0.5f;
  else if (style.vertical == 2)
    top = out.height - blockHeight;

  std::vector<unsigned char> glyph;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const auto& line = lines[li];
    const float width = MeasureLine(line, pixelSize);
    float x = 0.0f;
    if (style.horizontal == 1)
      x = (out.width - width) * 0.5f;
    else if (style.horizontal == 2)
      x = out.width - width;
    const float baseline = std::round(top + li * lineHeight + ascent);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const int cp = static_cast<int>(line[i]);
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&m_Impl->info, cp, &advance, &bearing);
      const float shift = x - std::floor(x);
      int x0, y0, x1, y1;
      stbtt_GetCodepointBitmapBoxSubpixel(&m_Impl->info, cp, fscale, fscale, shift, 0, &x0, &y0, &x1, &y1);
      const int gw = x1 - x0, gh = y1 - y0;
      if (gw > 0 && gh > 0) {
        glyph.assign(static_cast<std::size_t>(gw) * gh, 0);
        stbtt_MakeCodepointBitmapSubpixel(&m_Impl->info, glyph.data(), gw, gh, gw, fscale, fscale, shift, 0, cp);
        const int ox = static_cast<int>(std::floor(x)) + x0;
        const int oy = static_cast<int>(baseline) + y0;
        for (int gy = 0; gy < gh; ++gy) {
          const int py = oy + gy;
          if (py < 0 || py >= out.height) continue;
          for (int gx = 0; gx < gw; ++gx) {
            const int px = ox + gx;
            if (px < 0 || px >= out.width) continue;
            auto& dst = out.alpha[static_cast<std::size_t>(py) * out.width + px];
            dst = std::max(dst, glyph[static_cast<std::size_t>(gy) * gw + gx]);
          }
        }
      }
      x += advance * fscale;
      if (i + 1 < line.size())
        x += fscale * stbtt_GetCodepointKernAdvance(&m_Impl->info, cp, static_cast<int>(line[i + 1]));
    }
  }
  return out;
}

}  // namespace engine
