#pragma once
// Composite formatting: "{index[,alignment][:format]}" items in a text, "{{" and "}}" for literal
// braces. A positive alignment pads on the left, a negative one on the right. A malformed item or
// an index beyond the arguments raises FormatException.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One argument with its text form. Numbers honour standard numeric format strings ("N2", "D3",
// "X"); other kinds ignore the format part. A default-constructed argument is the missing value
// and writes nothing.
class FormatArg {
 public:
  using TextFn = std::function<std::string(std::string_view format)>;

  FormatArg() = default;
  FormatArg(bool v) : m_Value(v) {}
  FormatArg(char v) : m_Value(std::string(1, v)) {}
  FormatArg(int v) : m_Value(static_cast<int64_t>(v)) {}
  FormatArg(long v) : m_Value(static_cast<int64_t>(v)) {}
  FormatArg(long long v) : m_Value(static_cast<int64_t>(v)) {}
  FormatArg(unsigned v) : m_Value(static_cast<uint64_t>(v)) {}
  FormatArg(unsigned long v) : m_Value(static_cast<uint64_t>(v)) {}
  FormatArg(unsigned long long v) : m_Value(static_cast<uint64_t>(v)) {}
  FormatArg(short v) : m_Value(static_cast<int64_t>(v)) {}
  FormatArg(unsigned short v) : m_Value(static_cast<uint64_t>(v)) {}
  FormatArg(signed char v) : m_Value(static_cast<int64_t>(v)) {}
  FormatArg(unsigned char v) : m_Value(static_cast<uint64_t>(v)) {}
  FormatArg(float v) : m_Value(v) {}
  FormatArg(double v) : m_Value(v) {}
  FormatArg(const char* v) : m_Value(v ? std::string(v) : std::string()) {}
  FormatArg(std::string_view v) : m_Value(std::string(v)) {}
  FormatArg(std::string v) : m_Value(std::move(v)) {}
  // Any other kind supplies its own text form.
  static FormatArg Custom(TextFn fn) {
    FormatArg a;
    a.m_Value = std::move(fn);
    return a;
  }

  std::string ToText(std::string_view format) const;

 private:
  std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string, TextFn> m_Value;
};

std::string Format(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return Format(format, std::span<const FormatArg>());
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return Format(format, std::span<const FormatArg>(list, sizeof...(Args)));
  }
}

}  // namespace engine
