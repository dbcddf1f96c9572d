// Compressed data from outside for one algorithm (chosen at build time): decoding either gives
// bytes that compress and decode back to the same, or fails with InvalidDataException.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Exception.h"
#include "orvex/data/Compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Orvex::Compression;
  const auto algorithm = static_cast<Compression::Algorithm>(ORVEX_FUZZ_ALGORITHM);
  Compression::Bytes out;
  try {
    out = Compression::Uncompress(std::span<const uint8_t>(data, size), algorithm, 1 << 24);
  } catch (const engine::InvalidDataException&) {
    return 0;
  }
  // Coding back is cheap for deflate; an LZMA encoder sets up a 4 MiB dictionary, so only a
  // sample of its inputs is coded back.
  const bool check = algorithm != Compression::Algorithm::LZMA || size % 16 == 0;
  if (check && out.size() <= 4096) {
    Compression::Bytes again = Compression::Compress(std::span<const uint8_t>(out), algorithm);
    if (Compression::Uncompress(std::span<const uint8_t>(again), algorithm) != out) std::abort();
  }
  return 0;
}
