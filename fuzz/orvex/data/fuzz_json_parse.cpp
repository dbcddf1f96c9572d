// JSON text from outside: the reader must never crash, hang or raise anything but its number and
// nesting errors; what it reads must write back and read again to the same value, and read the
// same with a reviver that keeps every value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Exception.h"
#include "orvex/data/JSON.h"

namespace {

// 0 for a value, else which of the two errors the reader raised.
template <class Read>
int Outcome(Read&& read, Orvex::Value& out) {
  try {
    out = read();
    return 0;
  } catch (const engine::FormatException&) {
    return 1;
  } catch (const engine::OverflowException&) {
    return 2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Orvex::Value v;
  const int outcome = Outcome([&] { return Orvex::JSON::Parse(text); }, v);
  // A reviver turns the reader's loop for lists of numbers off: one that keeps every value must
  // read the same value, or fail the same way.
  const Orvex::JSON::Reviver identity = [](const std::string&, const Orvex::Value& value) { return value; };
  Orvex::Value general;
  if (Outcome([&] { return Orvex::JSON::Parse(text, identity); }, general) != outcome || !(general == v)) std::abort();
  if (outcome != 0) return 0;
  // What is written reads back. The text settles from the second round on: the first may still
  // change kinds (a float -0 is written "-0", which reads as the integer 0).
  std::string written = Orvex::JSON::Stringify(v);
  std::string second = Orvex::JSON::Stringify(Orvex::JSON::Parse(written));
  if (Orvex::JSON::Stringify(Orvex::JSON::Parse(second)) != second) std::abort();
  Orvex::JSON::Stringify(v, 2);
  return 0;
}
