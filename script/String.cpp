/*
 * Implements the string operations offered to scripts on UTF-8 std::string values, while
 * positions, counts and lengths are in UTF-16 code units. Methods that take or return a position
 * convert to UTF-16, check the arguments, work there and convert the result back, so a character
 * outside the basic plane counts as two. Contains, StartsWith, EndsWith, Replace and Join need no
 * positions and work on the UTF-8 bytes directly. Bad arguments are reported by throwing engine
 * exceptions before any result is built. Apart from the constructors, which fill m_Value, the
 * methods take their input as parameters and return new values.
 */
#include "script/String.h"

#include <algorithm>

#include "engine/base/Exception.h"
#include "engine/base/Utf.h"

namespace script {
namespace {

using engine::Utf16ToUtf8;
using engine::Utf8ToUtf16;

// Tests a single code unit, which is enough because every character in the list fits in one.
// Serves both trimming and splitting when no explicit characters or separators are given.
bool IsWhiteSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Moves b and e inwards over the UTF-16 text and keeps [b, e). An absent set and an empty one both
// mean white space. If everything is trimmed, the first loop stops at b == e, the second does
// nothing, and the result is empty.
std::string TrimImpl(const std::string& s, const std::optional<std::string>& chars, bool start, bool end) {
  const std::u16string u = Utf8ToUtf16(s);
  const std::u16string set = chars ? Utf8ToUtf16(*chars) : std::u16string();
  auto trimmed = [&](char16_t c) { return set.empty() ? IsWhiteSpace(c) : set.find(c) != std::u16string::npos; };
  size_t b = 0, e = u.size();
  if (start)
    while (b < e && trimmed(u[b])) ++b;
  if (end)
    while (e > b && trimmed(u[e - 1])) --e;
  return Utf16ToUtf8(std::u16string_view(u).substr(b, e - b));
}

// The order matters: startIndex is known to lie in 0..size before it is subtracted, so the
// unsigned difference cannot wrap. With size 5 and startIndex 3, length may be at most 2;
// startIndex 5 with length 0 passes.
void CheckStartLength(size_t size, int startIndex, int length) {
  if (startIndex < 0) throw engine::ArgumentOutOfRangeException("startIndex", "StartIndex cannot be less than zero.");
  if (static_cast<size_t>(startIndex) > size)
    throw engine::ArgumentOutOfRangeException("startIndex", "startIndex cannot be larger than length of string.");
  if (length < 0) throw engine::ArgumentOutOfRangeException("length", "Length cannot be less than zero.");
  if (static_cast<size_t>(length) > size - static_cast<size_t>(startIndex))
    throw engine::ArgumentOutOfRangeException("length", "Index and length must refer to a location within the string.");
}

// totalWidth is the width of the whole result, not the number of characters added: "ab" padded to
// 5 gains three. Text already that wide comes back unchanged, which also keeps the subtraction
// below from wrapping.
std::string Pad(const std::string& s, int totalWidth, char16_t c, bool left) {
  if (totalWidth < 0) throw engine::ArgumentOutOfRangeException("totalWidth", "Non-negative number required.");
  std::u16string u = Utf8ToUtf16(s);
  if (u.size() >= static_cast<size_t>(totalWidth)) return s;
  std::u16string pad(static_cast<size_t>(totalWidth) - u.size(), c);
  return Utf16ToUtf8(left ? pad + u : u + pad);
}

// Does no range check, so the caller must ensure start + length <= chars.size(). Each int is cut
// to its low 16 bits and taken as one code unit, so a character outside the basic plane needs two
// elements.
std::u16string FromChars(const std::vector<int>& chars, size_t start, size_t length) {
  std::u16string u;
  u.reserve(length);
  for (size_t i = start; i < start + length; ++i) u.push_back(static_cast<char16_t>(chars[i]));
  return u;
}

}  // namespace

String::String(char16_t c, int count) {
  if (count < 0) throw engine::ArgumentOutOfRangeException("count", "Count cannot be less than zero.");
  m_Value = Utf16ToUtf8(std::u16string(static_cast<size_t>(count), c));
}

String::String(const std::vector<int>& chars) : m_Value(Utf16ToUtf8(FromChars(chars, 0, chars.size()))) {}

String::String(const std::vector<int>& chars, int startIndex, int length) {
  if (startIndex < 0) throw engine::ArgumentOutOfRangeException("startIndex", "StartIndex cannot be less than zero.");
  if (length < 0) throw engine::ArgumentOutOfRangeException("length", "Length cannot be less than zero.");
  // Compares against size minus length rather than adding the two ints, which could overflow. With
  // 5 elements and length 3, startIndex may be at most 2. The min stops the subtraction from
  // wrapping when length exceeds the size; the second test then rejects that case, which
  // startIndex 0 would otherwise pass.
  if (static_cast<size_t>(startIndex) > chars.size() - std::min(chars.size(), static_cast<size_t>(length)) ||
      static_cast<size_t>(length) > chars.size())
    throw engine::ArgumentOutOfRangeException(
        "startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
  m_Value = Utf16ToUtf8(FromChars(chars, static_cast<size_t>(startIndex), static_cast<size_t>(length)));
}

int String::Length(const std::string& s) { return static_cast<int>(engine::Utf16Length(s)); }

// Returns one code unit, so for a character stored as a surrogate pair it gives just the half at
// that index.
int String::CharAt(const std::string& s, int index) {
  const std::u16string u = Utf8ToUtf16(s);
  if (index < 0 || static_cast<size_t>(index) >= u.size())
    throw engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
  return u[static_cast<size_t>(index)];
}

// Cuts at every separator and keeps empty pieces: "a,,b" on "," gives "a", "" and "b". There is
// always at least one piece, so empty input yields one empty string.
std::vector<std::string> String::Split(const std::string& s, const std::vector<std::string>& separators) {
  const std::u16string u = Utf8ToUtf16(s);
  std::vector<std::u16string> seps;
  // Empty separators are dropped because they would match everywhere with length 0, which the loop
  // below reads as no match, and would hide the separators after them. If none remain, the split
  // is on white space.
  for (const std::string& sep : separators)
    if (!sep.empty()) seps.push_back(Utf8ToUtf16(sep));
  std::vector<std::string> out;
  size_t from = 0, i = 0;
  while (i < u.size()) {
    size_t matched = 0;
    if (seps.empty()) {
      matched = IsWhiteSpace(u[i]) ? 1 : 0;
    } else {
      // List order decides, not length: with "a" before "ab", "xaby" splits into "x" and "by".
      for (const auto& sep : seps)  // the first separator that matches here wins, as the host's does
        if (u.compare(i, sep.size(), sep) == 0) {
          matched = sep.size();
          break;
        }
    }
    if (matched) {
      out.push_back(Utf16ToUtf8(std::u16string_view(u).substr(from, i - from)));
      i += matched;
      from = i;
    } else {
      ++i;
    }
  }
  // The tail after the last separator; it is empty when the text ends with one.
  out.push_back(Utf16ToUtf8(std::u16string_view(u).substr(from)));
  return out;
}

std::string String::Substring(const std::string& s, int startIndex) {
  const std::u16string u = Utf8ToUtf16(s);
  if (startIndex < 0) throw engine::ArgumentOutOfRangeException("startIndex", "StartIndex cannot be less than zero.");
  if (static_cast<size_t>(startIndex) > u.size())
    throw engine::ArgumentOutOfRangeException("startIndex", "startIndex cannot be larger than length of string.");
  return Utf16ToUtf8(std::u16string_view(u).substr(static_cast<size_t>(startIndex)));
}

std::string String::Substring(const std::string& s, int startIndex, int length) {
  const std::u16string u = Utf8ToUtf16(s);
  CheckStartLength(u.size(), startIndex, length);
  return Utf16ToUtf8(std::u16string_view(u).substr(static_cast<size_t>(startIndex), static_cast<size_t>(length)));
}

std::string String::Trim(const std::string& s, const std::optional<std::string>& chars) {
  return TrimImpl(s, chars, true, true);
}
std::string String::TrimStart(const std::string& s, const std::optional<std::string>& chars) {
  return TrimImpl(s, chars, true, false);
}
std::string String::TrimEnd(const std::string& s, const std::optional<std::string>& chars) {
  return TrimImpl(s, chars, false, true);
}

// Searches only the window of count units from startIndex, and a match must fit in it whole. An
// empty value is found at startIndex itself, which may equal the length.
int String::IndexOf(const std::string& s, const std::string& value, int startIndex, std::optional<int> count) {
  const std::u16string u = Utf8ToUtf16(s), v = Utf8ToUtf16(value);
  if (startIndex < 0 || static_cast<size_t>(startIndex) > u.size())
    throw engine::ArgumentOutOfRangeException(
        "startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
  // A negative count is clamped here so that the cast cannot turn it into a huge size; the next
  // test still rejects it.
  const size_t n = count ? static_cast<size_t>(std::max(*count, 0)) : u.size() - static_cast<size_t>(startIndex);
  if ((count && *count < 0) || n > u.size() - static_cast<size_t>(startIndex))
    throw engine::ArgumentOutOfRangeException(
        "count", "Count must be positive and count must refer to a location within the string/array/collection.");
  const std::u16string_view window = std::u16string_view(u).substr(static_cast<size_t>(startIndex), n);
  const size_t at = window.find(v);
  // The window's position is relative, so startIndex is added back: "c" in "abcabc" from 3 is
  // found at 2 in the window, giving 5.
  return at == std::u16string_view::npos ? -1 : static_cast<int>(at) + startIndex;
}

// Searches backwards from startIndex, which is the last unit a match may cover, not the last place
// it may begin. For "bc" in "abcabc" with startIndex 4 the window is "abcab", so the result is 1,
// not 4.
int String::LastIndexOf(const std::string& s, const std::string& value, std::optional<int> startIndex,
                        std::optional<int> count) {
  const std::u16string u = Utf8ToUtf16(s), v = Utf8ToUtf16(value);
  // Empty text has no valid start index, so it is answered before the range checks, whatever
  // startIndex and count are.
  if (u.empty()) return v.empty() ? 0 : -1;
  const int start = startIndex ? *startIndex : static_cast<int>(u.size()) - 1;
  if (start < 0 || static_cast<size_t>(start) >= u.size())
    throw engine::ArgumentOutOfRangeException(
        "startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
  // By default the window reaches back to the beginning of the text: start + 1 units.
  const int n = count ? *count : start + 1;
  if (n < 0 || start - n + 1 < 0)
    throw engine::ArgumentOutOfRangeException(
        "count", "Count must be positive and count must refer to a location within the string/array/collection.");
  if (v.empty()) return start;
  // The match must lie within [start - n + 1, start].
  const size_t lo = static_cast<size_t>(start - n + 1);
  const std::u16string_view window = std::u16string_view(u).substr(lo, static_cast<size_t>(n));
  const size_t at = window.rfind(v);
  return at == std::u16string_view::npos ? -1 : static_cast<int>(lo + at);
}

bool String::Contains(const std::string& s, const std::string& value) { return s.find(value) != std::string::npos; }
// compare clamps the length to what s has, so a shorter s simply compares unequal. An empty value
// matches.
bool String::StartsWith(const std::string& s, const std::string& value) {
  return s.compare(0, value.size(), value) == 0;
}
bool String::EndsWith(const std::string& s, const std::string& value) {
  // The size test must come first: without it the subtraction would wrap and compare would throw
  // for a position past the end.
  return s.size() >= value.size() && s.compare(s.size() - value.size(), value.size(), value) == 0;
}

// Scans once from left to right and never looks again at inserted text, so a newValue containing
// oldValue cannot loop. Replacing "aa" by "b" in "aaa" gives "ba".
std::string String::Replace(const std::string& s, const std::string& oldValue, const std::string& newValue) {
  if (oldValue.empty()) throw engine::ArgumentException("String cannot be of zero length.", "oldValue");
  std::string out;
  size_t from = 0;
  // Resumes after the match just handled; an empty oldValue would never advance, hence the check
  // above.
  for (size_t at; (at = s.find(oldValue, from)) != std::string::npos; from = at + oldValue.size()) {
    out.append(s, from, at - from);
    out += newValue;
  }
  out.append(s, from, std::string::npos);
  return out;
}

std::string String::ToLower(const std::string& s) { return engine::ToLower(s); }
std::string String::ToUpper(const std::string& s) { return engine::ToUpper(s); }
std::string String::PadLeft(const std::string& s, int totalWidth, char16_t c) { return Pad(s, totalWidth, c, true); }
std::string String::PadRight(const std::string& s, int totalWidth, char16_t c) { return Pad(s, totalWidth, c, false); }

// startIndex counts units of s and may equal its length, which appends.
std::string String::Insert(const std::string& s, int startIndex, const std::string& value) {
  std::u16string u = Utf8ToUtf16(s);
  if (startIndex < 0 || static_cast<size_t>(startIndex) > u.size())
    throw engine::ArgumentOutOfRangeException(
        "startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
  u.insert(static_cast<size_t>(startIndex), Utf8ToUtf16(value));
  return Utf16ToUtf8(u);
}

// Without count, everything from startIndex on is removed, and startIndex must lie before the end,
// except that 0 is accepted for empty text. With count, startIndex may equal the length as long as
// count is 0.
std::string String::Remove(const std::string& s, int startIndex, std::optional<int> count) {
  std::u16string u = Utf8ToUtf16(s);
  if (!count) {
    if (startIndex < 0) throw engine::ArgumentOutOfRangeException("startIndex", "StartIndex cannot be less than zero.");
    if (static_cast<size_t>(startIndex) >= u.size() && !(u.empty() && startIndex == 0))
      throw engine::ArgumentOutOfRangeException("startIndex", "startIndex must be less than length of string.");
    return Utf16ToUtf8(std::u16string_view(u).substr(0, static_cast<size_t>(startIndex)));
  }
  if (startIndex < 0) throw engine::ArgumentOutOfRangeException("startIndex", "StartIndex cannot be less than zero.");
  if (*count < 0) throw engine::ArgumentOutOfRangeException("count", "Count cannot be less than zero.");
  // Both values are known to be non-negative here, and adding them as size_t avoids the overflow
  // an int sum could have.
  if (static_cast<size_t>(startIndex) + static_cast<size_t>(*count) > u.size())
    throw engine::ArgumentOutOfRangeException("count", "Index and count must refer to a location within the string.");
  u.erase(static_cast<size_t>(startIndex), static_cast<size_t>(*count));
  return Utf16ToUtf8(u);
}

// Gives one int per UTF-16 code unit, the same form the vector constructors take.
std::vector<int> String::ToCharArray(const std::string& s) {
  const std::u16string u = Utf8ToUtf16(s);
  return std::vector<int>(u.begin(), u.end());
}

std::vector<int> String::ToCharArray(const std::string& s, int startIndex, int length) {
  const std::u16string u = Utf8ToUtf16(s);
  CheckStartLength(u.size(), startIndex, length);
  return std::vector<int>(u.begin() + startIndex, u.begin() + startIndex + length);
}

// An absent string sorts before any present one, and two absent ones are equal. Otherwise the
// order is by UTF-16 code unit, after lower-casing both sides if ignoreCase is set, and the result
// is reduced to -1, 0 or 1.
int String::Compare(const std::optional<std::string>& a, const std::optional<std::string>& b, bool ignoreCase) {
  if (!a || !b) return a == b ? 0 : (!a ? -1 : 1);
  const std::u16string x = Utf8ToUtf16(ignoreCase ? engine::ToLower(*a) : *a);
  const std::u16string y = Utf8ToUtf16(ignoreCase ? engine::ToLower(*b) : *b);
  const int c = x.compare(y);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Unlike Compare, returns the raw difference: "a" against "c" gives -2. If one string is a prefix
// of the other, the lengths decide, so "ab" against "abcd" also gives -2. Callers should rely on
// the sign.
int String::CompareOrdinal(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (!a || !b) return a == b ? 0 : (!a ? -1 : 1);
  const std::u16string x = Utf8ToUtf16(*a), y = Utf8ToUtf16(*b);
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return static_cast<int>(x[i]) - static_cast<int>(y[i]);
  return static_cast<int>(x.size()) - static_cast<int>(y.size());
}

std::string String::Join(const std::string& separator, const std::vector<std::string>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    // The separator goes before every value but the first, so a single value stands alone and an
    // empty list gives an empty string.
    if (i) out += separator;
    out += values[i];
  }
  return out;
}

}  // namespace script
