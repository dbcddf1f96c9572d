#pragma once
// A glyph sheet for the number tests: "0" to "9", "-" and "a" drawn from a 3 x 5 pixel font at
// twice its size, each glyph its own sprite. Every glyph is 8 x 12 pixels except "-" (8 x 6) and
// "1" (6 x 12), so texts of mixed widths and heights are laid out as they come.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"

namespace numbers_test {

inline std::shared_ptr<engine::Texture> GlyphSheet() {
  static const char* kFont[12] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                  "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                  "111101111101111", "111101111001111", "000000111000000", "000011101101111"};
  auto sheet = std::make_shared<engine::Texture>(12 * 8, 12);
  sheet->set_name("glyphs");
  for (int g = 0; g < 12; ++g)
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (kFont[g][row * 3 + col] == '1')
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
              // Rows count from the bottom; the font's first row is the glyph's top.
              sheet->SetPixel(g * 8 + 1 + col * 2 + dx, 10 - row * 2 + dy, {255, 255, 255, 255});
  return sheet;
}

inline std::vector<std::shared_ptr<engine::Sprite>> GlyphSprites(const std::shared_ptr<engine::Texture>& sheet) {
  std::vector<std::shared_ptr<engine::Sprite>> out;
  for (int g = 0; g < 12; ++g) {
    engine::Rect r{static_cast<float>(g * 8), 0, 8, 12};
    if (g == 10) r = {static_cast<float>(g * 8), 3, 8, 6};
    if (g == 1) r = {static_cast<float>(g * 8), 0, 6, 12};
    out.push_back(engine::Sprite::Create(sheet, r, {0.5f, 0.5f}));
  }
  return out;
}

}  // namespace numbers_test
