/*
 * Holds the less frequent paths of the writer: growth, blocks the inline code declined, and text
 * that needs a UTF-8 check. Data goes in at m_Cur, inside storage owned by m_Buffer, and Adopt
 * must reset the raw pointers whenever that vector is resized. WriteStringAnyCase settles the
 * encoding first and then hands the bytes to WriteBlock.
 */
#include "orvex/data/ProtoWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "engine/base/Exception.h"
#include "engine/base/Utf.h"
#include "orvex/data/AsciiScan.h"

namespace Orvex {

void ProtoWriter::Grow(size_t size) {
  // Kept as an offset, since resize may move the storage and leave m_Cur dangling.
  const int64_t position = m_Cur - m_Begin;
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
      position + static_cast<int64_t>(size) > std::numeric_limits<int32_t>::max())
    throw engine::OutOfMemoryException("Array dimensions exceeded supported range.");
  const int64_t need = position + static_cast<int64_t>(size);
  // With capacity 100, position 98 and size 5 this is max(200, 103) = 200; an empty writer gets
  // just what it needs.
  const int64_t capacity = std::min<int64_t>(std::max<int64_t>(2 * static_cast<int64_t>(m_End - m_Begin), need),
                                             std::numeric_limits<int32_t>::max());
  m_Buffer.resize(static_cast<size_t>(capacity));
  Adopt(static_cast<int32_t>(position));
}

void ProtoWriter::WriteInt32(int32_t value) {
  if (value >= 0)
    WriteVarint(static_cast<uint32_t>(value), 5);
  else
    WriteVarint(static_cast<uint64_t>(static_cast<int64_t>(value)), 10);
}

void ProtoWriter::WriteSInt32(int32_t value) {
  // Zigzag keeps small negatives short: -1 becomes 0xFFFFFFFE ^ 0xFFFFFFFF = 1, and 1 becomes 2.
  WriteVarint((static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31), 5);
}

void ProtoWriter::WriteFloat(float value) { WriteFixed32(std::bit_cast<int32_t>(value)); }
void ProtoWriter::WriteDouble(double value) { WriteFixed64(std::bit_cast<int64_t>(value)); }

void ProtoWriter::WriteBlock(const uint8_t* bytes, size_t size) {
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw engine::OutOfMemoryException("Array dimensions exceeded supported range.");
  // Five bytes is the longest length prefix of a 32-bit size.
  if (static_cast<size_t>(m_End - m_Cur) < size + 5) [[unlikely]] {
    // Bytes of this writer's own storage (its view) would move when the storage grows.
    const auto from = reinterpret_cast<uintptr_t>(bytes), base = reinterpret_cast<uintptr_t>(m_Begin);
    // The copy lies outside the storage, so the repeated call goes straight to Grow.
    if (size != 0 && from >= base && from < base + static_cast<uintptr_t>(m_End - m_Begin)) {
      std::vector<uint8_t> copy(bytes, bytes + size);
      return WriteBlock(copy.data(), size);
    }
    Grow(size + 5);
  }
  uint8_t* p = m_Cur;
  p = PutVarint(p, static_cast<uint32_t>(size));
  if (size != 0) std::memcpy(p, bytes, size);
  m_Cur = p + size;
}

void ProtoWriter::WriteBytes(const std::vector<uint8_t>* value) {
  if (!value) throw engine::NullReferenceException("Object reference not set to an instance of an object.");
  WriteBytes(std::span<const uint8_t>(*value));
}

void ProtoWriter::WriteStringAnyCase(std::string_view value) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(value.data());
  if (detail::IsAscii(bytes, value.size()) || engine::IsValidUtf8(value)) return WriteBlock(bytes, value.size());
  std::string encoded = engine::EncodeUtf8(value);
  WriteBlock(reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size());
}

std::vector<uint8_t> ProtoWriter::GetBytes() const { return std::vector<uint8_t>(m_Begin, m_Cur); }

}  // namespace Orvex
