/*
 * Converts between UTF-8 and UTF-16, repairs and measures UTF-8, and changes letter case. Reading
 * goes through DecodeCodePoint, which replaces malformed input with U+FFFD and moves the caller's
 * position forward, so the loops end on any bytes. Strings here may hold lone surrogate halves as
 * three-byte sequences; the allowSurrogates flag decides whether these are kept or treated as
 * malformed. DecodeUtf8 and EncodeUtf8 produce valid UTF-8, while the UTF-16 conversions and case
 * mapping let lone halves through.
 */
#include "engine/base/Utf.h"

namespace engine {

namespace {

inline bool IsCont(uint8_t b) { return (b & 0xC0) == 0x80; }

}  // namespace

// pos must be below text.size() on entry, since the first byte is read unchecked. At least one
// byte is consumed, whatever it is.
char32_t DecodeCodePoint(std::string_view text, size_t& pos, bool allowSurrogates) {
  const size_t n = text.size();
  const auto at = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t b0 = at(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  // Second-byte ranges per lead byte (Unicode table 3-7); later bytes are 80..BF.
  int len;
  uint8_t lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    // The narrowed ranges refuse overlong forms after E0 and F0, surrogates after ED, and values
    // above U+10FFFF after F4.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED && !allowSurrogates) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    ++pos;
    return kReplacementChar;
  }
  // Keeps the payload bits of the lead byte: the mask is 1F, 0F or 07 for lengths 2, 3 and 4.
  char32_t cp = b0 & (0xFF >> (len + 1));
  size_t i = pos + 1;
  for (int k = 1; k < len; ++k, ++i) {
    if (i >= n) {
      pos = i;
      return kReplacementChar;
    }
    uint8_t b = at(i);
    bool ok = (k == 1) ? (b >= lo && b <= hi) : IsCont(b);
    if (!ok) {
      // Stops at the offending byte without consuming it, so it is read next as a new lead: E2 82
      // 41 gives U+FFFD and then "A".
      pos = i;
      return kReplacementChar;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos = i;
  return cp;
}

// Surrogates are not rejected but encoded as three bytes, a form AppendCodeUnit depends on. For
// U+20AC the three-byte branch produces E2 82 AC.
void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp <= 0x10FFFF) {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    AppendCodePoint(out, kReplacementChar);
  }
}

void AppendCodeUnit(std::string& out, char32_t cp) {
  if (cp >= 0xDC00 && cp <= 0xDFFF && out.size() >= 3) {
    const size_t s = out.size() - 3;
    const auto b0 = static_cast<uint8_t>(out[s]), b1 = static_cast<uint8_t>(out[s + 1]);
    // In three-byte form ED followed by A0..AF is a high surrogate. ED cannot be a continuation
    // byte, so in well-formed output it marks the start of a character.
    if (b0 == 0xED && b1 >= 0xA0 && b1 <= 0xAF) {
      char32_t high = 0xD000 | ((b1 & 0x3F) << 6) | (static_cast<uint8_t>(out[s + 2]) & 0x3F);
      out.resize(s);
      // With D83D already stored as ED A0 BD and DE00 arriving, the three bytes are replaced by
      // the single four-byte U+1F600.
      AppendCodePoint(out, 0x10000 + ((high - 0xD800) << 10) + (cp - 0xDC00));
      return;
    }
  }
  AppendCodePoint(out, cp);
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // No character yields more UTF-16 units than it has bytes, so this capacity suffices.
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = DecodeCodePoint(text, pos, true);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // U+1F600 less 0x10000 is F600; its upper bits give D83D and its low ten bits DE00.
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendCodePoint(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      // An unpaired half arrives here and keeps its three-byte form, so Utf8ToUtf16 can restore
      // it.
      AppendCodePoint(out, u);
    }
  }
  return out;
}

size_t Utf16Length(std::string_view text) {
  size_t count = 0, pos = 0;
  while (pos < text.size()) {
    auto b = static_cast<uint8_t>(text[pos]);
    if (b < 0x80) {
      ++pos;
      ++count;
      continue;
    }
    // Uses the same decoding and the same threshold as Utf8ToUtf16, and must keep doing so for the
    // count to equal that function's output length.
    count += DecodeCodePoint(text, pos, true) >= 0x10000 ? 2 : 1;
  }
  return count;
}

std::string DecodeUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  size_t pos = 0;
  while (pos < bytes.size()) AppendCodePoint(out, DecodeCodePoint(bytes, pos, false));
  return out;
}

std::string DecodeUtf8(std::span<const uint8_t> bytes) {
  return DecodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string EncodeUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = DecodeCodePoint(text, pos, true);
    // Decoding the surrogate whole before replacing it gives one U+FFFD for ED A0 80, not three.
    AppendCodePoint(out, (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacementChar : cp);
  }
  return out;
}

size_t EncodedUtf8Length(std::string_view text) {
  size_t len = 0, pos = 0;
  while (pos < text.size()) {
    auto b = static_cast<uint8_t>(text[pos]);
    if (b < 0x80) {
      ++pos;
      ++len;
      continue;
    }
    char32_t cp = DecodeCodePoint(text, pos, true);
    // Mirrors the substitution in EncodeUtf8, so the result is the size of that function's output.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = kReplacementChar;
    len += cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  }
  return len;
}

bool IsValidUtf8(std::string_view text) {
  size_t pos = 0;
  const size_t n = text.size();
  while (pos < n) {
    // Eight ASCII bytes at a time.
    while (pos + 8 <= n) {
      uint64_t w;
      __builtin_memcpy(&w, text.data() + pos, 8);
      // A set high bit means a non-ASCII byte somewhere in the word; the code below then advances
      // singly until it reaches that byte.
      if (w & 0x8080808080808080ull) break;
      pos += 8;
    }
    if (pos >= n) break;
    if (static_cast<uint8_t>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    size_t start = pos;
    char32_t cp = DecodeCodePoint(text, pos, false);
    if (cp == kReplacementChar) {
      // A genuine U+FFFD is three bytes EF BF BD; anything else that decoded to it was invalid.
      if (pos - start != 3 || static_cast<uint8_t>(text[start]) != 0xEF) return false;
    }
  }
  return true;
}

// Maps one code point to one code point within ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic; others come back unchanged, including U+00DF, whose capital form is two letters.
char32_t ToUpperCodePoint(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // In these two runs capitals are odd, so 13A maps to 139; in the rest of the block they are
    // mostly even.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x131) return 'I';
    if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
  // Final sigma shares its capital with ordinary sigma, so lowering the result gives 3C3, not 3C2.
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t ToLowerCodePoint(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  // Must come before the block below, where the even code 178 would be mapped to 179.
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x130) return 'i';
    if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

namespace {
// Appends through AppendCodeUnit so that surrogate halves stored separately are joined into one
// character. Malformed input becomes U+FFFD, and the byte length can change: U+0131 takes two
// bytes but its capital "I" takes one.
template <char32_t (*Map)(char32_t)>
std::string MapCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) AppendCodeUnit(out, Map(DecodeCodePoint(text, pos, true)));
  return out;
}
}  // namespace

std::string ToUpper(std::string_view text) { return MapCase<ToUpperCodePoint>(text); }
std::string ToLower(std::string_view text) { return MapCase<ToLowerCodePoint>(text); }

}  // namespace engine
