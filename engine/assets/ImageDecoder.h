#pragma once
// The image files textures are made of, decoded to 8-bit RGBA with row 0 at the top: PNG with
// libpng, JPEG with libjpeg-turbo, BMP and TGA with stb_image. Each decoder reads only the bytes
// given and works under the same limits, so a damaged or hostile file from a bundle is refused
// with a reason before it can ask for more memory than its pixels need.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

class ImageDecoder {
 public:
  ImageDecoder() = delete;

  // Widest and tallest image any decoder accepts.
  static constexpr int kMaxSide = 8192;
  // Largest ancillary PNG chunk (text, profiles) kept, and how many of them.
  static constexpr std::size_t kMaxPngChunkBytes = 8u << 20;
  static constexpr std::uint32_t kMaxPngCachedChunks = 1000;
  // Scans a progressive JPEG may have; real encoders write about a dozen.
  static constexpr int kMaxJpegScans = 500;

  // Throws InvalidDataException naming `name` and the decoder's reason when the bytes are not a
  // whole image of a known kind or the image is larger than maxSide (at most kMaxSide) in either
  // direction.
  static DecodedImage Decode(std::span<const std::uint8_t> bytes, const std::string& name, int maxSide = kMaxSide);
};

}  // namespace engine
