// The signed digest list comes with downloaded assets: any bytes must give a list or an error.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "orvex/shell/ScriptDigests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto digests = Orvex::ScriptDigests::Parse(text, &error);
  if (!digests && error.empty()) std::abort();  // a refusal always says why
  // Every entry takes a line of at least 66 bytes.
  if (digests && digests->size() * 66 > size) std::abort();
  return 0;
}
