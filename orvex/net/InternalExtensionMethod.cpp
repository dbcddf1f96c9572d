/*
 * Cuts complete lines off a byte stream and tests headers for a name or for one entry of a
 * comma-separated value.
 */
#include "orvex/net/InternalExtensionMethod.h"

#include <span>

#include "engine/base/Utf.h"
#include "orvex/data/ByteStream.h"
#include "orvex/net/AsciiText.h"
#include "orvex/net/WebHeaderCollection.h"

namespace Orvex {

std::optional<std::string> InternalExtensionMethod::ReadLine(ByteStream& stream) {
  const int32_t lineFeed = stream.Find(10);
  if (lineFeed < 0) return std::nullopt;
  std::size_t length = static_cast<std::size_t>(lineFeed);
  if (length > 0 && stream.data()[length - 1] == '\r') --length;
  std::string line = engine::DecodeUtf8(std::span<const uint8_t>(stream.data(), length));
  // For "abc\r\n" Find gives 4, the line keeps 3 bytes and 5 are skipped. The skip follows the
  // decoding, which still reads the stream's storage.
  stream.Skip(lineFeed + 1);
  return line;
}

bool InternalExtensionMethod::Contains(const WebHeaderCollection& collection, std::string_view name) {
  return !collection.empty() && collection.Has(name);
}

bool InternalExtensionMethod::Contains(const WebHeaderCollection& collection, std::string_view name,
                                       std::string_view value) {
  if (!Contains(collection, name)) return false;
  const std::string joined = *collection.Get(name);
  std::string_view rest = joined;
  for (;;) {
    const std::size_t comma = rest.find(',');
    if (ascii::EqualsIgnoreCase(ascii::Trim(rest.substr(0, comma)), value)) return true;
    // With no comma left, substr above took the whole remainder, so the last entry has already
    // been compared.
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace Orvex
