#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orvex {

// The signed list of SHA-256 digests that downloaded scripts must match when a verification key
// is configured. The list is text, one "<64 hex digits> <path>" line per file (the format of
// sha256sum, path relative to the assets folder); its Ed25519 signature over the list's exact
// bytes is a separate 64-byte file.
class ScriptDigests {
 public:
  using PublicKey = std::array<uint8_t, 32>;
  using Digest = std::array<uint8_t, 32>;

  // Checks the signature and parses the list. Fails with a message (the list is untrusted input).
  static std::optional<ScriptDigests> Verify(std::span<const uint8_t> list, std::span<const uint8_t> signature,
                                             const PublicKey& key, std::string* error);
  // Parses without a signature check; used by Verify and by tools.
  static std::optional<ScriptDigests> Parse(std::string_view list, std::string* error);

  // True when the path is listed with the digest of these bytes.
  bool Matches(const std::string& path, std::span<const uint8_t> bytes) const;
  bool Contains(const std::string& path) const { return m_Digests.contains(path); }
  std::size_t size() const { return m_Digests.size(); }

  static Digest Sha256(std::span<const uint8_t> bytes);
  // 64 hex digits into a key; nothing for any other text.
  static std::optional<PublicKey> ParseKey(std::string_view hex);

  // File names of the list and its signature in the assets folder.
  static constexpr const char* ListName = "OrvexScriptDigests";
  static constexpr const char* SignatureName = "OrvexScriptDigests.sig";

 private:
  std::unordered_map<std::string, Digest> m_Digests;
};

}  // namespace Orvex
