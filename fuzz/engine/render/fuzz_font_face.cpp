// A font file from a bundle, drawn as a text's font is: the face is opened (or refused, falling
// back to the built-in face), a line is measured and drawn into a box.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "engine/render/FontFace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::LogCapture quiet;
  std::shared_ptr<engine::Font> font;
  try {
    font = engine::Font::FromBytes(std::vector<std::uint8_t>(data, data + size), "fuzz.ttf");
  } catch (const engine::InvalidDataException&) {
    return 0;
  }
  const auto face = engine::FontFace::ForFont(font.get());
  const std::u32string line = U"Orvex fl 0123 \u00c4\u0152 \u6587\u5b57 \U0001F600";
  const float width = face->MeasureLine(line, 16.0f);
  if (width != width) std::abort();  // a measure is never NaN
  engine::TextBlockStyle style;
  style.fontSize = 16;
  style.horizontal = 1;
  style.vertical = 1;
  const engine::CoverageBitmap coverage =
      face->RenderBlock("Orvex fl 0123 \xc3\x84 \xe6\x96\x87 \xf0\x9f\x98\x80", 120, 24, style, 1.0f);
  if (coverage.alpha.size() != static_cast<std::size_t>(coverage.width) * coverage.height) std::abort();
  return 0;
}
