#pragma once
// True when no byte of the block has its top bit set: such text is valid UTF-8 as it stands, so
// readers and writers can copy it without decoding.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Orvex::detail {

inline bool IsAscii(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t bits = 0;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    bits |= w;
  }
  for (; i < size; ++i) bits |= p[i];
  return (bits & 0x8080808080808080ull) == 0;
}

}  // namespace Orvex::detail
