#pragma once
// The line reader and header tests that the HTTP clients share.
#include <optional>
#include <string>
#include <string_view>

namespace Orvex {

class ByteStream;
class WebHeaderCollection;

class InternalExtensionMethod {
 public:
  InternalExtensionMethod() = delete;

  // The next line of the unread bytes, without its line feed and the carriage return before it
  // (when there is one), decoded as UTF-8; nothing, and nothing consumed, while no line feed
  // has arrived.
  static std::optional<std::string> ReadLine(ByteStream& stream);

  // The collection is not empty and has a value for the name.
  static bool Contains(const WebHeaderCollection& collection, std::string_view name);
  // ...and one of the comma-separated parts of that value, blanks trimmed, equals `value`
  // ignoring letter case ("gzip, Chunked" contains "chunked").
  static bool Contains(const WebHeaderCollection& collection, std::string_view name, std::string_view value);
};

}  // namespace Orvex
