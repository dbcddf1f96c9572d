/*
 * Expands a format string in one left-to-right pass, copying plain characters and replacing each
 * item with the text of the argument it names. Format parses the index, alignment and format part
 * itself, then hands the format part uninterpreted to FormatArg::ToText, which picks the
 * conversion by the kind the variant holds. A malformed item throws at once, so a partly built
 * text never reaches the caller.
 */
#include "engine/base/Format.h"

#include "engine/base/Exception.h"
#include "engine/base/NumberText.h"
#include "engine/base/Utf.h"

namespace engine {

namespace {

[[noreturn]] void BadFormat() { throw FormatException("Input string was not in a correct format."); }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Dispatches on the held kind with std::visit. Only numbers and custom functions see the format;
// booleans and strings drop it, so "{0:N2}" on a string is not an error.
std::string FormatArg::ToText(std::string_view format) const {
  struct Visitor {
    std::string_view format;
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(int64_t v) const { return FormatNumber(v, format); }
    std::string operator()(uint64_t v) const { return FormatNumber(v, format); }
    // Widening a float to double is exact; the true flag makes FormatNumber apply its float rules,
    // so the extra digits of the double do not show.
    std::string operator()(float v) const { return FormatNumber(static_cast<double>(v), format, true); }
    std::string operator()(double v) const { return FormatNumber(v, format, false); }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(const TextFn& fn) const { return fn ? fn(format) : std::string(); }
  };
  return std::visit(Visitor{format}, m_Value);
}

std::string Format(std::string_view fmt, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(fmt.size() + 16 * args.size());
  const size_t n = fmt.size();
  size_t i = 0;
  while (i < n) {
    char c = fmt[i];
    if (c == '}') {
      if (i + 1 < n && fmt[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      BadFormat();
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < n && fmt[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    ++i;
    // Index.
    if (i >= n || !IsDigit(fmt[i])) BadFormat();
    size_t index = 0;
    while (i < n && IsDigit(fmt[i])) {
      index = index * 10 + static_cast<size_t>(fmt[i] - '0');
      // Tested after each digit, so a long run of digits fails here before index could overflow.
      if (index >= 1000000) BadFormat();
      ++i;
    }
    if (index >= args.size())
      throw FormatException(
          "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    while (i < n && fmt[i] == ' ') ++i;
    // Alignment.
    long width = 0;
    bool left = false;
    if (i < n && fmt[i] == ',') {
      ++i;
      while (i < n && fmt[i] == ' ') ++i;
      if (i < n && fmt[i] == '-') {
        left = true;
        ++i;
      }
      if (i >= n || !IsDigit(fmt[i])) BadFormat();
      while (i < n && IsDigit(fmt[i])) {
        width = width * 10 + (fmt[i] - '0');
        if (width >= 1000000) BadFormat();
        ++i;
      }
      while (i < n && fmt[i] == ' ') ++i;
    }
    // Format part, up to the closing brace; doubled braces inside stand for themselves.
    std::string itemFormat;
    if (i < n && fmt[i] == ':') {
      ++i;
      for (;;) {
        if (i >= n) BadFormat();
        char f = fmt[i];
        if (f == '}') {
          // Braces pair up before the item can close: "{0:N2}}}" yields the format part "N2}",
          // which FormatNumber rejects for a number.
          if (i + 1 < n && fmt[i + 1] == '}') {
            itemFormat.push_back('}');
            i += 2;
            continue;
          }
          break;
        }
        if (f == '{') {
          if (i + 1 < n && fmt[i + 1] == '{') {
            itemFormat.push_back('{');
            i += 2;
            continue;
          }
          BadFormat();
        }
        itemFormat.push_back(f);
        ++i;
      }
    }
    if (i >= n || fmt[i] != '}') BadFormat();
    ++i;
    std::string text = args[index].ToText(itemFormat);
    // Padding is counted in Utf16Length units, not in bytes of the text. Text longer than the
    // width is kept whole: width 3 with "abcd" adds no blanks and cuts nothing.
    size_t len = Utf16Length(text);
    size_t pad = static_cast<size_t>(width) > len ? static_cast<size_t>(width) - len : 0;
    if (!left) out.append(pad, ' ');
    out += text;
    if (left) out.append(pad, ' ');
  }
  return out;
}

}  // namespace engine
