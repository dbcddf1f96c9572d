/*
 * Compresses and restores whole in-memory buffers through zlib and liblzma. The pointer overloads
 * validate their arguments and pass a span to the span overloads, which pick a codec by algorithm.
 * Restoring grows the output in a loop and reports failures as InvalidDataException. The buffer is
 * kept at most one byte above the limit, so filling that extra byte proves the result too large.
 * zlib and liblzma streams are plain C structs without destructors, so each must be ended by hand
 * before an error is thrown.
 */
#include "orvex/data/Compression.h"

#include <algorithm>
#include <cstring>
#include <lzma.h>
#include <string>
#include <zlib.h>

#include "engine/base/Exception.h"
#include "orvex/data/Errors.h"

namespace Orvex {

namespace {

using Bytes = Compression::Bytes;

constexpr uint32_t kLzmaDictionary = 1u << 22;
constexpr int kLzmaHeader = 13;
// An LZMA header from outside names its own dictionary size; with an unknown length we do not let
// it ask for more than this.
constexpr uint32_t kLzmaMaxUnknownDictionary = 1u << 26;

[[noreturn]] void ThrowData(const std::string& message) { throw engine::InvalidDataException(message); }

// The null check comes first because the last check reads the buffer's size. The sum is taken in
// 64 bits: index 2147483647 with length 1 would overflow int32_t and could slip past the
// comparison. An empty range at the very end (index equal to the size, length 0) is valid.
std::span<const uint8_t> CheckedRange(const Bytes* buffer, int32_t index, int32_t length) {
  if (!buffer) detail::ThrowNullBuffer("buffer");
  if (index < 0) detail::ThrowNegative("index");
  if (length < 0) detail::ThrowNegative("length");
  if (static_cast<int64_t>(index) + length > static_cast<int64_t>(buffer->size())) detail::ThrowInvalidOffLen();
  return std::span<const uint8_t>(buffer->data() + index, static_cast<size_t>(length));
}

bool IsKnown(Compression::Algorithm a) {
  return a == Compression::Algorithm::GZIP || a == Compression::Algorithm::ZLIB || a == Compression::Algorithm::LZMA;
}

// Deflate with a zlib (windowBits 15) or gzip (31) wrapper at the default level.
Bytes Deflate(std::span<const uint8_t> data, int windowBits) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw engine::OutOfMemoryException("zlib: deflateInit2 failed");
  // deflateBound gives the worst-case size for a single pass, so one Z_FINISH call is enough and
  // there is no growth loop. Any result but Z_STREAM_END is therefore an error.
  Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())) + (windowBits > 15 ? 18 : 0));
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  size_t produced = zs.total_out;
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) ThrowData("zlib: deflate did not finish");
  out.resize(produced);
  return out;
}

// Inflates one zlib stream, or every member of a gzip file, into a buffer that grows as it fills.
Bytes Inflate(std::span<const uint8_t> data, int windowBits, size_t maxOutput) {
  // Empty input is not a stream either: the decoder reports it cut short.
  Bytes out;
  z_stream zs{};
  if (inflateInit2(&zs, windowBits) != Z_OK) throw engine::OutOfMemoryException("zlib: inflateInit2 failed");
  // A gzip member ends with its length modulo 2^32: a good first size when it is plausible
  // (deflate expands at most about 1032 times).
  size_t guess = std::max<size_t>(4096, data.size() * 4);
  // 18 bytes is the smallest gzip frame: a 10-byte header and an 8-byte trailer whose last four
  // bytes hold the length, low byte first. For 1000 input bytes, a trailer of 10 27 00 00 gives
  // 10000, below the plausible 1033024, so the guess is 10064. With several members it covers just
  // the last one, which is harmless because the buffer can still grow.
  if (windowBits > 15 && data.size() >= 18) {
    const uint8_t* t = data.data() + data.size() - 4;
    const size_t isize = t[0] | (t[1] << 8) | (t[2] << 16) | (static_cast<size_t>(t[3]) << 24);
    if (isize <= data.size() * 1032 + 1024) guess = isize + 64;
  }
  out.resize(std::min<size_t>(guess, maxOutput + 1));
  size_t produced = 0;
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  for (;;) {
    if (produced == out.size()) {
      // A full buffer already above the limit holds maxOutput + 1 bytes. With a limit of 100,
      // output of exactly 100 bytes leaves one byte free and never gets here.
      if (out.size() > maxOutput) {
        inflateEnd(&zs);
        ThrowData("The decompressed data is larger than the limit.");
      }
      out.resize(std::min<size_t>(out.size() * 2, maxOutput + 1));
    }
    zs.next_out = out.data() + produced;
    // avail_out is a 32-bit count, so one call is offered at most 1 GiB. If that slice fills
    // before the buffer does, the loop comes round again without growing.
    zs.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - produced, 1u << 30));
    const uInt before = zs.avail_out;
    // Z_FINISH lets zlib decode straight into our buffer without keeping its own window copy;
    // when the buffer is full it reports Z_BUF_ERROR and we grow it.
    int rc = inflate(&zs, Z_FINISH);
    produced += before - zs.avail_out;
    if (rc == Z_STREAM_END) {
      // gzip files may hold several members one after another.
      if (windowBits > 15 && zs.avail_in >= 2 && zs.next_in[0] == 0x1F && zs.next_in[1] == 0x8B) {
        inflateReset(&zs);
        continue;
      }
      break;
    }
    if (rc == Z_OK) continue;
    // Z_BUF_ERROR with room left means the input ran out instead, and falls through to the error
    // below.
    if (rc == Z_BUF_ERROR && zs.avail_out == 0) continue;
    std::string message =
        zs.msg ? zs.msg : (rc == Z_BUF_ERROR ? "unexpected end of compressed data" : "invalid compressed data");
    inflateEnd(&zs);
    ThrowData(message);
  }
  inflateEnd(&zs);
  // The stream can end in the same call that fills the extra byte, which skips the check at the
  // top of the loop.
  if (produced > maxOutput) ThrowData("The decompressed data is larger than the limit.");
  out.resize(produced);
  return out;
}

std::string LzmaMessage(lzma_ret rc) {
  switch (rc) {
    case LZMA_MEM_ERROR:
      return "LZMA: cannot allocate memory";
    case LZMA_OPTIONS_ERROR:
      return "LZMA: unsupported options";
    case LZMA_DATA_ERROR:
      return "LZMA: data error";
    case LZMA_BUF_ERROR:
      return "LZMA: unexpected end of compressed data";
    default:
      return "LZMA: error " + std::to_string(static_cast<int>(rc));
  }
}

// Runs an initialised coder over the input into a growing buffer.
void RunLzma(lzma_stream& strm, std::span<const uint8_t> input, Bytes& out, size_t produced, size_t maxOutput) {
  strm.next_in = input.data();
  strm.avail_in = input.size();
  for (;;) {
    if (produced == out.size()) {
      if (out.size() > maxOutput) {
        lzma_end(&strm);
        ThrowData("The decompressed data is larger than the limit.");
      }
      // The 4096 floor lets an empty buffer grow, since doubling zero would stay at zero.
      out.resize(std::min<size_t>(std::max<size_t>(out.size() * 2, 4096), maxOutput + 1));
    }
    strm.next_out = out.data() + produced;
    strm.avail_out = out.size() - produced;
    const size_t before = strm.avail_out;
    lzma_ret rc = lzma_code(&strm, LZMA_FINISH);
    produced += before - strm.avail_out;
    if (rc == LZMA_STREAM_END) break;
    if (rc == LZMA_OK) continue;
    // liblzma reports LZMA_BUF_ERROR once repeated calls make no progress. With output room left,
    // that means truncated input.
    if (rc == LZMA_BUF_ERROR && strm.avail_out == 0) continue;
    lzma_end(&strm);
    ThrowData(LzmaMessage(rc));
  }
  lzma_end(&strm);
  if (produced > maxOutput) ThrowData("The decompressed data is larger than the limit.");
  out.resize(produced);
}

Bytes LzmaCompress(std::span<const uint8_t> data) {
  lzma_options_lzma opt{};
  lzma_lzma_preset(&opt, LZMA_PRESET_DEFAULT);
  opt.dict_size = kLzmaDictionary;
  opt.lc = 3;
  opt.lp = 0;
  opt.pb = 2;
  opt.mf = LZMA_MF_BT4;
  opt.mode = LZMA_MODE_NORMAL;
  opt.ext_flags = 0;  // no end marker: the length is in our header
  lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream strm = LZMA_STREAM_INIT;
  lzma_ret rc = lzma_raw_encoder(&strm, filters);
  if (rc != LZMA_OK) ThrowData(LzmaMessage(rc));

  // A starting size with slack for data that does not compress: 300 bytes give 13 + 300 + 100 +
  // 128 = 541. RunLzma enlarges it if needed and trims it at the end.
  Bytes out(kLzmaHeader + data.size() + data.size() / 3 + 128);
  // Here (2 * 5 + 0) * 9 + 3 = 93, or 0x5D. LzmaUncompress reverses this packing.
  out[0] = static_cast<uint8_t>((opt.pb * 5 + opt.lp) * 9 + opt.lc);
  for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<uint8_t>(opt.dict_size >> (8 * i));
  const uint64_t length = data.size();
  for (int i = 0; i < 8; ++i) out[5 + i] = static_cast<uint8_t>(length >> (8 * i));
  // The limit is SIZE_MAX - 1 because RunLzma adds one to it, and SIZE_MAX would wrap to zero.
  RunLzma(strm, data, out, kLzmaHeader, SIZE_MAX - 1);
  return out;
}

Bytes LzmaUncompress(std::span<const uint8_t> data, size_t maxOutput) {
  if (data.size() < kLzmaHeader) ThrowData("LZMA: the input is shorter than its 13-byte header");
  uint32_t props = data[0];
  // Valid values are 0 to 224. For 93, 93 % 9 gives lc 3, then 93 / 9 = 10 gives lp 10 % 5 = 0 and
  // pb 10 / 5 = 2.
  if (props >= 9 * 5 * 5) ThrowData("LZMA: invalid properties");
  lzma_options_lzma opt{};
  lzma_lzma_preset(&opt, LZMA_PRESET_DEFAULT);
  opt.lc = props % 9;
  props /= 9;
  opt.lp = props % 5;
  opt.pb = props / 5;
  if (opt.lc + opt.lp > LZMA_LCLP_MAX) ThrowData("LZMA: unsupported properties");
  uint32_t dict = 0;
  for (int i = 0; i < 4; ++i) dict |= static_cast<uint32_t>(data[1 + i]) << (8 * i);
  uint64_t rawLength = 0;
  for (int i = 0; i < 8; ++i) rawLength |= static_cast<uint64_t>(data[5 + i]) << (8 * i);
  const auto length = static_cast<int64_t>(rawLength);
  if (length < -1) ThrowData("LZMA: invalid uncompressed length in the header");
  if (length > static_cast<int64_t>(maxOutput)) ThrowData("The decompressed data is larger than the limit.");
  // A dictionary larger than the output is never used; the decoder would still allocate it.
  // Without a length, the output bound caps the dictionary the same way.
  uint64_t cap = length >= 0 ? std::max<uint64_t>(static_cast<uint64_t>(length), 4096)
                             : std::clamp<uint64_t>(maxOutput, 4096, kLzmaMaxUnknownDictionary);
  opt.dict_size = static_cast<uint32_t>(std::clamp<uint64_t>(dict, LZMA_DICT_SIZE_MIN, cap));
  opt.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
  // UINT64_MAX tells liblzma that the size is unknown, so decoding runs to the end marker.
  lzma_set_ext_size(opt, length < 0 ? UINT64_MAX : static_cast<uint64_t>(length));
  lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream strm = LZMA_STREAM_INIT;
  lzma_ret rc = lzma_raw_decoder(&strm, filters);
  if (rc != LZMA_OK) ThrowData(LzmaMessage(rc));
  Bytes out;
  // A declared length of zero returns at once without decoding the payload. RunLzma is not
  // reached, so the coder is ended here.
  if (length == 0) {
    lzma_end(&strm);
    return out;
  }
  // The declared length is only a claim, so at most 16 MiB is reserved up front; larger results
  // grow as data really arrives.
  out.resize(std::min<size_t>(
      length > 0 ? static_cast<size_t>(std::min<int64_t>(length, 1 << 24)) : data.size() * 4 + 4096, maxOutput + 1));
  RunLzma(strm, data.subspan(kLzmaHeader), out, 0, maxOutput);
  // An end marker is accepted even with a known length, so a stream may stop early; that is
  // reported as truncated data.
  if (length >= 0 && out.size() != static_cast<uint64_t>(length)) ThrowData(LzmaMessage(LZMA_BUF_ERROR));
  return out;
}

}  // namespace

Bytes Compression::Compress(std::span<const uint8_t> data, Algorithm algorithm) {
  switch (algorithm) {
    case Algorithm::GZIP:
      return Deflate(data, 15 + 16);
    case Algorithm::ZLIB:
      return Deflate(data, 15);
    case Algorithm::LZMA:
      return LzmaCompress(data);
  }
  return Bytes(data.begin(), data.end());
}

Bytes Compression::Uncompress(std::span<const uint8_t> data, Algorithm algorithm, size_t maxOutput) {
  // Besides enforcing the ceiling, this keeps maxOutput + 1 from wrapping in the decoders and lets
  // the limit fit the signed comparison in LzmaUncompress.
  maxOutput = std::min(maxOutput, kMaxOutput);
  switch (algorithm) {
    case Algorithm::GZIP:
      return Inflate(data, 15 + 16, maxOutput);
    case Algorithm::ZLIB:
      return Inflate(data, 15, maxOutput);
    case Algorithm::LZMA:
      return LzmaUncompress(data, maxOutput);
  }
  return Bytes(data.begin(), data.end());
}

Bytes Compression::Compress(const Bytes* buffer, Algorithm algorithm) {
  if (!buffer) detail::ThrowNullBuffer("buffer");
  return Compress(std::span<const uint8_t>(*buffer), algorithm);
}

Bytes Compression::Compress(const Bytes* buffer, int32_t index, int32_t length, Algorithm algorithm) {
  auto range = CheckedRange(buffer, index, length);
  // An unknown algorithm hands back the input as it came, whatever the range.
  if (!IsKnown(algorithm)) return *buffer;
  return Compress(range, algorithm);
}

Bytes Compression::Uncompress(const Bytes* buffer, Algorithm algorithm) {
  if (!buffer) detail::ThrowNullBuffer("buffer");
  return Uncompress(std::span<const uint8_t>(*buffer), algorithm);
}

Bytes Compression::Uncompress(const Bytes* buffer, int32_t index, int32_t length, Algorithm algorithm) {
  auto range = CheckedRange(buffer, index, length);
  // The span overload would copy just the range: for a 10-byte buffer with index 2 and length 3 it
  // would return 3 bytes, while this returns all 10. The range has still been validated first.
  if (!IsKnown(algorithm)) return *buffer;
  return Uncompress(range, algorithm);
}

}  // namespace Orvex
