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

void ProtoWriter::Grow(int64_t size) {
  const int64_t need = static_cast<int64_t>(m_Position) + size;
  if (need > std::numeric_limits<int32_t>::max())
    throw engine::OutOfMemoryException("Array dimensions exceeded supported range.");
  const int64_t capacity = std::min<int64_t>(std::max<int64_t>(2 * static_cast<int64_t>(m_Capacity), need),
                                             std::numeric_limits<int32_t>::max());
  m_Buffer.resize(static_cast<size_t>(capacity));
  m_Capacity = static_cast<int32_t>(capacity);
}

void ProtoWriter::WriteInt32(int32_t value) {
  if (value >= 0)
    WriteVarint(static_cast<uint32_t>(value), 5);
  else
    WriteVarint(static_cast<uint64_t>(static_cast<int64_t>(value)), 10);
}

void ProtoWriter::WriteSInt32(int32_t value) {
  WriteVarint((static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31), 5);
}

void ProtoWriter::WriteFloat(float value) { WriteFixed32(std::bit_cast<int32_t>(value)); }
void ProtoWriter::WriteDouble(double value) { WriteFixed64(std::bit_cast<int64_t>(value)); }

void ProtoWriter::WriteBytes(std::span<const uint8_t> value) {
  if (value.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw engine::OutOfMemoryException("Array dimensions exceeded supported range.");
  // Bytes of this writer's own storage (its view) would move when the storage grows.
  const auto from = reinterpret_cast<uintptr_t>(value.data()), base = reinterpret_cast<uintptr_t>(m_Buffer.data());
  if (!value.empty() && from >= base && from < base + m_Buffer.size()) {
    std::vector<uint8_t> copy(value.begin(), value.end());
    return WriteBytes(std::span<const uint8_t>(copy));
  }
  uint8_t* p = DemandSpace(static_cast<int64_t>(value.size()) + 5);
  const int32_t prefix = PutVarint(p, static_cast<uint32_t>(value.size()));
  if (!value.empty()) PutBytes(p + prefix, value.data(), value.size());
  m_Position += prefix + static_cast<int32_t>(value.size());
}

void ProtoWriter::WriteBytes(const std::vector<uint8_t>* value) {
  if (!value) throw engine::NullReferenceException("Object reference not set to an instance of an object.");
  WriteBytes(std::span<const uint8_t>(*value));
}

void ProtoWriter::WriteString(std::string_view value) {
  if (detail::IsAscii(value.data(), value.size()) || engine::IsValidUtf8(value)) {
    WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(value.data()), value.size()));
    return;
  }
  std::string bytes = engine::EncodeUtf8(value);
  WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> ProtoWriter::GetBytes() const {
  return std::vector<uint8_t>(m_Buffer.begin(), m_Buffer.begin() + m_Position);
}

}  // namespace Orvex
