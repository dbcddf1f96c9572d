#pragma once
// First-in first-out byte buffer: writes append at the end, reads consume from the front, and the
// consumed front is reclaimed when a write needs room. Storage grows in steps of 256 bytes sized
// to the request, so a stream that is read as fast as it is written stays near the largest amount
// of data it held unread at once.
#include <cstdint>
#include <string>

#include "orvex/data/ByteBuffer.h"

namespace Orvex {

class ByteStream final : public ByteBuffer {
 public:
  ByteStream() : ByteStream(0) {}
  explicit ByteStream(int32_t capacity);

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

  // Appends raw bytes (what a socket delivers); the same as WriteBytes without the array.
  void Write(const uint8_t* data, size_t size);
  // The first m_Length bytes of the storage from index 0, consumed ones included.
  Bytes ToArray() const;
  void Clear(bool cleanup);
  // Moves the position forward by count, stopping at the length (and never before 0).
  void Skip(int32_t count);
  // Distance from the position to the first unread byte equal to b, or -1.
  int32_t Find(uint8_t b) const;
  // The unread bytes, without consuming them.
  const uint8_t* data() const { return m_Buffer.data() + m_Position; }

  // Stores one byte into an array at an index (IndexOutOfRangeException outside it).
  static void WriteValue(uint8_t value, Bytes& bytes, int32_t offset);

 private:
  void ExpandCapacity(int64_t size);
  // All WriteBytes forms end here: argument checks on (capacity, offset, length), then the copy.
  void Write(const uint8_t* bytes, int64_t capacity, int64_t offset, int64_t length);
  template <class T>
  void WriteValue(T value);
};

template <class T>
inline void ByteStream::WriteValue(T value) {
  if (static_cast<int64_t>(m_Length) + static_cast<int64_t>(sizeof(T)) > m_Capacity) ExpandCapacity(sizeof(T));
  detail::Store(m_Buffer.data() + m_Length, value, m_Endian);
  m_Length += static_cast<int32_t>(sizeof(T));
}

}  // namespace Orvex
