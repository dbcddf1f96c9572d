/*
 * Checks the software drawing layer on small images whose pixels can be worked out by hand.
 * Triangles go through a Rasterizer that writes into the PixelBuffer it was built on, so a test
 * draws first and then reads pixels back from that buffer. Vertices use canvas coordinates with y
 * running up, while the buffer counts its rows from the top. Further tests cover the PNG round
 * trip and the default font face, including input that must be refused with InvalidDataException.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "engine/base/Exception.h"
#include "engine/render/FontFace.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Rasterizer.h"

namespace engine {
namespace {

RasterVertex V(float x, float y, float u = 0, float v = 0) {
  RasterVertex r;
  r.x = x;
  r.y = y;
  r.u = u;
  r.v = v;
  return r;
}

TEST(Rasterizer, QuadOfTwoTrianglesCoversEachPixelOnce) {
  PixelBuffer img(8, 8);
  Rasterizer raster(img);
  RasterVertex a = V(1, 1), b = V(1, 5), c = V(6, 5), d = V(6, 1);
  // Half alpha makes an overlap visible: both triangles share the diagonal from a to c, and a
  // pixel on it must belong to just one of them.
  for (auto* v : {&a, &b, &c, &d}) v->a = 0.5f;
  raster.DrawTriangle(a, b, c, {});
  raster.DrawTriangle(c, d, a, {});
  int covered = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const Rgba8 p = img.at(x, y);
      if (p.a == 0) continue;
      ++covered;
      // A pixel drawn twice would read 191 (0.75 coverage) instead of 128.
      EXPECT_EQ(p.a, 128) << x << "," << y;
    }
  EXPECT_EQ(covered, 5 * 4);
  // Canvas y runs up: the quad spans canvas rows 1..4, i.e. image rows 3..6.
  EXPECT_EQ(img.at(1, 3).a, 128);
  // Image row 2 is canvas row 5 (8 - 1 - 2), just above the quad, and image row 7 is canvas row 0,
  // just below it.
  EXPECT_EQ(img.at(1, 2).a, 0);
  EXPECT_EQ(img.at(1, 7).a, 0);
}

TEST(Rasterizer, ClipQuadLimitsDrawing) {
  PixelBuffer img(10, 10);
  Rasterizer raster(img);
  raster.set_clips({ClipQuad{{{0, 0}, {0, 10}, {5, 10}, {5, 0}}}});
  raster.DrawTriangle(V(0, 0), V(0, 10), V(10, 10), {});
  raster.DrawTriangle(V(10, 10), V(10, 0), V(0, 0), {});
  // The clip ends at x = 5, so pixel 4 (centre 4.5) is inside and pixel 5 (centre 5.5) is outside.
  EXPECT_EQ(img.at(4, 5).a, 255);
  EXPECT_EQ(img.at(5, 5).a, 0);
}

TEST(Rasterizer, BilinearSampleTintsAndKeepsEdgeColour) {
  PixelBuffer tex(2, 1);
  tex.at(0, 0) = {255, 0, 0, 255};
  tex.at(1, 0) = {0, 0, 255, 0};
  float s[4];
  Rasterizer::Sample(RasterTexture::Of(tex), 0.5f, 0.5f, s);
  // Halfway between an opaque red and a transparent blue: half alpha, still pure red.
  EXPECT_NEAR(s[3], 0.5f, 1e-4);
  // Colours are weighted by alpha; a plain average of the two texels would give 0.5 red and 0.5
  // blue.
  EXPECT_NEAR(s[0], 1.0f, 1e-4);
  EXPECT_NEAR(s[2], 0.0f, 1e-4);
  Rasterizer::Sample(RasterTexture::Of(tex), 0.0f, 0.0f, s);
  // At the outer corner the edge texel is repeated; wrapping round to the transparent texel would
  // give 0.5.
  EXPECT_NEAR(s[3], 1.0f, 1e-4);
}

TEST(PixelBuffer, PngRoundTripAndBadFile) {
  PixelBuffer img(3, 2, {10, 20, 30, 255});
  // One half-transparent pixel proves that colour survives next to partial alpha, which an opaque
  // image would not show.
  img.at(2, 1) = {200, 100, 50, 128};
  const auto path = std::filesystem::temp_directory_path() / "orvex_render_roundtrip.png";
  img.WritePng(path.string());
  PixelBuffer back = PixelBuffer::LoadPng(path.string());
  EXPECT_EQ(back.MaxDifference(img), 0);
  std::filesystem::remove(path);
  EXPECT_THROW(PixelBuffer::LoadPng((std::filesystem::temp_directory_path() / "orvex_missing.png").string()),
               InvalidDataException);
  // Images of different sizes give -1, which cannot be confused with a real difference of 0 or
  // more.
  EXPECT_EQ(img.MaxDifference(PixelBuffer(2, 2)), -1);
}

TEST(FontFace, AlignsTextInsideItsBox) {
  auto face = FontFace::Default();
  ASSERT_TRUE(face);
  TextBlockStyle style;
  style.fontSize = 20;
  // Gives the first and last column holding coverage above 64, so faint edge pixels do not count.
  // A blank bitmap gives {width, -1}, which is why the test asserts that left.second is not
  // negative before it compares positions.
  auto columnsUsed = [](const CoverageBitmap& c) {
    int lo = c.width, hi = -1;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if (c.at(x, y) > 64) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return std::pair{lo, hi};
  };
  auto left = columnsUsed(face->RenderBlock("Hi", 100, 30, style, 1.0f));
  style.horizontal = 2;
  auto right = columnsUsed(face->RenderBlock("Hi", 100, 30, style, 1.0f));
  ASSERT_GE(left.second, 0);
  EXPECT_LT(left.first, 5);
  EXPECT_GT(right.second, 94);
  EXPECT_NEAR(right.second - right.first, left.second - left.first, 1);

  // Word wrap puts the second word on its own line.
  EXPECT_EQ(face->BreakLines(U"alpha beta", 20, 60, true).size(), 2u);
  EXPECT_EQ(face->BreakLines(U"alpha beta", 20, 60, false).size(), 1u);
  EXPECT_EQ(face->BreakLines(U"a\nb", 20, 600, true).size(), 2u);
  // Bytes that are no font, or whose table directory runs past the end, are refused.
  auto bytes = [](std::vector<std::uint8_t> v) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(v));
  };
  EXPECT_THROW(FontFace(bytes({1, 2, 3}), "tiny"), InvalidDataException);
  EXPECT_THROW(FontFace(bytes({0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0}), "cut"), InvalidDataException);
  EXPECT_EQ(FontFace::ForFont(nullptr), FontFace::Default());
}

}  // namespace
}  // namespace engine
