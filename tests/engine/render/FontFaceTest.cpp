// Fonts as bundles hold them, whole and damaged, through the renderer's path: a font FreeType
// reads draws its own glyphs; one it refuses draws in the built-in face, with one warning that
// names it, however often it is drawn.
#include <filesystem>
#include <gtest/gtest.h>

#include "engine/assets/Font.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "engine/core/Log.h"
#include "engine/render/FontFace.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

int Inked(const CoverageBitmap& c) {
  int n = 0;
  for (std::uint8_t a : c.alpha) n += a > 64;
  return n;
}

CoverageBitmap DrawLine(const FontFace& face, const std::string& text) {
  TextBlockStyle style;
  style.fontSize = 20;
  return face.RenderBlock(text, 160, 30, style, 1.0f);
}

TEST(FontFaceFiles, ARefusedFontDrawsInTheBuiltInFaceWithOneWarning) {
  // A table directory that points past the end of the file.
  std::vector<std::uint8_t> bytes = {0,   1,   0, 0, 0, 1, 0, 16, 0, 0, 0, 0, 'c',  'm',
                                     'a', 'p', 0, 0, 0, 0, 0, 0,  1, 0, 0, 0, 0x7f, 0xff};
  const auto font = Font::FromBytes(bytes, "Broken");
  LogCapture log;
  const auto first = FontFace::ForFont(font.get());
  const auto again = FontFace::ForFont(font.get());
  EXPECT_EQ(first, FontFace::Default());
  EXPECT_EQ(again, first);
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogType::Warning, "Broken")) << (log.entries().empty() ? "" : log.entries()[0].text);
  EXPECT_TRUE(log.Contains(LogType::Warning, "drawing its texts with DejaVu Sans"));
  EXPECT_GT(Inked(DrawLine(*first, "Orvex")), 20);

  // The default face itself: measured and drawn by FreeType.
  const auto dejavu = FontFace::Default();
  EXPECT_GT(dejavu->MeasureLine(U"Orvex", 20), dejavu->MeasureLine(U"Or", 20));
  EXPECT_FLOAT_EQ(dejavu->MeasureLine(U"", 20), 0.0f);
  // Kerning pulls "AV" closer than its two letters apart.
  EXPECT_LT(dejavu->MeasureLine(U"AV", 40), dejavu->MeasureLine(U"A", 40) + dejavu->MeasureLine(U"V", 40));
  EXPECT_EQ(Inked(DrawLine(*dejavu, "   ")), 0);
}

TEST(FontFaceFiles, HugeAndTinySizesDrawInsideTheBox) {
  const auto face = FontFace::Default();
  for (float size : {0.01f, 1.0f, 5000.0f, 1e9f}) {
    SCOPED_TRACE(size);
    TextBlockStyle style;
    style.fontSize = size;
    const CoverageBitmap c = face->RenderBlock("Wide glyphs", 50, 20, style, 1.0f);
    EXPECT_EQ(c.width, 50);
    EXPECT_EQ(c.height, 20);
    EXPECT_EQ(c.alpha.size(), 1000u);
  }
}

// The fonts of the shared fuzz findings, which broke the earlier font reader: each is read or
// refused with a warning naming it, and a line of text is measured and drawn without a crash.
TEST(FontFaceFiles, FontsFromTheFuzzFindingsOpenOrFallBackCleanly) {
  const fs::path folder = fs::path(ORVEX_SHARED_DATA) / "fuzz-findings";
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no fuzz findings at " << folder;
  struct Case {
    const char* file;
    bool opens;  // FreeType reads it as the font it is
  };
  const Case cases[] = {
      {"valid-font-cmap-format14-abort.ttf", true},       // well formed: drawn with its own glyphs
      {"cmap-format4-rangeshift-overread.ttf", true},     // its maps give no glyph: nothing is drawn
      {"cmap-offset-outside-file-segv.ttf", false},       // FreeType drops the map: none is left
      {"cmap-unknown-format-abort.min.ttf", false},       // likewise
      {"cmap-records-past-end-overread.min.ttf", false},  // FreeType refuses the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = folder / c.file;
    if (!fs::exists(path)) {
      ADD_FAILURE() << "missing " << path;
      continue;
    }
    const auto font = Font::FromBytes(Files::ReadAllBytes(path.string()), c.file);
    LogCapture log;
    const auto face = FontFace::ForFont(font.get());
    const bool opened = face != FontFace::Default();
    EXPECT_EQ(opened, c.opens);
    if (!opened) EXPECT_TRUE(log.Contains(LogType::Warning, c.file));
    EXPECT_EQ(log.Count(LogType::Warning), opened ? 0u : 1u);
    const float width = face->MeasureLine(U"Sample 123", 16);
    EXPECT_GE(width, 0.0f);
    // The valid font holds only these characters (and the format-14 table that fooled the old
    // reader into taking it for the character map).
    const CoverageBitmap drawn = DrawLine(*face, "Hallo Vega, AW 1 \xc3\xa9\xe6\x96\x87");
    EXPECT_EQ(drawn.alpha.size(), 160u * 30u);
    if (std::string(c.file).starts_with("valid")) EXPECT_GT(Inked(drawn), 100);
  }
}

}  // namespace
}  // namespace engine
