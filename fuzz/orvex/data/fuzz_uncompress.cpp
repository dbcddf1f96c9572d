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
  // A small output bound keeps each input cheap: headers that announce more are refused before a
  // decoder or an output buffer is set up, and the decoder's dictionary stays small.
  constexpr std::size_t kMaxOutput = 1 << 18;
  Compression::Bytes out;
  try {
    out = Compression::Uncompress(std::span<const uint8_t>(data, size), algorithm, kMaxOutput);
  } catch (const engine::InvalidDataException&) {
    return 0;
  }
  if (out.size() > kMaxOutput) std::abort();
  // Coding back is cheap for deflate. An LZMA encoder sets up tens of megabytes of match finder
  // for every call, which would make it the whole cost of the target; its round trip is a test.
  if (algorithm != Compression::Algorithm::LZMA && out.size() <= 4096) {
    Compression::Bytes again = Compression::Compress(std::span<const uint8_t>(out), algorithm);
    if (Compression::Uncompress(std::span<const uint8_t>(again), algorithm) != out) std::abort();
  }
  return 0;
}
