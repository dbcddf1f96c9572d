// The path a downloaded digest list takes when a verification key is configured: the key's text
// is parsed, then the signature file is checked over the list's exact bytes before the list is
// read. Byte 0 chooses how the rest is split into key text, signature and list; when its top bit
// is set the list is signed with the harness's own key, so that the list parser behind a good
// signature is reached as well.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <openssl/evp.h>
#include <string>
#include <string_view>

#include "orvex/shell/ScriptDigests.h"

namespace {

using Orvex::ScriptDigests;

// A fixed Ed25519 key pair: the private half signs, the public half goes through ParseKey.
constexpr uint8_t kSecret[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

struct Signer {
  EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, kSecret, sizeof kSecret);
  std::string publicHex() const {
    uint8_t pub[32];
    size_t n = sizeof pub;
    EVP_PKEY_get_raw_public_key(key, pub, &n);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : pub) {
      hex += digits[b >> 4];
      hex += digits[b & 15];
    }
    return hex;
  }
  std::string Sign(std::string_view list) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::string sig(64, '\0');
    size_t n = sig.size();
    EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key);
    EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &n,
                   reinterpret_cast<const unsigned char*>(list.data()), list.size());
    return sig;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const Signer signer;
  const uint8_t selector = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string keyText, signature, list;
  if (selector & 0x80) {
    // The real key (its text perhaps with a line end, as a settings file holds it) and a real
    // signature: everything after byte 0 is the list.
    keyText = signer.publicHex() + ((selector & 1) ? "\n" : "");
    list = std::string(rest);
    signature = signer.Sign(list);
  } else {
    // Key text of any length, then a signature of 64 bytes or of whatever is left.
    const std::size_t keyLength = std::min<std::size_t>(selector & 0x7f, rest.size());
    keyText = std::string(rest.substr(0, keyLength));
    rest.remove_prefix(keyLength);
    const std::size_t sigLength = std::min<std::size_t>(64, rest.size());
    signature = std::string(rest.substr(0, sigLength));
    list = std::string(rest.substr(sigLength));
  }
  const auto key = ScriptDigests::ParseKey(keyText);
  if (!key) return 0;
  std::string error;
  const auto bytes = [](const std::string& s) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  const auto digests = ScriptDigests::Verify(bytes(list), bytes(signature), *key, &error);
  if (!digests && error.empty()) std::abort();  // a refusal always says why
  // Every entry takes a line of at least 66 bytes.
  if (digests && digests->size() * 66 > list.size()) std::abort();
  return 0;
}
