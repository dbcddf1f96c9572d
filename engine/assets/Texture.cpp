#include "engine/assets/Texture.h"

#include "engine/assets/ImageDecoder.h"
#include "engine/base/Exception.h"

namespace engine {

Texture::Texture(int width, int height)
    : m_Width(width < 0 ? 0 : width),
      m_Height(height < 0 ? 0 : height),
      m_Pixels(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height)) {}

std::shared_ptr<Texture> Texture::Decode(std::span<const std::uint8_t> bytes, const std::string& name) {
  const DecodedImage image = ImageDecoder::Decode(bytes, name);
  std::shared_ptr<Texture> tex = std::make_shared<Texture2D>(image.width, image.height);
  tex->set_name(name);
  const std::uint8_t* p = image.rgba.data();
  for (size_t i = 0; i < tex->m_Pixels.size(); ++i, p += 4) tex->m_Pixels[i] = Color32(p[0], p[1], p[2], p[3]);
  return tex;
}

Color32 Texture::GetPixel(int x, int y) const {
  if (m_Width == 0 || m_Height == 0) return {};
  // Reads outside the image take the nearest edge pixel: at width 4, x = 9 reads column 3.
  x = x < 0 ? 0 : (x >= m_Width ? m_Width - 1 : x);
  y = y < 0 ? 0 : (y >= m_Height ? m_Height - 1 : y);
  return m_Pixels[static_cast<size_t>(m_Height - 1 - y) * m_Width + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
  // Unlike GetPixel, writes outside the image are ignored, not moved to the edge.
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  m_Pixels[static_cast<size_t>(m_Height - 1 - y) * m_Width + x] = c;
}

void Texture::SetPixels(std::vector<Color32> pixels) {
  if (pixels.size() != m_Pixels.size())
    throw ArgumentException("Texture " + name() + ": " + std::to_string(pixels.size()) + " pixels given for a " +
                                std::to_string(m_Width) + "x" + std::to_string(m_Height) + " texture",
                            "pixels");
  m_Pixels = std::move(pixels);
}

}  // namespace engine
