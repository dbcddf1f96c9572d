#pragma once
// First-in first-out byte buffer: writes append at the end, reads consume from the front, and the
// consumed front is reclaimed when a write needs room. Storage grows in steps of 256 bytes sized
// to the request, so a stream that is read as fast as it is written stays near the largest amount
// of data it held unread at once.
#include <cstdint>
#include <string>

#include "orvex/data/ByteOrder.h"
#include "orvex/data/Errors.h"
#include "orvex/data/IDataInput.h"
#include "orvex/data/IDataOutput.h"

namespace Orvex {

class ByteStream final : public IDataInput, public IDataOutput {
 public:
  ByteStream() : ByteStream(0) {}
  explicit ByteStream(int32_t capacity);

  int32_t bytesAvailable() const override { return m_Length - m_Position; }
  Endian endian() const override { return m_Endian; }
  void set_endian(Endian value) override { m_Endian = value; }

  bool ReadBoolean() override { return Take(1)[0] != 0; }
  int8_t ReadByte() override { return static_cast<int8_t>(Take(1)[0]); }
  void ReadBytes(Bytes* bytes) override;
  void ReadBytes(Bytes* bytes, int32_t offset) override;
  void ReadBytes(Bytes* bytes, int32_t offset, int32_t length) override;
  double ReadDouble() override;
  float ReadFloat() override;
  int32_t ReadInt() override { return ReadValue<int32_t>(); }
  int64_t ReadLong() override { return ReadValue<int64_t>(); }
  std::string ReadMultiByte(int32_t length, const engine::Encoding* encoding) override;
  int16_t ReadShort() override { return ReadValue<int16_t>(); }
  uint8_t ReadUnsignedByte() override { return Take(1)[0]; }
  uint32_t ReadUnsignedInt() override { return ReadValue<uint32_t>(); }
  uint16_t ReadUnsignedShort() override { return ReadValue<uint16_t>(); }
  uint64_t ReadUnsignedLong() override { return ReadValue<uint64_t>(); }
  std::string ReadUTF() override;
  std::string ReadUTFBytes(int32_t length) override;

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
  // Checks that n bytes are unread, consumes them and returns where they were.
  const uint8_t* Take(int32_t n);
  void ExpandCapacity(int64_t size);
  // All WriteBytes forms end here: argument checks on (capacity, offset, length), then the copy.
  void Write(const uint8_t* bytes, int64_t capacity, int64_t offset, int64_t length);
  template <class T>
  T ReadValue();
  template <class T>
  void WriteValue(T value);

  int32_t m_Length = 0;
  int32_t m_Position = 0;
  int32_t m_Capacity = 0;
  Bytes m_Buffer;
  Endian m_Endian = Endian::LITTLE_ENDIAN;
};

inline const uint8_t* ByteStream::Take(int32_t n) {
  if (bytesAvailable() < n) detail::ThrowBytesAvailable();
  const uint8_t* p = m_Buffer.data() + m_Position;
  m_Position += n;
  return p;
}

template <class T>
inline T ByteStream::ReadValue() {
  return detail::Load<T>(Take(sizeof(T)), m_Endian);
}

template <class T>
inline void ByteStream::WriteValue(T value) {
  if (static_cast<int64_t>(m_Length) + static_cast<int64_t>(sizeof(T)) > m_Capacity) ExpandCapacity(sizeof(T));
  detail::Store(m_Buffer.data() + m_Length, value, m_Endian);
  m_Length += static_cast<int32_t>(sizeof(T));
}

}  // namespace Orvex
