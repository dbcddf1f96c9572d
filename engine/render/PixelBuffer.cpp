/*
 * Holds an image as one row-major vector of byte pixels and changes, compares, loads and saves it.
 * Blending turns the stored bytes into floats, does the arithmetic there and goes back through
 * ToByte, which clamps and rounds. Loading runs from file bytes through ImageDecoder into
 * FromRgba, while saving hands the vector to stb_image_write as it lies in memory.
 */
#include "engine/render/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stb_image_write.h>

#include "engine/assets/ImageDecoder.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"

namespace engine {

// Negative sizes become 0, so -3 by 5 gives a 0 by 5 image without pixels. The vector is sized
// from the clamped members, which therefore have to be declared before it.
PixelBuffer::PixelBuffer(int width, int height, Rgba8 fill)
    : m_Width(std::max(0, width)),
      m_Height(std::max(0, height)),
      m_Pixels(static_cast<std::size_t>(m_Width) * m_Height, fill) {}

void PixelBuffer::Clear(Rgba8 fill) { std::fill(m_Pixels.begin(), m_Pixels.end(), fill); }

namespace {
// Adding 0.5 before the cast rounds to nearest instead of truncating: 0.5 gives 128, and 1.0 gives
// 255.5, which is cut to 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void PixelBuffer::Blend(int x, int y, float r, float g, float b, float a) {
  // Written as !(a > 0) so that a NaN alpha is rejected too.
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height || !(a > 0.0f)) return;
  Rgba8& d = at(x, y);
  if (a >= 1.0f) {
    d = {ToByte(r), ToByte(g), ToByte(b), 255};
    return;
  }
  float da = d.a / 255.0f;
  // Straight alpha needs the colour sum divided by the resulting alpha. With a = 0.5 over a fully
  // transparent pixel, oa is 0.5 and the colour comes out as the source colour, untouched by the
  // hidden one.
  float oa = a + da * (1.0f - a);
  if (oa <= 0.0f) {
    d = {};
    return;
  }
  auto mix = [&](std::uint8_t dst, float src) { return ToByte((src * a + (dst / 255.0f) * da * (1.0f - a)) / oa); };
  d = {mix(d.r, r), mix(d.g, g), mix(d.b, b), ToByte(oa)};
}

namespace {
// A blend factor for one colour channel (s, d) or the alpha channel, given both colours' alphas.
float Factor(BlendFactor f, float s, float d, float sa, float da) {
  switch (f) {
    case BlendFactor::Zero:
      return 0;
    case BlendFactor::One:
      return 1;
    case BlendFactor::SrcColor:
      return s;
    case BlendFactor::OneMinusSrcColor:
      return 1 - s;
    case BlendFactor::SrcAlpha:
      return sa;
    case BlendFactor::OneMinusSrcAlpha:
      return 1 - sa;
    case BlendFactor::DstAlpha:
      return da;
    case BlendFactor::OneMinusDstAlpha:
      return 1 - da;
    case BlendFactor::DstColor:
      return d;
    case BlendFactor::OneMinusDstColor:
      return 1 - d;
  }
  // Reached only by a value outside the enumerators above; it then acts as SrcAlpha.
  return sa;
}
}  // namespace

void PixelBuffer::Blend(int x, int y, float r, float g, float b, float a, BlendFactor src, BlendFactor dst) {
  // This pair must take the other overload, which divides by the resulting alpha. The plain
  // formula below would store red at alpha 0.5 over a transparent pixel as red 128 and alpha 64,
  // not 255 and 128.
  if (src == BlendFactor::SrcAlpha && dst == BlendFactor::OneMinusSrcAlpha) return Blend(x, y, r, g, b, a);
  // Alpha is not tested here, because with a factor of One a source of alpha 0 still adds its
  // colour.
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  Rgba8& d = at(x, y);
  const float dr = d.r / 255.0f, dg = d.g / 255.0f, db = d.b / 255.0f, da = d.a / 255.0f;
  // With One and One, a source of 0.6 on a stored 204 (0.8) sums to 1.4, which ToByte clamps to
  // 255.
  auto mix = [&](float s, float dc) { return ToByte(s * Factor(src, s, dc, a, da) + dc * Factor(dst, s, dc, a, da)); };
  d = {mix(r, dr), mix(g, dg), mix(b, db), mix(a, da)};
}

void PixelBuffer::WritePng(const std::string& path) const {
  if (empty()) throw InvalidOperationException("cannot write an empty image to " + path);
  // The last argument is the row stride in bytes; rows follow each other without padding. stb
  // returns 0 on failure.
  if (!stbi_write_png(path.c_str(), m_Width, m_Height, 4, m_Pixels.data(), m_Width * 4))
    throw IOException("cannot write PNG file " + path);
}

PixelBuffer PixelBuffer::LoadPng(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = Files::ReadAllBytes(path);
  } catch (const Exception& e) {
    // Only the file read is wrapped here. What Decode throws passes through as it is.
    throw InvalidDataException("cannot read image " + path + ": " + e.message());
  }
  const DecodedImage image = ImageDecoder::Decode(bytes, path);
  return FromRgba(image.width, image.height, image.rgba.data());
}

// Copies the pixels, so the caller keeps its buffer, which must hold at least width * height * 4
// bytes.
PixelBuffer PixelBuffer::FromRgba(int width, int height, const std::uint8_t* rgba) {
  PixelBuffer out(width, height);
  for (std::size_t i = 0; i < out.m_Pixels.size(); ++i)
    out.m_Pixels[i] = {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]};
  return out;
}

int PixelBuffer::MaxDifference(const PixelBuffer& other) const {
  if (other.m_Width != m_Width || other.m_Height != m_Height) return -1;
  int worst = 0;
  for (std::size_t i = 0; i < m_Pixels.size(); ++i) {
    const Rgba8& a = m_Pixels[i];
    const Rgba8& b = other.m_Pixels[i];
    // The bytes are promoted to int before subtracting, so 10 - 250 is -240 and counts as 240.
    worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
  }
  return worst;
}

long PixelBuffer::CountDifferent(const PixelBuffer& other, int tolerance) const {
  if (other.m_Width != m_Width || other.m_Height != m_Height) return -1;
  long count = 0;
  for (std::size_t i = 0; i < m_Pixels.size(); ++i) {
    const Rgba8& a = m_Pixels[i];
    const Rgba8& b = other.m_Pixels[i];
    // A pixel counts once however many channels differ, and a difference equal to the tolerance
    // still passes.
    if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance ||
        std::abs(a.a - b.a) > tolerance)
      ++count;
  }
  return count;
}

}  // namespace engine
