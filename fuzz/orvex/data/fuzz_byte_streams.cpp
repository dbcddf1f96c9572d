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
      case 0:
        return static_cast<int32_t>(v >> 24) - 16;
      case 1:
        return static_cast<int32_t>(v >> 20);
      default:
        return static_cast<int32_t>(v);
    }
  }
};

// One operation per step, so a failing step can be checked against the state before it. The
// arguments are read into locals first: their order must not depend on the compiler.
template <class Buffer>
void Step(Buffer& b, Input& in, Orvex::Bytes& scratch) {
  const uint8_t op = in.Byte();
  const int32_t x = in.Int();
  const int32_t y = in.Int();
  switch (op % 24) {
    case 0:
      b.WriteInt(x);
      break;
    case 1:
      b.WriteLong(static_cast<int64_t>(x) << 20);
      break;
    case 2:
      b.WriteDouble(x * 0.5);
      break;
    case 3:
      b.WriteUTF(std::string(static_cast<size_t>(x & 0xFF), static_cast<char>(y)));
      break;
    case 4:
      b.WriteBytes(&scratch, x, y);
      break;
    case 5:
      b.WriteBytes(&scratch, x);
      break;
    case 6:
      b.ReadInt();
      break;
    case 7:
      b.ReadLong();
      break;
    case 8:
      b.ReadUTF();
      break;
    case 9:
      b.ReadBytes(&scratch, x, y);
      break;
    case 10:
      b.ReadBytes(&scratch, x);
      break;
    case 11:
      b.ReadMultiByte(x, &engine::Encoding::UTF8());
      break;
    case 12:
      b.Skip(x);
      break;
    case 13:
      b.set_endian(x & 1 ? Orvex::Endian::BIG_ENDIAN : Orvex::Endian::LITTLE_ENDIAN);
      break;
    case 14:
      b.WriteByte(static_cast<uint8_t>(x));
      break;
    case 15:
      b.ReadUnsignedShort();
      break;
    case 16:
      b.ReadDouble();
      break;
    case 17:
      scratch.resize(static_cast<size_t>(x & 0xFF));
      break;
    case 18:
      b.ReadUTFBytes(x);
      break;
    case 19:
      b.WriteShort(static_cast<int16_t>(x));
      break;
    default:
      if constexpr (std::is_same_v<Buffer, Orvex::ByteStream>) {
        if (op % 24 == 20)
          b.Find(static_cast<uint8_t>(x));
        else if (op % 24 == 21)
          b.Clear(x & 1);
        else
          b.ReadBytes(&scratch);
      } else {
        Orvex::ByteArray other;
        other.WriteBytes(&scratch);
        if (op % 24 == 20)
          b.set_position(x & 0xFFFF);
        else if (op % 24 == 21)
          b.Move(x, y & 0xFFFF, static_cast<int32_t>(in.Byte()) - 8);
        else if (op % 24 == 22)
          (y & 1) ? b.set_length(x & 0xFFFF) : b.ReadByteArray(&other, x & 0xFFF, y & 0xFFF);
        else
          b.WriteByteArray(&other, x, y);
      }
  }
}

template <class Buffer>
void Run(Input in) {
  Buffer b;
  Orvex::Bytes scratch(16);
  Orvex::Bytes before;
  // Bounded so that one input stays fast; the state is compared in full while it is small.
  // Thrown errors are the costly part under the sanitizers; past a dozen the input ends.
  int failures = 0;
  for (int steps = 0; !in.empty() && steps < 256 && failures < 12; ++steps) {
    if constexpr (std::is_same_v<Buffer, Orvex::ByteArray>) {
      // The position has no upper bound and a write there grows the array to it; keep it near.
      if (b.position() > (1 << 16)) b.set_position(b.position() & 0xFFFF);
    }
    // Sizes are read without copying; only a small buffer is copied for the comparison.
    int32_t held = 0;
    if constexpr (std::is_same_v<Buffer, Orvex::ByteArray>)
      held = b.length();
    else
      held = b.bytesAvailable();
    const bool small = held <= 2048;
    if (small) before = b.ToArray();
    const int32_t available = b.bytesAvailable();
    try {
      Step(b, in, scratch);
    } catch (const engine::OutOfMemoryException&) {
      if ((small && b.ToArray() != before) || b.bytesAvailable() != available) std::abort();
      ++failures;
    } catch (const engine::ArgumentException&) {
      if ((small && b.ToArray() != before) || b.bytesAvailable() != available) std::abort();
      ++failures;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Run<Orvex::ByteStream>({data, size});
  Run<Orvex::ByteArray>({data, size});
  return 0;
}
