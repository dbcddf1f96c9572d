#pragma once
// Invariant number text: always "." as the decimal point, whatever the machine's locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// General format with the given number of significant digits: fixed notation when the decimal
// exponent is above -5 and below the precision, otherwise "d.dddE+XX" (capital E, sign, at least
// two exponent digits); trailing zeros and a lone point are dropped. Non-finite values give
// "NaN", "Infinity" and "-Infinity".
std::string FormatGeneral(double value, int precision);
void AppendGeneral(std::string& out, double value, int precision);

// The default text of a 32-bit float (7 significant digits) and a double (15): the general format
// with those precisions, taken from the shortest round-trip digits when they give the same text.
void AppendText(std::string& out, float value);
void AppendText(std::string& out, double value);
std::string ToText(float value);
std::string ToText(double value);
std::string ToText(int64_t value);
std::string ToText(uint64_t value);
inline std::string ToText(int32_t value) { return ToText(static_cast<int64_t>(value)); }
inline std::string ToText(uint32_t value) { return ToText(static_cast<uint64_t>(value)); }
void AppendInteger(std::string& out, int64_t value);
void AppendInteger(std::string& out, uint64_t value);

// Shortest text that reads back as the same value, laid out like the general format (scientific
// from an exponent of 15 for doubles, 7 for floats, or the digit count when that is larger).
std::string ToRoundTripText(double value);
std::string ToRoundTripText(float value);

// Standard numeric format strings ("N2", "F0", "D5", "X4", "x", "E3", "G", "P1", "R"), invariant.
// An empty format is the default text. Throws FormatException for an unknown specifier.
std::string FormatNumber(double value, std::string_view format, bool isFloat = false);
std::string FormatNumber(int64_t value, std::string_view format);
std::string FormatNumber(uint64_t value, std::string_view format);

}  // namespace engine
