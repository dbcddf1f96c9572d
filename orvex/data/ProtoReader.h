#pragma once
// Reads single values of the protocol-buffer wire format from a byte array: varints, zigzag
// varints, little-endian fixed 32/64-bit values and length-delimited blocks. It knows nothing of
// messages; callers read field headers with TryReadFieldHeader and decide what each field means.
// Every read is checked against the end of the data: running past it raises
// IndexOutOfRangeException, and a length larger than what remains fails before any allocation.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/data/WireType.h"

namespace Orvex {

class ProtoReader {
 public:
  static constexpr int32_t MSB_Int32 = INT32_MIN;
  static constexpr int64_t MSB_Int64 = INT64_MIN;

  // The data is shared with the caller, not copied, and must outlive the reader. A null array
  // raises NullReferenceException.
  explicit ProtoReader(const std::vector<uint8_t>* data);
  explicit ProtoReader(std::span<const uint8_t> data);

  int32_t position() const { return static_cast<int32_t>(m_Cur - m_Data) + m_Overrun; }

  // True and the header while data remains; otherwise false and 0.
  bool TryReadFieldHeader(uint32_t& header);
  int32_t ReadInt32();
  uint32_t ReadUInt32() {
    // One-byte values are the most common field headers and lengths.
    if (m_Cur < m_End && *m_Cur < 0x80) return *m_Cur++;
    return ReadUInt32Slow();
  }
  int32_t ReadSInt32();
  int64_t ReadInt64();
  uint64_t ReadUInt64();
  int64_t ReadSInt64();
  int32_t ReadFixed32() { return static_cast<int32_t>(ReadLittleEndian<uint32_t>()); }
  int64_t ReadFixed64() { return static_cast<int64_t>(ReadLittleEndian<uint64_t>()); }
  float ReadFloat();
  double ReadDouble();
  // Only 0 and 1 are booleans; anything else raises InvalidOperationException
  // ("Unexpected boolean value").
  bool ReadBoolean();
  std::vector<uint8_t> ReadBytes();
  std::string ReadString();
  // The same text into `out`, reusing its storage: no allocation once it is large enough.
  void ReadString(std::string& out);
  // The same text without a copy: a view of the data itself when the bytes are valid UTF-8 (the
  // common case), else of the decoded text held by the reader until its next string read.
  std::string_view ReadStringView();
  // Skips one value of the given type. Groups and unknown types raise an error with an empty
  // message (InvalidOperationException).
  void Skip(WireType type);

 private:
  uint8_t NextByte() {
    if (m_Cur >= m_End) [[unlikely]]
      PastEnd();
    return *m_Cur++;
  }
  // The position moves past the failing byte, as an indexed read would, and the read fails.
  [[noreturn, gnu::cold]] void PastEnd();
  // Length of a length-delimited block, checked against the bytes that remain.
  size_t ReadLength();
  void Require(size_t n) {
    if (static_cast<size_t>(m_End - m_Cur) < n) ThrowPastEnd();
  }
  [[noreturn, gnu::cold]] static void ThrowPastEnd();
  uint32_t ReadUInt32Slow();
  template <class T>
  T ReadLittleEndian() {
    const uint8_t* p = m_Cur;
    if (static_cast<size_t>(m_End - p) < sizeof(T)) [[unlikely]]
      ThrowPastEnd();
    T v;
    std::memcpy(&v, p, sizeof(T));
    m_Cur = p + sizeof(T);
    if constexpr (std::endian::native == std::endian::big)
      v = sizeof(T) == 4 ? __builtin_bswap32(v) : __builtin_bswap64(v);
    return v;
  }

  const uint8_t* m_Data = nullptr;
  const uint8_t* m_Cur = nullptr;
  const uint8_t* m_End = nullptr;
  // Bytes the position moved past the end by a failed read.
  int32_t m_Overrun = 0;
  // Text of an invalid UTF-8 block, decoded for ReadStringView.
  std::string m_Decoded;
};

}  // namespace Orvex
