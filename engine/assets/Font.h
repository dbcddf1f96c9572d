#pragma once
// engine::Font: a TrueType (or OpenType) font file held in memory, with the size texts use when
// they give none. Default() is DejaVu Sans from the system's fonts.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Font : public Object {
  ENGINE_OBJECT(Font, Object, "engine.Font")
 public:
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int kDefaultSize = 14;

  Font() = default;
  // Throws InvalidDataException naming `name` when the bytes are not a font file.
  static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, const std::string& name,
                                         int fontSize = kDefaultSize);
  // DejaVu Sans, read once and shared. Throws IOException when the font is not installed.
  static std::shared_ptr<Font> Default();

  // The font file's bytes (shared by copies of this font).
  std::span<const std::uint8_t> data() const {
    return m_Data ? std::span<const std::uint8_t>(*m_Data) : std::span<const std::uint8_t>();
  }
  const std::shared_ptr<const std::vector<std::uint8_t>>& sharedData() const { return m_Data; }
  int fontSize() const { return m_FontSize; }
  void set_fontSize(int size) { m_FontSize = size > 0 ? size : kDefaultSize; }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> m_Data;
  int m_FontSize = kDefaultSize;
};

}  // namespace engine
