#pragma once
// Invariant number parsing: "." is the decimal point whatever the machine's locale. Leading and
// trailing blanks (U+0009..U+000D, U+0020) are allowed. Text that is not a number raises
// FormatException; a value outside the target range raises OverflowException.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// [sign] digits [. digits] [e [sign] digits]; ".5" and "5." are numbers. Magnitudes beyond the
// double range give +-infinity, tiny ones +-0.
double ParseDouble(std::string_view text);
int64_t ParseInt64(std::string_view text);
uint64_t ParseUInt64(std::string_view text);  // "-0" is 0; any other negative overflows
int32_t ParseInt32(std::string_view text);
// Hexadecimal digits without prefix or sign, read as an unsigned 64-bit value.
uint64_t ParseHex(std::string_view text);

// Non-throwing forms: nullopt on a format or range failure.
std::optional<double> TryParseDouble(std::string_view text);
std::optional<int64_t> TryParseInt64(std::string_view text);
std::optional<int32_t> TryParseInt32(std::string_view text);

// Round half to even, as conversions to integers do. Out of range (or NaN) raises OverflowException.
int32_t ToInt32(double value);
int64_t ToInt64(double value);

// Text to boolean: "true"/"false" in any case, surrounded by blanks; anything else raises
// FormatException.
bool ParseBoolean(std::string_view text);

}  // namespace engine
