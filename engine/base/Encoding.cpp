/*
 * Implements the shared encoders behind the Encoding interface. UTF-8 hands its work to the
 * helpers in Utf.h, while ASCII and Latin-1 are one class with different limits. Each accessor
 * returns a reference to a static object built on the first call, so callers must not delete it.
 */
#include "engine/base/Encoding.h"

#include "engine/base/Utf.h"

namespace engine {

namespace {

class Utf8Encoding final : public Encoding {
 public:
  std::string name() const override { return "utf-8"; }
  std::string GetString(std::span<const uint8_t> bytes) const override { return DecodeUtf8(bytes); }
  std::vector<uint8_t> GetBytes(std::string_view text) const override {
    std::string s = EncodeUtf8(text);
    return std::vector<uint8_t>(s.begin(), s.end());
  }
  size_t GetByteCount(std::string_view text) const override { return EncodedUtf8Length(text); }
};

// One byte per code point up to `limit`; everything else is "?" going out.
class SingleByteEncoding final : public Encoding {
 public:
  SingleByteEncoding(const char* name, char32_t limit) : m_Name(name), m_Limit(limit) {}
  std::string name() const override { return m_Name; }
  std::string GetString(std::span<const uint8_t> bytes) const override {
    std::string out;
    out.reserve(bytes.size());
    // The byte value is the code point itself; 0x80 becomes U+FFFD under ASCII but stays U+0080
    // under Latin-1.
    for (uint8_t b : bytes) AppendCodePoint(out, b <= m_Limit ? b : kReplacementChar);
    return out;
  }
  std::vector<uint8_t> GetBytes(std::string_view text) const override {
    std::vector<uint8_t> out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
      char32_t cp = DecodeCodePoint(text, pos, true);
      // A character outside the basic plane is two UTF-16 units, hence two "?".
      if (cp > 0xFFFF) out.push_back('?');
      // U+1F600 gets its second "?" here. U+00E9 becomes 0xE9 under Latin-1 and "?" under ASCII.
      out.push_back(cp <= m_Limit ? static_cast<uint8_t>(cp) : '?');
    }
    return out;
  }
  // Matches GetBytes, which writes one byte per UTF-16 unit.
  size_t GetByteCount(std::string_view text) const override { return Utf16Length(text); }

 private:
  // Not copied, so the name must outlive the object; string literals do.
  const char* m_Name;
  char32_t m_Limit;
};

}  // namespace

const Encoding& Encoding::UTF8() {
  static const Utf8Encoding e;
  return e;
}

const Encoding& Encoding::ASCII() {
  static const SingleByteEncoding e("us-ascii", 0x7F);
  return e;
}

const Encoding& Encoding::Latin1() {
  static const SingleByteEncoding e("iso-8859-1", 0xFF);
  return e;
}

}  // namespace engine
