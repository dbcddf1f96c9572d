#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Material.h"

namespace engine {

// One RGBA8 pixel, straight (not premultiplied) alpha.
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};
static_assert(sizeof(Rgba8) == 4, "Rgba8 must be four packed bytes");

// An RGBA8 image with row 0 at the top, as PNG stores it. Drawing code works in canvas space
// (origin bottom-left) and flips rows itself.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height, Rgba8 fill = {});

  int width() const { return m_Width; }
  int height() const { return m_Height; }
  bool empty() const { return m_Width == 0 || m_Height == 0; }

  Rgba8& at(int x, int y) { return m_Pixels[static_cast<std::size_t>(y) * m_Width + x]; }
  const Rgba8& at(int x, int y) const { return m_Pixels[static_cast<std::size_t>(y) * m_Width + x]; }
  const std::vector<Rgba8>& pixels() const { return m_Pixels; }

  void Clear(Rgba8 fill);
  // Source-over blend of a colour given as floats in [0, 1], with an extra coverage factor.
  void Blend(int x, int y, float r, float g, float b, float a);
  // The general blend of the colour stage: out = source * srcFactor + destination * dstFactor,
  // per channel, clamped (additive particles use source alpha and one, or one and one). Source
  // alpha and one minus source alpha is Blend.
  void Blend(int x, int y, float r, float g, float b, float a, BlendFactor src, BlendFactor dst);

  // PNG files. Load throws InvalidDataException with the file name and reason when the file is
  // missing or no image; Write throws IOException when the file cannot be written.
  void WritePng(const std::string& path) const;
  static PixelBuffer LoadPng(const std::string& path);
  static PixelBuffer FromRgba(int width, int height, const std::uint8_t* rgba);

  // Largest per-channel difference to another image of the same size; -1 when sizes differ.
  int MaxDifference(const PixelBuffer& other) const;
  // Number of pixels whose channels differ by more than `tolerance`; -1 when sizes differ.
  long CountDifferent(const PixelBuffer& other, int tolerance) const;

 private:
  int m_Width = 0;
  int m_Height = 0;
  std::vector<Rgba8> m_Pixels;
};

}  // namespace engine
