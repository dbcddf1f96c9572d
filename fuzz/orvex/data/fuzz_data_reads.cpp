// The reads of wire and byte data that the other harnesses leave out: every ProtoReader value
// kind and every typed ByteArray read, in an order picked by the input. Byte 0 gives how many of
// the following bytes are operations; the rest is the data read. Only the documented failures
// may come out, and a failed read consumes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Encoding.h"
#include "engine/base/Exception.h"
#include "orvex/data/ByteArray.h"
#include "orvex/data/ProtoReader.h"

namespace {

void ProtoRead(Orvex::ProtoReader& r, uint8_t op) {
  switch (op % 16) {
    case 0:
      r.ReadInt32();
      break;
    case 1:
      r.ReadUInt32();
      break;
    case 2:
      r.ReadSInt32();
      break;
    case 3:
      r.ReadInt64();
      break;
    case 4:
      r.ReadUInt64();
      break;
    case 5:
      r.ReadSInt64();
      break;
    case 6:
      r.ReadFixed32();
      break;
    case 7:
      r.ReadFixed64();
      break;
    case 8:
      r.ReadFloat();
      break;
    case 9:
      r.ReadDouble();
      break;
    case 10:
      r.ReadBoolean();
      break;
    case 11:
      r.ReadBytes();
      break;
    case 12:
      r.ReadString();
      break;
    case 13: {
      uint32_t header = 0;
      r.TryReadFieldHeader(header);
      break;
    }
    default:
      r.Skip(static_cast<Orvex::WireType>(op % 8));
      break;
  }
}

void ByteRead(Orvex::ByteArray& b, uint8_t op, uint8_t arg) {
  static const engine::Encoding* const encodings[] = {&engine::Encoding::UTF8(), &engine::Encoding::ASCII(),
                                                      &engine::Encoding::Latin1()};
  switch (op % 16) {
    case 0:
      b.ReadBoolean();
      break;
    case 1:
      b.ReadByte();
      break;
    case 2:
      b.ReadUnsignedByte();
      break;
    case 3:
      b.ReadShort();
      break;
    case 4:
      b.ReadUnsignedShort();
      break;
    case 5:
      b.ReadInt();
      break;
    case 6:
      b.ReadUnsignedInt();
      break;
    case 7:
      b.ReadLong();
      break;
    case 8:
      b.ReadUnsignedLong();
      break;
    case 9:
      b.ReadFloat();
      break;
    case 10:
      b.ReadDouble();
      break;
    case 11:
      b.ReadUTF();
      break;
    case 12:
      b.ReadUTFBytes(arg);
      break;
    case 13:
      b.ReadMultiByte(arg, encodings[arg % 3]);
      break;
    case 14:
      b.set_endian(arg & 1 ? Orvex::Endian::BIG_ENDIAN : Orvex::Endian::LITTLE_ENDIAN);
      break;
    default:
      b.set_position(arg);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t ops = std::min<std::size_t>(data[0], size - 1);
  const uint8_t* program = data + 1;
  const std::span<const uint8_t> payload(data + 1 + ops, size - 1 - ops);

  // A thrown error costs far more than a read under the sanitizers: a few failures per input show
  // what failing does, and the rest of the budget goes to reads that get somewhere.
  constexpr int kMaxFailures = 6;
  Orvex::ProtoReader proto(payload);
  int failures = 0;
  for (std::size_t i = 0; i < ops && failures < kMaxFailures; ++i) {
    try {
      ProtoRead(proto, program[i]);
    } catch (const engine::IndexOutOfRangeException&) {
      ++failures;
    } catch (const engine::InvalidOperationException&) {
      ++failures;
    } catch (const engine::OverflowException&) {
      ++failures;
    }
  }

  Orvex::ByteArray bytes;
  Orvex::Bytes copy(payload.begin(), payload.end());
  bytes.WriteBytes(&copy);
  bytes.set_position(0);
  failures = 0;
  for (std::size_t i = 0; i < ops && failures < kMaxFailures; ++i) {
    const int32_t position = bytes.position();
    try {
      ByteRead(bytes, program[i], i + 1 < ops ? program[i + 1] : 0);
    } catch (const engine::OutOfMemoryException&) {  // the kind a short read raises
      if (bytes.position() != position) std::abort();
      ++failures;
    } catch (const engine::ArgumentException&) {
      if (bytes.position() != position) std::abort();
      ++failures;
    }
  }
  return 0;
}
