#pragma once
// Writes single values of the protocol-buffer wire format into a growing byte array. There is no
// field-header call: callers write (field number x 8) + wire type with WriteUInt32.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace Orvex {

class ProtoWriter {
 public:
  ProtoWriter() = default;

  void WriteUInt32(uint32_t value) { WriteVarint(value, 5); }
  // A negative value is written as its 64-bit two's complement (10 bytes).
  void WriteInt32(int32_t value);
  void WriteSInt32(int32_t value);
  void WriteUInt64(uint64_t value) { WriteVarint(value, 10); }
  void WriteInt64(int64_t value) { WriteVarint(static_cast<uint64_t>(value), 10); }
  void WriteSInt64(int64_t value) {
    WriteVarint((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63), 10);
  }
  void WriteFixed32(int32_t value) { WriteLittleEndian(static_cast<uint32_t>(value)); }
  void WriteFixed64(int64_t value) { WriteLittleEndian(static_cast<uint64_t>(value)); }
  void WriteFloat(float value);
  void WriteDouble(double value);
  void WriteBoolean(bool value) { WriteUInt32(value ? 1 : 0); }
  // Varint byte count, then the UTF-8 bytes (a lone surrogate as U+FFFD).
  void WriteString(std::string_view value);
  // Varint size, then the bytes. A null array raises NullReferenceException.
  void WriteBytes(const std::vector<uint8_t>* value);
  void WriteBytes(std::span<const uint8_t> value);

  // A new array with the bytes written so far.
  std::vector<uint8_t> GetBytes() const;
  // The bytes written so far, without copying.
  std::span<const uint8_t> view() const { return {m_Buffer.data(), static_cast<size_t>(m_Position)}; }
  int32_t position() const { return m_Position; }
  // Starts over, keeping the storage.
  void Reset() { m_Position = 0; }

 private:
  // Makes room for size more bytes: the capacity doubles, or becomes position + size when larger.
  uint8_t* DemandSpace(int64_t size) {
    if (static_cast<int64_t>(m_Position) + size > m_Capacity) Grow(size);
    return m_Buffer.data() + m_Position;
  }
  void Grow(int64_t size);
  // Inline, with the room checked once for the longest form.
  void WriteVarint(uint64_t value, int maxBytes) { m_Position += PutVarint(DemandSpace(maxBytes), value); }
  // The bytes go through a pointer that aliases nothing else, so the writer's own fields stay in
  // registers across them.
  static int32_t PutVarint(uint8_t* __restrict p, uint64_t value) {
    int32_t n = 0;
    while (value >= 0x80) {
      p[n++] = static_cast<uint8_t>(value | 0x80);
      value >>= 7;
    }
    p[n++] = static_cast<uint8_t>(value);
    return n;
  }
  template <class T>
  void WriteLittleEndian(T v) {
    if constexpr (std::endian::native == std::endian::big)
      v = sizeof(T) == 4 ? __builtin_bswap32(v) : __builtin_bswap64(v);
    PutBytes(DemandSpace(sizeof(T)), &v, sizeof(T));
    m_Position += static_cast<int32_t>(sizeof(T));
  }
  static void PutBytes(uint8_t* __restrict p, const void* __restrict bytes, size_t size) {
    std::memcpy(p, bytes, size);
  }

  std::vector<uint8_t> m_Buffer;
  int32_t m_Capacity = 0;
  int32_t m_Position = 0;
};

}  // namespace Orvex
