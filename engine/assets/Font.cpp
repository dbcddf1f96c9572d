/*
 * Wraps a font file's bytes after checking only its size and leading tag, and shares one default
 * font through a weak reference, so the file is read again once nobody holds that font.
 */
#include "engine/assets/Font.h"

#include <cstring>

#include "engine/base/Exception.h"
#include "engine/base/Files.h"

namespace engine {

namespace {

bool LooksLikeFont(std::span<const std::uint8_t> b) {
  if (b.size() < 12) return false;
  static const std::uint8_t kTrueType[4] = {0, 1, 0, 0};
  return std::memcmp(b.data(), kTrueType, 4) == 0 || std::memcmp(b.data(), "OTTO", 4) == 0 ||
         std::memcmp(b.data(), "true", 4) == 0 || std::memcmp(b.data(), "ttcf", 4) == 0;
}

}  // namespace

// The check runs before the bytes are moved, so a rejected file makes no Font.
std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, const std::string& name, int fontSize) {
  if (!LooksLikeFont(bytes)) throw InvalidDataException(name + ": not a TrueType or OpenType font file");
  auto font = std::make_shared<Font>();
  font->set_name(name);
  font->m_Data = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  font->set_fontSize(fontSize);
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static auto* cached = new std::weak_ptr<Font>();  // never destroyed, like every registry
  // A destroyed font may still be held somewhere, so lock() alone is not enough; it is replaced by
  // a fresh one.
  if (auto f = cached->lock(); f && f->alive()) return f;
  auto f = FromBytes(Files::ReadAllBytes(kDefaultFontPath), "DejaVuSans");
  *cached = f;
  return f;
}

}  // namespace engine
