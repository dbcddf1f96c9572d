#include "engine/assets/Texture.h"

#include <stb_image.h>

#include "engine/base/Exception.h"

namespace engine {

Texture::Texture(int width, int height)
    : m_Width(width < 0 ? 0 : width),
      m_Height(height < 0 ? 0 : height),
      m_Pixels(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height)) {}

std::shared_ptr<Texture> Texture::Decode(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw InvalidDataException(name + ": image file is too large");
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
    throw InvalidDataException(name + ": not an image (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
                               ")");
  // Refuse absurd sizes before the decoder allocates them.
  constexpr long long kMaxPixels = 8192LL * 8192LL;
  if (static_cast<long long>(w) * h > kMaxPixels)
    throw InvalidDataException(name + ": image of " + std::to_string(w) + "x" + std::to_string(h) +
                               " pixels is too large");
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data)
    throw InvalidDataException(name + ": damaged image (" +
                               (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
  auto tex = std::make_shared<Texture>(w, h);
  tex->set_name(name);
  for (size_t i = 0; i < tex->m_Pixels.size(); ++i)
    tex->m_Pixels[i] = Color32(data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]);
  stbi_image_free(data);
  return tex;
}

Color32 Texture::GetPixel(int x, int y) const {
  if (m_Width == 0 || m_Height == 0) return {};
  x = x < 0 ? 0 : (x >= m_Width ? m_Width - 1 : x);
  y = y < 0 ? 0 : (y >= m_Height ? m_Height - 1 : y);
  return m_Pixels[static_cast<size_t>(m_Height - 1 - y) * m_Width + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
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
