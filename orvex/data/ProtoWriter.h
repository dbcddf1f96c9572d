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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  void WriteString(std::string_view value) {
    if (!PutShortBlock<true>(reinterpret_cast<const uint8_t*>(value.data()), value.size())) [[unlikely]]
      WriteStringAnyCase(value);
  }
  // Varint size, then the bytes. A null array raises NullReferenceException.
  void WriteBytes(const std::vector<uint8_t>* value);
  void WriteBytes(std::span<const uint8_t> value) {
    if (!PutShortBlock<false>(value.data(), value.size())) [[unlikely]]
      WriteBlock(value.data(), value.size());
  }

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
  // Inline, with one check against a limit kept for the longest varint (10 bytes), so no length
  // is worked out per value; one load of the cursor, one store, and the cursor can stay in a
  // register across a loop of writes. Within 10 bytes of the end the room asked for is the
  // form's own longest (5 or 10 bytes), as growth has always gone.
  void WriteVarint(uint64_t value, size_t maxBytes) {
    uint8_t* p = m_Cur;
    if (p >= m_VarintLimit) [[unlikely]]
      p = DemandSpace(maxBytes);
    m_Cur = PutVarint(p, value);
  }
  // The one-byte case first (tags, small counts and lengths), then the two-byte one, then the
  // pointer stepping through the rest; returns the end. Each byte is stored with its group
  // before the test for more. (Building long varints whole in a register, without a branch on
  // their length, measured slower: the branches here are well predicted.)
  static uint8_t* PutVarint(uint8_t* __restrict p, uint64_t value) {
    p[0] = static_cast<uint8_t>(value);
    if (value < 0x80) return p + 1;
    p[0] = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
    p[1] = static_cast<uint8_t>(value);
    if (value < 0x80) return p + 2;
    p += 1;
    do {
      *p++ = static_cast<uint8_t>(value | 0x80);
      value >>= 7;
      *p = static_cast<uint8_t>(value);
    } while (value >= 0x80);
    return p + 1;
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
  [[gnu::noinline]] void WriteStringAnyCase(std::string_view value);

  // A block shorter than 128 bytes where the room is there: its one-byte length and its bytes,
  // moved in a few overlapping loads and stores instead of a call, with the ASCII check (when
  // asked) made on the same loads. False, with nothing written, for anything else: a longer
  // block, a full buffer, text that is not ASCII (its bytes went to the room past the cursor,
  // which stays where it was). The bytes are the writer's own at most up to the cursor, so the
  // source never overlaps where they go.
  template <bool kAsciiOnly>
  bool PutShortBlock(const uint8_t* s, size_t n) {
    uint8_t* p = m_Cur;
    if (n >= 128 || static_cast<size_t>(m_End - p) <= n) return false;
    uint8_t* d = p + 1;
#if defined(__SSE2__)
    if (n >= 16) {
      __m128i bits = _mm_setzero_si128();
      for (size_t i = 0; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        bits = _mm_or_si128(bits, block);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), block);
      }
      const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), tail);
      if (kAsciiOnly && _mm_movemask_epi8(_mm_or_si128(bits, tail)) != 0) return false;
      *p = static_cast<uint8_t>(n);
      m_Cur = d + n;
      return true;
    }
#else
    if (n > 16) return false;
#endif
    uint64_t bits;
    if (n >= 8) {
      uint64_t a, b;
      std::memcpy(&a, s, 8);
      std::memcpy(&b, s + n - 8, 8);
      bits = a | b;
      if (kAsciiOnly && (bits & 0x8080808080808080ull) != 0) return false;
      std::memcpy(d, &a, 8);
      std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
      uint32_t a, b;
      std::memcpy(&a, s, 4);
      std::memcpy(&b, s + n - 4, 4);
      bits = a | b;
      if (kAsciiOnly && (bits & 0x80808080u) != 0) return false;
      std::memcpy(d, &a, 4);
      std::memcpy(d + n - 4, &b, 4);
    } else if (n > 0) {
      // The first, middle and last bytes cover every length from 1 to 3.
      const uint8_t a = s[0], b = s[n / 2], c = s[n - 1];
      if (kAsciiOnly && ((a | b | c) & 0x80) != 0) return false;
      d[0] = a;
      d[n / 2] = b;
      d[n - 1] = c;
    }
    *p = static_cast<uint8_t>(n);
    m_Cur = d + n;
    return true;
  }
  // Points the cursors at the storage, with `position` bytes written.
  void Adopt(int32_t position) {
    m_Begin = m_Buffer.data();
    m_Cur = m_Begin + position;
    m_End = m_Begin + m_Buffer.size();
    m_VarintLimit = m_Buffer.size() >= kLongestVarint ? m_End - (kLongestVarint - 1) : m_Begin;
  }
  static constexpr size_t kLongestVarint = 10;

  std::vector<uint8_t> m_Buffer;
  // Start of the storage, the write cursor (start + position) and the end (start + capacity).
  uint8_t* m_Begin = nullptr;
  uint8_t* m_Cur = nullptr;
  uint8_t* m_End = nullptr;
  // A cursor below this has room for the longest varint.
  uint8_t* m_VarintLimit = nullptr;
};

}  // namespace Orvex
