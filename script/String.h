#pragma once
// String: the host string type's operations for scripts. Text is UTF-8; positions, lengths and
// characters count UTF-16 code units, comparisons are ordinal, Format is composite formatting.
// The operations take the text first, so the same function serves String.Trim(s) and s:Trim().
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace script {

class String {
 public:
  String() = default;
  explicit String(std::string value) : m_Value(std::move(value)) {}
  String(char16_t c, int count);
  explicit String(const std::vector<int>& chars);
  String(const std::vector<int>& chars, int startIndex, int length);

  const std::string& value() const { return m_Value; }

  static int Length(const std::string& s);
  static int CharAt(const std::string& s, int index);

  // Separators are whole strings; with none, white space separates.
  static std::vector<std::string> Split(const std::string& s, const std::vector<std::string>& separators);
  static std::string Substring(const std::string& s, int startIndex);
  static std::string Substring(const std::string& s, int startIndex, int length);
  static std::string Trim(const std::string& s, const std::optional<std::string>& chars = std::nullopt);
  static std::string TrimStart(const std::string& s, const std::optional<std::string>& chars = std::nullopt);
  static std::string TrimEnd(const std::string& s, const std::optional<std::string>& chars = std::nullopt);
  static int IndexOf(const std::string& s, const std::string& value, int startIndex, std::optional<int> count);
  static int LastIndexOf(const std::string& s, const std::string& value, std::optional<int> startIndex,
                         std::optional<int> count);
  static bool Contains(const std::string& s, const std::string& value);
  static bool StartsWith(const std::string& s, const std::string& value);
  static bool EndsWith(const std::string& s, const std::string& value);
  static std::string Replace(const std::string& s, const std::string& oldValue, const std::string& newValue);
  static std::string ToLower(const std::string& s);
  static std::string ToUpper(const std::string& s);
  static std::string PadLeft(const std::string& s, int totalWidth, char16_t paddingChar = u' ');
  static std::string PadRight(const std::string& s, int totalWidth, char16_t paddingChar = u' ');
  static std::string Insert(const std::string& s, int startIndex, const std::string& value);
  static std::string Remove(const std::string& s, int startIndex, std::optional<int> count);
  static std::vector<int> ToCharArray(const std::string& s);
  static std::vector<int> ToCharArray(const std::string& s, int startIndex, int length);

  // -1, 0 or 1; a missing string orders before every string.
  static int Compare(const std::optional<std::string>& a, const std::optional<std::string>& b, bool ignoreCase = false);
  // The difference of the first differing code units (or of the lengths).
  static int CompareOrdinal(const std::optional<std::string>& a, const std::optional<std::string>& b);
  static bool IsNullOrEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }
  static std::string Join(const std::string& separator, const std::vector<std::string>& values);

 private:
  std::string m_Value;
};

}  // namespace script
