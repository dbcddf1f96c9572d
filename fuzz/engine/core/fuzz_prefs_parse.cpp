// Feeds preferences files to the reader: unreadable lines must be skipped, never crash, and what
// was read must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<int> skipped;
  auto entries = engine::Prefs::Parse(text, &skipped);
  auto again = engine::Prefs::Parse(engine::Prefs::Serialize(entries));
  if (again.size() != entries.size()) std::abort();
  for (size_t i = 0; i < entries.size(); ++i)
    if (again[i].kind != entries[i].kind || again[i].key != entries[i].key || again[i].value != entries[i].value)
      std::abort();
  return 0;
}
