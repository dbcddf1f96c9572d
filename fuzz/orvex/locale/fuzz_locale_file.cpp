// Language files are downloaded with the game's assets: any bytes must give a table whose keys
// hold neither "=" nor a line feed and whose texts are valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Utf.h"
#include "orvex/locale/Locale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Orvex::LocaleTable table;
  const auto report = Orvex::ReadLocaleFile(text, table);
  if (table.size() > report.entriesRead) std::abort();
  for (const auto& [key, value] : table) {
    if (key.find('=') != std::string::npos || key.find('\n') != std::string::npos) std::abort();
    if (!engine::IsValidUtf8(key) || !engine::IsValidUtf8(value)) std::abort();
  }
  if (report.firstBadLine == 0 && !engine::IsValidUtf8(text)) std::abort();
  return 0;
}
