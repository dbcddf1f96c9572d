// Wire data from outside, read as a message of unknown fields: every read is bounds-checked and
// fails with the index error only.
#include <cstddef>
#include <cstdint>

#include "engine/base/Exception.h"
#include "orvex/data/ProtoReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvex::ProtoReader reader(std::span<const uint8_t>(data, size));
  try {
    uint32_t header;
    while (reader.TryReadFieldHeader(header)) {
      switch (header & 7) {
        case 0:
          if (header & 8)
            reader.ReadInt32();
          else
            reader.ReadSInt64();
          break;
        case 1:
          reader.ReadDouble();
          break;
        case 2:
          if (header & 8)
            reader.ReadString();
          else
            reader.ReadBytes();
          break;
        case 5:
          reader.ReadFixed32();
          break;
        case 6:
          reader.ReadBoolean();
          break;
        default:
          reader.Skip(static_cast<Orvex::WireType>(header & 7));
          break;
      }
    }
  } catch (const engine::IndexOutOfRangeException&) {
  } catch (const engine::InvalidOperationException&) {}
  return 0;
}
