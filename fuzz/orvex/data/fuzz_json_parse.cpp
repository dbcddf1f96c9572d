// JSON text from outside: the reader must never crash, hang or raise anything but its number and
// nesting errors; what it reads must write back and read again to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Exception.h"
#include "orvex/data/JSON.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Orvex::Value v;
  try {
    v = Orvex::JSON::Parse(text);
  } catch (const engine::FormatException&) {
    return 0;
  } catch (const engine::OverflowException&) {
    return 0;
  }
  // What is written reads back. The text settles from the second round on: the first may still
  // change kinds (a float -0 is written "-0", which reads as the integer 0).
  std::string written = Orvex::JSON::Stringify(v);
  std::string second = Orvex::JSON::Stringify(Orvex::JSON::Parse(written));
  if (Orvex::JSON::Stringify(Orvex::JSON::Parse(second)) != second) std::abort();
  Orvex::JSON::Stringify(v, 2);
  return 0;
}
