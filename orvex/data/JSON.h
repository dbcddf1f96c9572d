#pragma once
// JSON text <-> dynamic values.
//
// Writing: dictionaries in their insertion order, lists and host objects that list their members;
// a replacer may change any value (returning JSON::undefined drops an object member and writes
// "null" for an array element), a filter keeps only the named members at every depth, and a space
// (0..10 blanks, or the first 10 characters of a string) indents. Floats are written with 7 and
// doubles with 15 significant digits; non-finite numbers as "null". Characters from U+0080 up and
// control characters are escaped as "\uXXXX" per UTF-16 code unit. A value graph with a cycle
// raises InvalidOperationException instead of recursing forever.
//
// Reading is lenient and never raises a syntax error: missing, repeated or trailing commas are
// skipped, a bad element becomes null, an object or array cut short becomes null, a bad escape is
// dropped, and text after the first value is ignored. Numbers become Int32, Int64 or UInt64 when
// they have neither fraction nor exponent (the smallest that holds them), otherwise Single when
// the value fits a float and Double when it does not. Only a number token that is not a number
// (FormatException), an integer beyond 64 bits (OverflowException), a "\u" escape that is not
// hexadecimal (FormatException) or nesting deeper than 512 levels (FormatException) abort.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/data/Value.h"

namespace Orvex {

class JSON {
 public:
  // (key, value) -> value. The key of an array element is its index in decimal; the whole value
  // has the empty key.
  using Replacer = std::function<Value(const std::string& key, const Value& value)>;
  using Reviver = Replacer;
  using Filter = std::vector<std::string>;

  static constexpr int kMaxDepth = 512;

  // The shared "no value" marker; its text form is "undefined".
  static const Value undefined;

  static Value Parse(std::string_view text);
  static Value Parse(std::string_view text, const Reviver& reviver);
  // A null text is the caller's error: ArgumentNullException("json").
  static Value Parse(const char* text);
  static Value Parse(const char* text, const Reviver& reviver);

  static std::string Stringify(const Value& value);
  static std::string Stringify(const Value& value, int space);
  static std::string Stringify(const Value& value, std::string_view space);
  static std::string Stringify(const Value& value, const char* space) {
    return Stringify(value, std::string_view(space ? space : ""));
  }
  static std::string Stringify(const Value& value, const Replacer& replacer);
  static std::string Stringify(const Value& value, const Replacer& replacer, int space);
  static std::string Stringify(const Value& value, const Replacer& replacer, std::string_view space);
  static std::string Stringify(const Value& value, const Filter& filter);
  static std::string Stringify(const Value& value, const Filter& filter, int space);
  static std::string Stringify(const Value& value, const Filter& filter, std::string_view space);

 private:
  static std::string Stringify(const Value& value, const Replacer* replacer, const Filter* filter, int space);
  static std::string Stringify(const Value& value, const Replacer* replacer, const Filter* filter,
                               std::string_view space);
  static std::string Encode(const Value& value, const Replacer* replacer, const Filter* filter, std::string_view space);
};

}  // namespace Orvex
