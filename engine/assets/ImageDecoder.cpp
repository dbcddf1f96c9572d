#include "engine/assets/ImageDecoder.h"

// clang-format off
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <stb_image.h>
// clang-format on

#include "engine/base/Exception.h"

namespace engine {

namespace {

// Why a decoder stopped; filled by its error handler before it jumps back.
struct Failure {
  char reason[JMSG_LENGTH_MAX > 200 ? JMSG_LENGTH_MAX : 200] = "unknown error";
  void Set(const char* text) { std::snprintf(reason, sizeof reason, "%s", text); }
};

std::string TooLarge(const std::string& name, long long w, long long h) {
  return name + ": image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large";
}

// ---- PNG -------------------------------------------------------------------------------------

struct PngInput {
  const std::uint8_t* data;
  std::size_t size;
  int maxSide;
  std::size_t at = 0;
  Failure failure;
  Failure warning;  // the last one; libpng warns about the user limits before it fails
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  // A chunk longer than the file is caught here, at the first read past the end.
  if (count > in->size - in->at) png_error(png, "the file ends inside a chunk");
  std::memcpy(out, in->data + in->at, count);
  in->at += count;
}

void PngFail(png_structp png, png_const_charp message) {
  static_cast<PngInput*>(png_get_error_ptr(png))->failure.Set(message);
  png_longjmp(png, 1);
}

void PngWarn(png_structp png, png_const_charp message) {
  static_cast<PngInput*>(png_get_error_ptr(png))->warning.Set(message);
  // A chunk longer than the chunk limit is only a "benign" error to libpng, which then goes on to
  // allocate it; here it ends the decoding.
  if (std::strstr(message, "chunk data is too large")) png_error(png, message);
}

struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

// libpng reports errors by longjmp: nothing with a destructor is created after the setjmp, and
// `out` and `rows` live in the caller.
bool DecodePng(PngInput& in, DecodedImage& out, std::vector<png_bytep>& rows) {
  PngReader r;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, PngFail, PngWarn);
  if (r.png) r.info = png_create_info_struct(r.png);
  if (!r.png || !r.info) {
    in.failure.Set("out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_set_read_fn(r.png, &in, PngRead);
  png_set_user_limits(r.png, static_cast<png_uint_32>(in.maxSide), static_cast<png_uint_32>(in.maxSide));
  png_set_chunk_cache_max(r.png, ImageDecoder::kMaxPngCachedChunks);
  png_set_chunk_malloc_max(r.png, ImageDecoder::kMaxPngChunkBytes);
  png_read_info(r.png, r.info);

  const png_uint_32 width = png_get_image_width(r.png, r.info);
  const png_uint_32 height = png_get_image_height(r.png, r.info);
  const int depth = png_get_bit_depth(r.png, r.info);
  const int color = png_get_color_type(r.png, r.info);
  if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
  if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
  if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r.png);
  if (depth == 16) png_set_strip_16(r.png);
  if (!(color & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(r.png);
  png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  if (png_get_rowbytes(r.png, r.info) != static_cast<std::size_t>(width) * 4) {
    in.failure.Set("unsupported pixel layout");
    return false;
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.rgba.data() + static_cast<std::size_t>(y) * width * 4;
  png_read_image(r.png, rows.data());
  // What follows the pixels (text, the end marker) is not needed.
  return true;
}

// ---- JPEG ------------------------------------------------------------------------------------

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  Failure failure;
};

void JpegFail(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  errors->failure.Set(text);
  std::longjmp(errors->jump, 1);
}

// Damaged data is reported as warnings and decoded as well as it can be, as other viewers do.
void JpegIgnoreMessage(j_common_ptr, int) {}

// A progressive file can repeat scans without end, each a full pass over the image.
void JpegCountScans(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number > ImageDecoder::kMaxJpegScans) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->failure.Set("too many scans");
    std::longjmp(errors->jump, 1);
  }
}

struct JpegReader {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  jpeg_progress_mgr progress{};
  bool created = false;
  ~JpegReader() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, int maxSide, JpegReader& r, DecodedImage& out,
                std::vector<std::uint8_t>& row) {
  r.info.err = jpeg_std_error(&r.errors.manager);
  r.errors.manager.error_exit = JpegFail;
  r.errors.manager.emit_message = JpegIgnoreMessage;
  if (setjmp(r.errors.jump)) return false;
  jpeg_create_decompress(&r.info);
  r.created = true;
  r.info.mem->max_memory_to_use = 1024L << 20;
  r.progress.progress_monitor = JpegCountScans;
  r.info.progress = &r.progress;
  jpeg_mem_src(&r.info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&r.info, TRUE);
  if (r.info.image_width > static_cast<unsigned>(maxSide) || r.info.image_height > static_cast<unsigned>(maxSide)) {
    std::snprintf(r.errors.failure.reason, sizeof r.errors.failure.reason, "too large:%ux%u", r.info.image_width,
                  r.info.image_height);
    return false;
  }
  const bool cmyk = r.info.jpeg_color_space == JCS_CMYK || r.info.jpeg_color_space == JCS_YCCK;
  r.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&r.info);
  const std::size_t width = r.info.output_width;
  out.width = static_cast<int>(r.info.output_width);
  out.height = static_cast<int>(r.info.output_height);
  out.rgba.resize(width * r.info.output_height * 4);
  row.resize(width * 4);
  const bool inverted = r.info.saw_Adobe_marker;
  while (r.info.output_scanline < r.info.output_height) {
    std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(r.info.output_scanline) * width * 4;
    JSAMPROW target = cmyk ? row.data() : dst;
    jpeg_read_scanlines(&r.info, &target, 1);
    if (!cmyk) continue;
    for (std::size_t x = 0; x < width; ++x) {
      // Adobe writes CMYK inverted (255 is no ink); everyone else writes ink amounts.
      auto ink = [&](int i) { return inverted ? row[x * 4 + i] : 255 - row[x * 4 + i]; };
      const int k = ink(3);
      for (int c = 0; c < 3; ++c) dst[x * 4 + c] = static_cast<std::uint8_t>((ink(c) * k + 127) / 255);
      dst[x * 4 + 3] = 255;
    }
  }
  return true;
}

// ---- BMP and TGA -----------------------------------------------------------------------------

bool IsPng(std::span<const std::uint8_t> b) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), kSignature, 8) == 0;
}
bool IsJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }
bool IsBmp(std::span<const std::uint8_t> b) { return b.size() >= 2 && b[0] == 'B' && b[1] == 'M'; }
// TGA has no signature: its header's colour-map kind and image kind are checked.
bool IsTga(std::span<const std::uint8_t> b) {
  if (b.size() < 18 || b[1] > 1) return false;
  const int kind = b[2];
  return kind == 1 || kind == 2 || kind == 3 || kind == 9 || kind == 10 || kind == 11;
}

std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }

// The fewest bytes a BMP or TGA of its header's size can hold. The decoder reads a short file's
// missing pixels as zeros, so a few bytes claiming 8192x8192 pixels would come out as a quarter
// gigabyte of made-up image; the file must hold its pixels (at their densest, for run-length data).
std::uint64_t LeastBytesFor(std::span<const std::uint8_t> b, std::uint64_t w, std::uint64_t h) {
  if (IsBmp(b)) {
    if (b.size() < 34) return 34;
    const std::uint32_t compression = Le32(b, 30), bits = Le16(b, 28);
    if (compression != 0 && compression != 3) return 0;  // run-length kinds: the decoder refuses them
    return std::uint64_t{Le32(b, 10)} + (w * bits + 31) / 32 * 4 * h;
  }
  const std::uint64_t pixelBytes = (b[16] + 7u) / 8u;
  const std::uint64_t colourMap = b[1] == 1 ? std::uint64_t{Le16(b, 5)} * ((b[7] + 7u) / 8u) : 0;
  const std::uint64_t header = 18 + b[0] + colourMap;
  if (b[2] >= 9) return header + (w * h + 127) / 128 * (1 + pixelBytes);  // a packet covers at most 128 pixels
  return header + w * h * pixelBytes;
}

DecodedImage DecodeWithStb(std::span<const std::uint8_t> bytes, const std::string& name, int maxSide) {
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
    throw InvalidDataException(name + ": image file is too large");
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels))
    throw InvalidDataException(name + ": not an image (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
                               ")");
  if (w > maxSide || h > maxSide) throw InvalidDataException(TooLarge(name, w, h));
  if (bytes.size() < LeastBytesFor(bytes, static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h)))
    throw InvalidDataException(name + ": damaged image (the file ends before its " + std::to_string(w) + "x" +
                               std::to_string(h) + " pixels)");
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (!pixels)
    throw InvalidDataException(name + ": damaged image (" +
                               (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
  DecodedImage out;
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return out;
}

}  // namespace

DecodedImage ImageDecoder::Decode(std::span<const std::uint8_t> bytes, const std::string& name, int maxSide) {
  maxSide = std::clamp(maxSide, 1, kMaxSide);
  DecodedImage out;
  if (IsPng(bytes)) {
    PngInput in{bytes.data(), bytes.size(), maxSide, 0, {}, {}};
    std::vector<png_bytep> rows;
    if (!DecodePng(in, out, rows)) {
      const std::string reason = in.failure.reason, warning = in.warning.reason;
      if (warning.find("exceeds user limit") != std::string::npos)
        throw InvalidDataException(name + ": PNG image is too large (" + warning + "; at most " +
                                   std::to_string(maxSide) + "x" + std::to_string(maxSide) + " pixels)");
      throw InvalidDataException(name + ": damaged PNG image (" + reason + ")");
    }
    return out;
  }
  if (IsJpeg(bytes)) {
    JpegReader reader;
    std::vector<std::uint8_t> row;
    if (!DecodeJpeg(bytes.data(), bytes.size(), maxSide, reader, out, row)) {
      unsigned w = 0, h = 0;
      if (std::sscanf(reader.errors.failure.reason, "too large:%ux%u", &w, &h) == 2)
        throw InvalidDataException(TooLarge(name, w, h));
      throw InvalidDataException(name + ": damaged JPEG image (" + reader.errors.failure.reason + ")");
    }
    return out;
  }
  if (IsBmp(bytes) || IsTga(bytes)) return DecodeWithStb(bytes, name, maxSide);
  throw InvalidDataException(name + ": not an image (PNG, JPEG, BMP or TGA)");
}

}  // namespace engine
