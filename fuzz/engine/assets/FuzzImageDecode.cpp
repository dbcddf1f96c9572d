// An image file from a bundle: it decodes to exactly its pixels within the size limit, or is
// refused with InvalidDataException. The limit is lowered for the run, so that inputs spend their
// time in the decoders rather than in clearing large images; the limit checks are the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/assets/ImageDecoder.h"
#include "engine/base/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::ImageDecoder;
  try {
    constexpr int kMaxSide = 512;
    const engine::DecodedImage image =
        ImageDecoder::Decode(std::span<const std::uint8_t>(data, size), "fuzz", kMaxSide);
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide) std::abort();
    if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) std::abort();
  } catch (const engine::InvalidDataException&) {}
  return 0;
}
