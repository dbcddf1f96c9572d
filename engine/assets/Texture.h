#pragma once
// engine::Texture: an RGBA image with 8 bits per channel, row 0 at the top. Loaded from PNG files
// in bundles and built-in resources, or made in code. Filter and wrap settings are stored for the
// renderer; they change nothing here.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture : public Object {
  ENGINE_OBJECT(Texture, Object, "engine.Texture")
 public:
  Texture() = default;
  // A texture of the given size, every pixel transparent black.
  Texture(int width, int height);

  // Decodes PNG, JPEG, BMP or TGA (see ImageDecoder); throws InvalidDataException naming `name`
  // and the decoder's reason when the bytes are not a whole image or it is too large.
  static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, const std::string& name);

  int width() const { return m_Width; }
  int height() const { return m_Height; }
  // width * height RGBA pixels, row 0 at the top.
  const std::vector<Color32>& pixels() const { return m_Pixels; }
  // (x, y) with y counted from the bottom row, as texture coordinates run.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  void SetPixels(std::vector<Color32> pixels);  // must hold width * height entries

  FilterMode filterMode() const { return m_FilterMode; }
  void set_filterMode(FilterMode m) { m_FilterMode = m; }
  TextureWrapMode wrapMode() const { return m_WrapMode; }
  void set_wrapMode(TextureWrapMode m) { m_WrapMode = m; }

 private:
  int m_Width = 0;
  int m_Height = 0;
  std::vector<Color32> m_Pixels;
  FilterMode m_FilterMode = FilterMode::Bilinear;
  TextureWrapMode m_WrapMode = TextureWrapMode::Clamp;
};

// A texture made of one 2D image: what image files load as and what scripts make with
// Engine.Texture2D(width, height).
class Texture2D : public Texture {
  ENGINE_OBJECT(Texture2D, Texture, "engine.Texture2D")
 public:
  Texture2D() = default;
  Texture2D(int width, int height) : Texture(width, height) {}
};

}  // namespace engine
