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
  std::string written = Orvex::JSON::Stringify(v);
  Orvex::Value again = Orvex::JSON::Parse(written);
  // Floats and doubles written with 7 and 15 digits may not come back bit for bit, so compare the
  // text of the second round instead.
  if (Orvex::JSON::Stringify(again) != written) std::abort();
  Orvex::JSON::Stringify(v, 2);
  return 0;
}
