#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/FontFace.h"
#include "engine/render/PixelBuffer.h"

namespace engine {

// A vertex in canvas pixels (origin bottom-left, y up) with texture coordinates (v up) and a
// straight-alpha colour.
struct RasterVertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  float r = 1, g = 1, b = 1, a = 1;
};

// What a triangle samples: RGBA8 pixels (row 0 at the top), an alpha-only coverage map, or
// neither (white). Pixels outside 0..1 are clamped to the edge, repeated or mirrored as `wrap`
// says (coverage maps always clamp).
struct RasterTexture {
  const std::uint8_t* rgba = nullptr;
  int width = 0;
  int height = 0;
  const CoverageBitmap* coverage = nullptr;
  TextureWrapMode wrap = TextureWrapMode::Clamp;

  static RasterTexture Of(const PixelBuffer& image) {
    return {reinterpret_cast<const std::uint8_t*>(image.pixels().data()), image.width(), image.height(), nullptr};
  }
  static RasterTexture Of(const CoverageBitmap& coverage) { return {nullptr, 0, 0, &coverage}; }
};

// A convex region in canvas pixels that limits drawing (a mask or a clip rectangle).
using ClipQuad = std::array<std::array<float, 2>, 4>;

// Fills triangles into a PixelBuffer with bilinear sampling, tint and source-over blending. A
// pixel is drawn when its centre lies inside the triangle (top-left rule) and inside every clip.
class Rasterizer {
 public:
  explicit Rasterizer(PixelBuffer& target) : m_Target(target) {}

  void set_clips(std::vector<ClipQuad> clips) { m_Clips = std::move(clips); }
  const std::vector<ClipQuad>& clips() const { return m_Clips; }
  // The blend factors of the triangles drawn next (a material's); source-over by default.
  void set_blend(BlendFactor src, BlendFactor dst) {
    m_SrcBlend = src;
    m_DstBlend = dst;
  }

  void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterTexture& texture);

  // Bilinear sample; u, v in [0, 1] (outside: the texture's wrap mode), v up.
  static void Sample(const RasterTexture& texture, float u, float v, float out[4]);

 private:
  bool InsideClips(float x, float y) const;

  PixelBuffer& m_Target;
  std::vector<ClipQuad> m_Clips;
  BlendFactor m_SrcBlend = BlendFactor::SrcAlpha;
  BlendFactor m_DstBlend = BlendFactor::OneMinusSrcAlpha;
};

}  // namespace engine
