#pragma once
// Whole-buffer compression in three formats:
//   GZIP  a gzip member with deflate data at the default level;
//   ZLIB  a zlib stream (two-byte header, deflate data, Adler-32) at the default level;
//   LZMA  a 13-byte header (properties byte, 32-bit little-endian dictionary size, 64-bit
//         little-endian uncompressed length) and raw LZMA data without an end marker, coded with
//         lc 3, lp 0, pb 2 (properties 0x5D), a 4 MiB dictionary and the BT4 match finder.
// Reading LZMA also takes the length -1 ("unknown", as the xz tool writes it) and then decodes up
// to the end marker. Corrupt or truncated input raises InvalidDataException with the decoder's
// message; nothing is returned partially.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Orvex {

class Compression {
 public:
  using Bytes = std::vector<uint8_t>;

  enum class Algorithm : int32_t { GZIP = 0, LZMA = 1, ZLIB = 2 };

  // The largest result an Uncompress may produce (the runtime's array limit).
  static constexpr size_t kMaxOutput = 0x7FFFFFC7;

  // A null buffer raises ArgumentNullException("buffer", "ArgumentNull_Buffer"); a negative index
  // or length ArgumentOutOfRangeException("index"/"length", "ArgumentOutOfRange_NeedNonNegNum");
  // index + length beyond the buffer ArgumentException("Argument_InvalidOffLen"). An algorithm
  // outside the enumeration returns the whole input unchanged.
  static Bytes Compress(const Bytes* buffer, Algorithm algorithm = Algorithm::GZIP);
  static Bytes Compress(const Bytes* buffer, int32_t index, int32_t length, Algorithm algorithm = Algorithm::GZIP);
  static Bytes Uncompress(const Bytes* buffer, Algorithm algorithm = Algorithm::GZIP);
  static Bytes Uncompress(const Bytes* buffer, int32_t index, int32_t length, Algorithm algorithm = Algorithm::GZIP);

  static Bytes Compress(std::span<const uint8_t> data, Algorithm algorithm = Algorithm::GZIP);
  // maxOutput bounds the result; more raises InvalidDataException (for data from outside).
  static Bytes Uncompress(std::span<const uint8_t> data, Algorithm algorithm = Algorithm::GZIP,
                          size_t maxOutput = kMaxOutput);
};

}  // namespace Orvex
