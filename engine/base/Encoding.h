#pragma once
// Text encoding objects: turn a string into bytes and back.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Encoding {
 public:
  virtual ~Encoding() = default;
  virtual std::string name() const = 0;
  // Bytes -> internal string; undecodable bytes become U+FFFD.
  virtual std::string GetString(std::span<const uint8_t> bytes) const = 0;
  virtual std::vector<uint8_t> GetBytes(std::string_view text) const = 0;
  virtual size_t GetByteCount(std::string_view text) const = 0;

  // UTF-8 without byte-order mark; a lone surrogate is written as U+FFFD.
  static const Encoding& UTF8();
  // ASCII: characters above U+007F are written as "?" and bytes above 0x7F read as U+FFFD.
  static const Encoding& ASCII();
  // ISO-8859-1: characters above U+00FF are written as "?".
  static const Encoding& Latin1();
};

}  // namespace engine
