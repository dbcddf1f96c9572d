// Operation sequences on ByteStream and ByteArray driven by the input: typed reads and writes,
// bulk copies with any offsets and lengths, skips, moves and clears. Only the documented failure
// kinds may come out, and a failed call must leave the buffer as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Exception.h"
#include "orvex/data/ByteArray.h"
#include "orvex/data/ByteStream.h"

namespace {

struct Input {
  const uint8_t* p;
  size_t n;
  bool empty() const { return n == 0; }
  uint8_t Byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    // Mostly small values, sometimes extreme ones.
    switch (v & 3) {
      case 0: return static_cast<int32_t>(v >> 24) - 16;
      case 1: return static_cast<int32_t>(v >> 20);
      default: return static_cast<int32_t>(v);
    }
  }
};

template <class Buffer>
void Step(Buffer& b, Input& in, Orvex::Bytes& scratch) {
  const uint8_t op = in.Byte();
  switch (op % 24) {
    case 0: b.WriteInt(in.Int()); break;
    case 1: b.WriteLong(static_cast<int64_t>(in.Int()) << 20); break;
    case 2: b.WriteDouble(in.Int() * 0.5); break;
    case 3: b.WriteUTF(std::string(static_cast<size_t>(in.Byte()), static_cast<char>(in.Byte()))); break;
    case 4: b.WriteBytes(&scratch, in.Int(), in.Int()); break;
    case 5: b.WriteBytes(&scratch, in.Int()); break;
    case 6: b.ReadInt(); break;
    case 7: b.ReadLong(); break;
    case 8: b.ReadUTF(); break;
    case 9: b.ReadBytes(&scratch, in.Int(), in.Int()); break;
    case 10: b.ReadBytes(&scratch, in.Int()); break;
    case 11: b.ReadMultiByte(in.Int(), &engine::Encoding::UTF8()); break;
    case 12: b.Skip(in.Int()); break;
    case 13: b.set_endian(in.Byte() & 1 ? Orvex::Endian::BIG_ENDIAN : Orvex::Endian::LITTLE_ENDIAN); break;
    case 14: b.WriteByte(in.Byte()); break;
    case 15: b.ReadUnsignedShort(); break;
    case 16: b.ReadDouble(); break;
    case 17: scratch.resize(in.Byte()); break;
    case 18: b.ReadUTFBytes(in.Int()); break;
    case 19: b.WriteShort(static_cast<int16_t>(in.Int())); break;
    default: {
      if constexpr (std::is_same_v<Buffer, Orvex::ByteStream>) {
        if (op % 24 == 20) b.Find(in.Byte());
        else if (op % 24 == 21) b.Clear(in.Byte() & 1);
        else b.ReadBytes(&scratch);
      } else {
        if (op % 24 == 20) b.set_position(in.Int() & 0xFFFF);
        else if (op % 24 == 21) b.Move(in.Int(), in.Int() & 0xFFFF, in.Int());
        else if (op % 24 == 22) b.set_length(in.Int() & 0xFFFF);
        else {
          Orvex::ByteArray other;
          other.WriteBytes(&scratch);
          b.WriteByteArray(&other, in.Int(), in.Int());
          b.ReadByteArray(&other, in.Int() & 0xFFF, in.Int() & 0xFFF);
        }
      }
    }
  }
}

template <class Buffer>
void Run(Input in) {
  Buffer b;
  Orvex::Bytes scratch(16);
  // Bounded so that one input stays fast; the state is compared in full while it is small.
  for (int steps = 0; !in.empty() && steps < 512; ++steps) {
    if constexpr (std::is_same_v<Buffer, Orvex::ByteArray>) {
      // The position has no upper bound and a write there grows the array to it; keep it near.
      if (b.position() > (1 << 20)) b.set_position(b.position() & 0xFFFFF);
    }
    const bool small = b.ToArray().size() <= 8192;
    const Orvex::Bytes before = small ? b.ToArray() : Orvex::Bytes();
    const int32_t available = b.bytesAvailable();
    try {
      Step(b, in, scratch);
    } catch (const engine::OutOfMemoryException&) {
      if ((small && b.ToArray() != before) || b.bytesAvailable() != available) std::abort();
    } catch (const engine::ArgumentException&) {
      if ((small && b.ToArray() != before) || b.bytesAvailable() != available) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Run<Orvex::ByteStream>({data, size});
  Run<Orvex::ByteArray>({data, size});
  return 0;
}
