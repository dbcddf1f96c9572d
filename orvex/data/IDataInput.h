#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Encoding.h"
#include "orvex/data/Endian.h"

namespace Orvex {

using Bytes = std::vector<uint8_t>;

// Typed reads in the buffer's byte order. A read with too few unread bytes raises
// OutOfMemoryException("bytesAvailable") and leaves the buffer unchanged. A null array raises
// ArgumentNullException("bytes", "ArgumentNull_Buffer").
class IDataInput {
 public:
  virtual ~IDataInput() = default;
  virtual int32_t bytesAvailable() const = 0;
  virtual Endian endian() const = 0;
  virtual void set_endian(Endian value) = 0;
  virtual bool ReadBoolean() = 0;
  virtual int8_t ReadByte() = 0;
  virtual void ReadBytes(Bytes* bytes) = 0;
  virtual void ReadBytes(Bytes* bytes, int32_t offset) = 0;
  virtual void ReadBytes(Bytes* bytes, int32_t offset, int32_t length) = 0;
  virtual double ReadDouble() = 0;
  virtual float ReadFloat() = 0;
  virtual int32_t ReadInt() = 0;
  virtual int64_t ReadLong() = 0;
  // A null encoding raises NullReferenceException.
  virtual std::string ReadMultiByte(int32_t length, const engine::Encoding* encoding) = 0;
  virtual int16_t ReadShort() = 0;
  virtual uint8_t ReadUnsignedByte() = 0;
  virtual uint32_t ReadUnsignedInt() = 0;
  virtual uint16_t ReadUnsignedShort() = 0;
  virtual uint64_t ReadUnsignedLong() = 0;
  virtual std::string ReadUTF() = 0;
  virtual std::string ReadUTFBytes(int32_t length) = 0;
};

}  // namespace Orvex
