/*
 * Reads, writes and appends whole files through engine::Files, hashes bytes with OpenSSL's MD5 and
 * changes the case of a string's first character. Reads and path hashes first test that the file
 * exists and return an empty result if it does not. The hash overloads all end in the span one,
 * which formats the digest.
 */
#include "orvex/data/FileHelper.h"

#include <openssl/evp.h>

#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "engine/base/Utf.h"

namespace Orvex {

const engine::Encoding& FileHelper::UTF8 = engine::Encoding::UTF8();

namespace {

// The folder part of the path; a path without one is the caller's error, as the runtime's
// folder creation reports it.
void CreateFolderOf(const std::string& path) {
  std::string dir = engine::Path::GetDirectoryName(path);
  if (dir.empty()) throw engine::ArgumentException("Path cannot be the empty string or all whitespace.", "path");
  engine::Files::CreateDirectories(dir);
}

}  // namespace

std::string FileHelper::GetMD5Hash(std::span<const uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1)
    throw engine::InvalidOperationException("MD5 digest failed");
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  // Each byte gives two digits, high half first: 0xA7 becomes "a7".
  for (unsigned int i = 0; i < size; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

std::string FileHelper::GetMD5Hash(const std::vector<uint8_t>* buffer) {
  if (!buffer) return {};
  return GetMD5Hash(std::span<const uint8_t>(*buffer));
}

std::string FileHelper::GetMD5Hash(const std::string& path) {
  if (!engine::Files::Exists(path)) return {};
  // The vector from ReadAllBytes is a temporary that lives until the end of this full expression,
  // so the span stays valid during the hash.
  return GetMD5Hash(std::span<const uint8_t>(engine::Files::ReadAllBytes(path)));
}

std::optional<std::vector<uint8_t>> FileHelper::ReadBytes(const std::string& path) {
  if (!engine::Files::Exists(path)) return std::nullopt;
  return engine::Files::ReadAllBytes(path);
}

std::optional<std::string> FileHelper::ReadString(const std::string& path) {
  if (!engine::Files::Exists(path)) return std::nullopt;
  return engine::Files::ReadAllText(path);
}

void FileHelper::WriteBytes(const std::string& path, std::span<const uint8_t> data) {
  CreateFolderOf(path);
  engine::Files::WriteAllBytes(path, data);
}

void FileHelper::WriteString(const std::string& path, std::string_view content) {
  CreateFolderOf(path);
  engine::Files::WriteAllText(path, content);
}

void FileHelper::AppendText(const std::string& path, std::string_view content) {
  // An existing file proves that its folder exists. It can therefore be appended to even when its
  // path has no folder part, which WriteString would refuse.
  if (!engine::Files::Exists(path)) CreateFolderOf(path);
  engine::Files::AppendAllText(path, content);
}

namespace {

std::string MapFirst(std::string_view str, char32_t (*map)(char32_t)) {
  if (str.empty()) return std::string(str);
  size_t pos = 0;
  // DecodeCodePoint moves pos past the first character, however many bytes it takes, so the rest
  // is copied unchanged.
  char32_t first = engine::DecodeCodePoint(str, pos, true);
  std::string out;
  engine::AppendCodeUnit(out, map(first));
  out.append(str.substr(pos));
  return out;
}

}  // namespace

std::string ExtensionMethod::ToUpperFirst(std::string_view str) { return MapFirst(str, engine::ToUpperCodePoint); }
std::string ExtensionMethod::ToLowerFirst(std::string_view str) { return MapFirst(str, engine::ToLowerCodePoint); }

}  // namespace Orvex
