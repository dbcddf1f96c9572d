#pragma once
// Text is UTF-8 in std::string. Where the system counts UTF-16 code units we convert at that point.
// Internal strings may hold lone surrogates, encoded as their three-byte form (WTF-8), so a string
// that went through UTF-16 comes back unchanged. Bytes from outside are decoded strictly.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes one code point at text[pos] and advances pos. Invalid sequences yield U+FFFD and advance
// by their maximal ill-formed subpart, as the Unicode standard recommends. With allowSurrogates the
// three-byte forms of U+D800..U+DFFF decode to that code unit (WTF-8); otherwise they are invalid.
char32_t DecodeCodePoint(std::string_view text, size_t& pos, bool allowSurrogates = true);

// Appends the UTF-8 (WTF-8 for a surrogate) form of cp. A low surrogate that follows a high
// surrogate already at the end of out is joined with it into one four-byte sequence.
void AppendCodeUnit(std::string& out, char32_t cp);
void AppendCodePoint(std::string& out, char32_t cp);

// Internal string <-> UTF-16. Lone surrogates survive both ways; invalid UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Number of UTF-16 code units the string holds.
size_t Utf16Length(std::string_view text);

// Bytes from outside (sockets, files, wire data) -> internal string: invalid sequences and encoded
// surrogates become U+FFFD, so the result is valid UTF-8.
std::string DecodeUtf8(std::span<const uint8_t> bytes);
std::string DecodeUtf8(std::string_view bytes);
// Internal string -> bytes for outside: valid UTF-8, a lone surrogate is written as U+FFFD.
std::string EncodeUtf8(std::string_view text);
// Byte count EncodeUtf8 would produce, without building it.
size_t EncodedUtf8Length(std::string_view text);
// True when text is valid UTF-8 without encoded surrogates.
bool IsValidUtf8(std::string_view text);

// Case mapping of one code point: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic.
char32_t ToUpperCodePoint(char32_t cp);
char32_t ToLowerCodePoint(char32_t cp);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

}  // namespace engine
