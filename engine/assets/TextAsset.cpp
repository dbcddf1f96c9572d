/*
 * Turns the stored bytes into text anew on each call, leaving the bytes unchanged.
 */
#include "engine/assets/TextAsset.h"

#include "engine/base/Utf.h"

namespace engine {

std::string TextAsset::text() const {
  std::span<const std::uint8_t> b(m_Bytes);
  if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) b = b.subspan(3);
  return DecodeUtf8(b);
}

}  // namespace engine
