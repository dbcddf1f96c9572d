/*
 * Decides whether a script's bytes match a signed list of digests. Verify checks the signature
 * over the raw list first and hands the text to Parse only when that succeeds, so unsigned text is
 * not parsed on that path. The resulting object is a map from path to digest, which Matches
 * consults by hashing the bytes it is given.
 */
#include "orvex/shell/ScriptDigests.h"

#include <memory>
#include <openssl/evp.h>

namespace Orvex {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each pair of digits makes one byte: "a3" gives 10 * 16 + 3 = 163. On failure out may already be
// partly written, so callers must discard it.
bool ParseHex(std::string_view hex, std::span<uint8_t> out) {
  if (hex.size() != out.size() * 2) return false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = HexValue(hex[2 * i]), lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return true;
}

}  // namespace

std::optional<ScriptDigests::PublicKey> ScriptDigests::ParseKey(std::string_view hex) {
  while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r' || hex.back() == ' ')) hex.remove_suffix(1);
  PublicKey key;
  if (!ParseHex(hex, key)) return std::nullopt;
  return key;
}

ScriptDigests::Digest ScriptDigests::Sha256(std::span<const uint8_t> bytes) {
  Digest d{};
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), d.data(), &n, EVP_sha256(), nullptr);
  return d;
}

std::optional<ScriptDigests> ScriptDigests::Parse(std::string_view list, std::string* error) {
  ScriptDigests result;
  std::size_t lineNo = 0;
  while (!list.empty()) {
    ++lineNo;
    const std::size_t end = list.find('\n');
    std::string_view line = list.substr(0, end);
    // Without a final newline, end is npos: substr above took the whole rest, and the list becomes
    // empty to end the loop.
    list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // The shortest valid line has 66 characters: 64 digits, a space and at least one more.
    Digest d;
    // sha256sum writes two spaces, or a space and "*" for binary mode.
    if (line.size() < 66 || !ParseHex(line.substr(0, 64), d) || line[64] != ' ') {
      if (error) *error = "malformed digest line " + std::to_string(lineNo);
      return std::nullopt;
    }
    // "*a.lua" becomes "a.lua". Just one marker character is removed, so any further leading
    // spaces belong to the path.
    std::string_view path = line.substr(65);
    if (!path.empty() && (path.front() == ' ' || path.front() == '*')) path.remove_prefix(1);
    if (path.empty()) {
      if (error) *error = "digest line " + std::to_string(lineNo) + " names no file";
      return std::nullopt;
    }
    // A repeated path fails the whole list, even with an equal digest, so no entry silently wins
    // over another.
    if (!result.m_Digests.emplace(std::string(path), d).second) {
      if (error) *error = "file listed twice: " + std::string(path);
      return std::nullopt;
    }
  }
  return result;
}

std::optional<ScriptDigests> ScriptDigests::Verify(std::span<const uint8_t> list, std::span<const uint8_t> signature,
                                                   const PublicKey& key, std::string* error) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()), &EVP_PKEY_free);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // The && order keeps null handles out of the OpenSSL calls. Ed25519 takes no separate digest,
  // hence the null type, and is verified in one call. Comparing with 1 matters because errors may
  // be negative, which would count as true.
  const bool ok = pkey && ctx && signature.size() == 64 &&
                  EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) == 1 &&
                  EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), list.data(), list.size()) == 1;
  if (!ok) {
    if (error) *error = "the signature of the digest list does not match the verification key";
    return std::nullopt;
  }
  return Parse(std::string_view(reinterpret_cast<const char*>(list.data()), list.size()), error);
}

// An unlisted path gives false, the same answer as a wrong digest; Contains tells the two apart.
bool ScriptDigests::Matches(const std::string& path, std::span<const uint8_t> bytes) const {
  auto it = m_Digests.find(path);
  return it != m_Digests.end() && it->second == Sha256(bytes);
}

}  // namespace Orvex
