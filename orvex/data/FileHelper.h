#pragma once
// Whole-file reads and writes for scripts, and MD5 digests as 32 lower-case hexadecimal digits.
// Writes create the file's folder with all missing parents and replace the file atomically (a
// temporary file in the same folder renamed over the old one). A missing file reads as nothing;
// every other file-system failure (no permission, a path without a folder part, a full disk)
// raises the runtime's error.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Encoding.h"

namespace Orvex {

class FileHelper {
 public:
  // UTF-8 without byte-order mark.
  static const engine::Encoding& UTF8;

  // "" when the file does not exist.
  static std::string GetMD5Hash(const std::string& path);
  // "" for a null array.
  static std::string GetMD5Hash(const std::vector<uint8_t>* buffer);
  static std::string GetMD5Hash(std::span<const uint8_t> bytes);

  static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
  // UTF-8 text, a leading byte-order mark skipped.
  static std::optional<std::string> ReadString(const std::string& path);
  static void WriteBytes(const std::string& path, std::span<const uint8_t> data);
  static void WriteString(const std::string& path, std::string_view content);
  static void AppendText(const std::string& path, std::string_view content);
};

// First-letter casing for identifiers built from text.
class ExtensionMethod {
 public:
  static std::string ToUpperFirst(std::string_view str);
  static std::string ToLowerFirst(std::string_view str);
};

}  // namespace Orvex
