#include "engine/assets/AudioInfo.h"

#include <cstring>

namespace engine {

namespace {

std::uint32_t U32(std::span<const std::uint8_t> b, size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t U16(std::span<const std::uint8_t> b, size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool Tag(std::span<const std::uint8_t> b, size_t at, const char* tag) {
  size_t n = std::strlen(tag);
  return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

AudioInfo ReadWave(std::span<const std::uint8_t> b) {
  AudioInfo info;
  std::uint32_t byteRate = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::uint32_t size = U32(b, at + 4);
    size_t body = at + 8;
    if (Tag(b, at, "fmt ") && size >= 16 && body + 16 <= b.size()) {
      info.channels = U16(b, body + 2);
      info.frequency = static_cast<int>(U32(b, body + 4));
      byteRate = U32(b, body + 8);
    } else if (Tag(b, at, "data")) {
      // A streamed writer may leave the size unset; the data then runs to the end of the file.
      std::uint64_t available = b.size() - body;
      std::uint64_t dataSize = size > available ? available : size;
      if (byteRate) info.length = static_cast<float>(static_cast<double>(dataSize) / byteRate);
      return info;
    }
    if (size > b.size() - body) break;
    at = body + size + (size & 1u);
  }
  return info;
}

AudioInfo ReadOggVorbis(std::span<const std::uint8_t> b) {
  AudioInfo info;
  // First page: 27-byte header, the segment table, then the identification packet.
  if (b.size() < 28) return info;
  size_t segments = b[26];
  size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b[packet] != 1 || !Tag(b, packet + 1, "vorbis")) return info;
  info.channels = b[packet + 11];
  info.frequency = static_cast<int>(U32(b, packet + 12));
  if (info.frequency <= 0) return info;
  // The last page's granule position is the stream's total sample count.
  for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
    if (Tag(b, at, "OggS") && at + 14 <= b.size()) {
      std::uint64_t granule = U32(b, at + 6) | static_cast<std::uint64_t>(U32(b, at + 10)) << 32;
      // All ones marks a page on which no packet ends; keep looking further back.
      if (granule != ~0ull) {
        info.length = static_cast<float>(static_cast<double>(granule) / info.frequency);
        break;
      }
    }
    if (at == 0) break;
  }
  return info;
}

}  // namespace

AudioInfo ReadAudioInfo(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 12 && Tag(bytes, 0, "RIFF") && Tag(bytes, 8, "WAVE")) return ReadWave(bytes);
  if (Tag(bytes, 0, "OggS")) return ReadOggVorbis(bytes);
  return {};
}

}  // namespace engine
