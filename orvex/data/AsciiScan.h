#pragma once
// True when no byte of the block has its top bit set: such text is valid UTF-8 as it stands, so
// readers and writers can copy it without decoding. Sixteen bytes per load; the tail is one more
// load that overlaps the bytes already seen, so no byte is looked at alone.
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvex::detail {

inline bool IsAscii(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
#if defined(__SSE2__)
  if (size >= 16) {
    __m128i bits = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= size; i += 16) bits = _mm_or_si128(bits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    if (i < size) bits = _mm_or_si128(bits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + size - 16)));
    return _mm_movemask_epi8(bits) == 0;
  }
#else
  if (size >= 16) {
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
#endif
  uint64_t bits = 0;
  if (size >= 8) {
    uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + size - 8, 8);
    bits = a | b;
  } else if (size >= 4) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + size - 4, 4);
    bits = a | b;
  } else {
    for (size_t i = 0; i < size; ++i) bits |= p[i];
  }
  return (bits & 0x8080808080808080ull) == 0;
}

}  // namespace Orvex::detail
