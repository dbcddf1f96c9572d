#pragma once
// What ByteStream and ByteArray share: storage, a read position and the byte order, and every
// read, which consumes from the position. How writes place bytes and how the storage grows is
// each class's own.
#include <cstdint>
#include <string>

#include "orvex/data/ByteOrder.h"
#include "orvex/data/Errors.h"
#include "orvex/data/IDataInput.h"
#include "orvex/data/IDataOutput.h"

namespace Orvex {

class ByteBuffer : public IDataInput, public IDataOutput {
 public:
  // Never negative, also when a random-access position lies past the length.
  int32_t bytesAvailable() const override { return m_Length > m_Position ? m_Length - m_Position : 0; }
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

 protected:
  explicit ByteBuffer(int32_t capacity);

  // Checks that n bytes are unread, consumes them and returns where they were.
  const uint8_t* Take(int64_t n) {
    if (bytesAvailable() < n) detail::ThrowBytesAvailable();
    const uint8_t* p = m_Buffer.data() + m_Position;
    m_Position += static_cast<int32_t>(n);
    return p;
  }
  template <class T>
  T ReadValue() {
    return detail::Load<T>(Take(sizeof(T)), m_Endian);
  }

  int32_t m_Length = 0;
  int32_t m_Position = 0;
  int32_t m_Capacity = 0;
  Bytes m_Buffer;
  Endian m_Endian = Endian::LITTLE_ENDIAN;
};

}  // namespace Orvex
