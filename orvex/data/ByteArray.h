#pragma once
// Random-access byte buffer: reads and writes both happen at `position`, and a write sets the
// length to where it ended. Storage doubles when it grows (at least 256 bytes).
#include <cstdint>
#include <string>

#include "orvex/data/ByteBuffer.h"

namespace Orvex {

class ByteArray final : public ByteBuffer {
 public:
  ByteArray() : ByteArray(0) {}
  explicit ByteArray(int32_t capacity);

  int32_t length() const { return m_Length; }
  // A negative value counts as 0; the storage grows when needed and the length becomes the value.
  void set_length(int32_t value);
  int32_t position() const { return m_Position; }
  // A negative value counts as 0; there is no upper bound (writes past the end grow the array).
  void set_position(int32_t value) { m_Position = value < 0 ? 0 : value; }

  void WriteBoolean(bool value) override { WriteByte(value ? 1 : 0); }
  void WriteByte(uint8_t value) override;
  void WriteBytes(const Bytes* bytes) override;
  void WriteBytes(const Bytes* bytes, int32_t offset) override;
  void WriteBytes(const Bytes* bytes, int32_t offset, int32_t length) override;
  void WriteDouble(double value) override;
  void WriteFloat(float value) override;
  void WriteInt(int32_t value) override { WriteValue(value); }
  void WriteLong(int64_t value) override { WriteValue(value); }
  void WriteMultiByte(std::string_view value, const engine::Encoding* encoding) override;
  void WriteShort(int16_t value) override { WriteValue(value); }
  void WriteUTF(std::string_view value) override;
  void WriteUTFBytes(std::string_view value) override;

  Bytes ToArray() const;
  // The storage itself (its size is the capacity), shared with this array.
  Bytes& GetBuffer() { return m_Buffer; }
  const Bytes& GetBuffer() const { return m_Buffer; }
  void Clear();
  // Moves the position by count (never before 0).
  void Skip(int32_t count);
  // Copies length bytes inside the storage from srcOffset to dstOffset, as if through a temporary.
  // A destination that reaches past the length extends the array to its end.
  void Move(int32_t srcOffset, int32_t dstOffset, int32_t length);

  // Reads the available bytes (or `length` of them) into target at offset; the target grows and
  // its length becomes offset + the count read.
  void ReadByteArray(ByteArray* target);
  void ReadByteArray(ByteArray* target, int32_t offset);
  void ReadByteArray(ByteArray* target, int32_t offset, int32_t length);
  // Writes source's bytes from offset, at most length of them, bounded by source's length.
  void WriteByteArray(const ByteArray* source);
  void WriteByteArray(const ByteArray* source, int32_t offset);
  void WriteByteArray(const ByteArray* source, int32_t offset, int32_t length);

 private:
  // Makes the storage hold `size` bytes (growing by doubling, at least 256) and sets the length.
  void CheckCapacity(int64_t size);
  // Reserves position + n, returns where to store, and advances the position.
  uint8_t* Claim(int64_t n);
  void Write(const uint8_t* bytes, int64_t capacity, int64_t offset, int64_t length);
  template <class T>
  void WriteValue(T value);
};

inline uint8_t* ByteArray::Claim(int64_t n) {
  const int64_t end = static_cast<int64_t>(m_Position) + n;
  if (end <= m_Capacity)
    m_Length = static_cast<int32_t>(end);
  else
    CheckCapacity(end);
  uint8_t* p = m_Buffer.data() + m_Position;
  m_Position += static_cast<int32_t>(n);
  return p;
}

template <class T>
inline void ByteArray::WriteValue(T value) {
  detail::Store(Claim(sizeof(T)), value, m_Endian);
}

}  // namespace Orvex
