#pragma once
#include <cstdint>
#include <string_view>

#include "orvex/data/IDataInput.h"

namespace Orvex {

// Typed writes in the buffer's byte order. Strings go out as valid UTF-8 (a lone surrogate as
// U+FFFD).
class IDataOutput {
 public:
  virtual ~IDataOutput() = default;
  virtual Endian endian() const = 0;
  virtual void set_endian(Endian value) = 0;
  virtual void WriteBoolean(bool value) = 0;
  virtual void WriteByte(uint8_t value) = 0;
  virtual void WriteBytes(const Bytes* bytes) = 0;
  virtual void WriteBytes(const Bytes* bytes, int32_t offset) = 0;
  virtual void WriteBytes(const Bytes* bytes, int32_t offset, int32_t length) = 0;
  virtual void WriteDouble(double value) = 0;
  virtual void WriteFloat(float value) = 0;
  virtual void WriteInt(int32_t value) = 0;
  virtual void WriteLong(int64_t value) = 0;
  // A null encoding raises NullReferenceException.
  virtual void WriteMultiByte(std::string_view value, const engine::Encoding* encoding) = 0;
  virtual void WriteShort(int16_t value) = 0;
  // A string whose UTF-8 form exceeds 65535 bytes raises ArgumentOutOfRangeException("value").
  virtual void WriteUTF(std::string_view value) = 0;
  virtual void WriteUTFBytes(std::string_view value) = 0;
};

}  // namespace Orvex
