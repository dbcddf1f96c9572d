#pragma once
// Writes single values of the protocol-buffer wire format into a growing byte array. There is no
// field-header call: callers write (field number x 8) + wire type with WriteUInt32.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvex {

class ProtoWriter {
 public:
  ProtoWriter() = default;

  ProtoWriter(const ProtoWriter& o) : m_Buffer(o.m_Buffer) { Adopt(o.position()); }
  ProtoWriter& operator=(const ProtoWriter& o) {
    if (this != &o) {
      m_Buffer = o.m_Buffer;
      Adopt(o.position());
    }
    return *this;
  }
  ProtoWriter(ProtoWriter&& o) noexcept { *this = std::move(o); }
  ProtoWriter& operator=(ProtoWriter&& o) noexcept {
    const int32_t position = o.position();
    m_Buffer = std::move(o.m_Buffer);
    Adopt(position);
    o.m_Buffer.clear();
    o.Adopt(0);
    return *this;
  }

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
  std::span<const uint8_t> view() const { return {m_Begin, static_cast<size_t>(m_Cur - m_Begin)}; }
  int32_t position() const { return static_cast<int32_t>(m_Cur - m_Begin); }
  // Starts over, keeping the storage.
  void Reset() { m_Cur = m_Begin; }
  int32_t capacity() const { return static_cast<int32_t>(m_End - m_Begin); }

 private:
  // Makes room for size more bytes: the capacity doubles, or becomes position + size when larger.
  // The check is two pointers kept in the writer; growth (and everything rare) is out of line.
  uint8_t* DemandSpace(size_t size) {
    if (static_cast<size_t>(m_End - m_Cur) < size) [[unlikely]]
      Grow(size);
    return m_Cur;
  }
  [[gnu::noinline]] void Grow(size_t size);
  // Inline, with the room checked once for the longest form; one load of the cursor, one store.
  void WriteVarint(uint64_t value, size_t maxBytes) {
    uint8_t* p = DemandSpace(maxBytes);
    m_Cur = p + PutVarint(p, value);
  }
  static size_t PutVarint(uint8_t* __restrict p, uint64_t value) {
    size_t n = 0;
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
    uint8_t* p = DemandSpace(sizeof(T));
    std::memcpy(p, &v, sizeof(T));
    m_Cur = p + sizeof(T);
  }
  // Length prefix and bytes; `bytes` may lie in this writer's own storage.
  void WriteBlock(const uint8_t* bytes, size_t size);
  // Points the cursors at the storage, with `position` bytes written.
  void Adopt(int32_t position) {
    m_Begin = m_Buffer.data();
    m_Cur = m_Begin + position;
    m_End = m_Begin + m_Buffer.size();
  }

  std::vector<uint8_t> m_Buffer;
  // Start of the storage, the write cursor (start + position) and the end (start + capacity).
  uint8_t* m_Begin = nullptr;
  uint8_t* m_Cur = nullptr;
  uint8_t* m_End = nullptr;
};

}  // namespace Orvex
