/*
 * Writes numbers as text, either in a default form or by a standard format string. Floating-point
 * values first become a Digits record, rounded by ToDigits or shortest by ShortestDigits, which
 * AppendLayout then sets out in plain or scientific notation; fixed and hexadecimal output go
 * straight through std::to_chars. NaN and infinities are handled before any digits are extracted,
 * since that step needs a finite value. FormatNumber is the entry for format strings: it splits
 * them with ParseStandard and chooses the writer by letter, with integers falling back on the
 * double version for letters they do not handle.
 */
#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/Exception.h"

namespace engine {

namespace {

// Decimal digits (no leading zeros, trailing zeros removed) and the exponent of the first digit.
struct Digits {
  // Character digits without a terminator; only the first count are valid. The number is
  // d[0].d[1]d[2]... times ten to the exponent, so 1250 is "125" with exponent 3.
  char d[32];
  int count = 0;
  int exponent = 0;
};

// Rounds |value| to `precision` significant digits (precision <= 17), or shortest when 0.
Digits ToDigits(double value, int precision) {
  // Rounding is left to to_chars, which yields text like "1.25e+03"; that is then taken apart. The
  // value must be finite, because "inf" and "nan" have no exponent mark to find. The sign is
  // dropped, and callers write it.
  Digits r;
  char buf[64];
  std::to_chars_result res =
      precision > 0
          ? std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, precision - 1)
          : std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  char* end = res.ptr;
  char* e = static_cast<char*>(std::memchr(buf, 'e', end - buf));
  for (char* p = buf; p < e; ++p)
    if (*p != '.') r.d[r.count++] = *p;
  // from_chars takes a minus but not a plus, so a "+" is skipped while a "-" stays part of the
  // parsed number.
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, r.exponent);
  while (r.count > 1 && r.d[r.count - 1] == '0') --r.count;
  if (r.count == 1 && r.d[0] == '0') r.exponent = 0;
  return r;
}

// Shortest round-trip digits of a value of type T.
template <class T>
Digits ShortestDigits(T value) {
  // The type matters: 0.1f gives the single digit 1, while the same value widened to double would
  // need many more digits to round-trip. Callers deal with zero and non-finite values first.
  Digits r;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value < 0 ? -value : value, std::chars_format::scientific);
  char* e = static_cast<char*>(std::memchr(buf, 'e', res.ptr - buf));
  for (char* p = buf; p < e; ++p)
    if (*p != '.') r.d[r.count++] = *p;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, r.exponent);
  while (r.count > 1 && r.d[r.count - 1] == '0') --r.count;
  return r;
}

// Always writes a sign and pads with zeros to minDigits: -7 becomes "-07" with 2 and "-007" with
// 3. Longer exponents are not cut, so 308 gives "+308".
void AppendExponent(std::string& out, int exponent, int minDigits) {
  out.push_back(exponent < 0 ? '-' : '+');
  char buf[8];
  auto res = std::to_chars(buf, buf + 8, exponent < 0 ? -exponent : exponent);
  for (int k = static_cast<int>(res.ptr - buf); k < minDigits; ++k) out.push_back('0');
  out.append(buf, res.ptr);
}

// Lays out digits the general way; scientific when exponent <= -5 or >= limit.
void AppendLayout(std::string& out, bool negative, const Digits& g, int limit) {
  if (negative) out.push_back('-');
  if (g.exponent > -5 && g.exponent < limit) {
    if (g.exponent < 0) {
      out.append("0.");
      // Digits "12" with exponent -3 take two zeros after the point and give 0.0012.
      out.append(static_cast<size_t>(-g.exponent - 1), '0');
      out.append(g.d, g.count);
    } else {
      int intDigits = g.exponent + 1;
      if (g.count <= intDigits) {
        out.append(g.d, g.count);
        // Restores the trailing zeros that digit extraction removed: "12" with exponent 3 is
        // written 1200.
        out.append(static_cast<size_t>(intDigits - g.count), '0');
      } else {
        out.append(g.d, intDigits);
        out.push_back('.');
        out.append(g.d + intDigits, g.count - intDigits);
      }
    }
  } else {
    out.push_back(g.d[0]);
    if (g.count > 1) {
      out.push_back('.');
      out.append(g.d + 1, g.count - 1);
    }
    out.push_back('E');
    AppendExponent(out, g.exponent, 2);
  }
}

// Returns true when it has written the whole text, in which case the caller must stop.
bool AppendNonFinite(std::string& out, double value) {
  if (std::isnan(value)) {
    out.append("NaN");
    return true;
  }
  if (std::isinf(value)) {
    out.append(value < 0 ? "-Infinity" : "Infinity");
    return true;
  }
  return false;
}

[[noreturn]] void BadFormat() { throw FormatException("Format specifier was invalid."); }

// Parses "L" or "Ldd" into letter and precision (-1 when absent).
bool ParseStandard(std::string_view format, char& letter, int& precision) {
  // letter and precision are meaningful only when this returns true. At most two digits are taken,
  // so precision is -1 or 0 to 99: "N2" gives 2, "N123" is refused.
  if (format.empty() || !std::isalpha(static_cast<unsigned char>(format[0]))) return false;
  letter = format[0];
  precision = -1;
  if (format.size() > 1) {
    if (format.size() > 3) return false;
    int p = 0;
    for (char c : format.substr(1)) {
      if (c < '0' || c > '9') return false;
      p = p * 10 + (c - '0');
    }
    precision = p;
  }
  return true;
}

// Fixed notation with exactly `decimals` decimals, optionally with "," group separators.
std::string FixedText(double value, int decimals, bool groups) {
  std::string out;
  if (AppendNonFinite(out, value)) return out;
  char buf[512];
  double magnitude = std::fabs(value);
  // Exact ties round away from zero, as the runtime's number formatting does. A tie's exact
  // expansion ends with a 5 right after the kept decimals; 25 more digits rule out near-ties.
  if (decimals < 100) {
    auto probe = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, decimals + 26);
    if (probe.ec == std::errc()) {
      // These are the 26 digits after the kept decimals. For 0.125 with two decimals they are a 5
      // followed by 25 zeros, an exact tie. to_chars would round it to the even 0.12; stepping to
      // the next double above makes it 0.13.
      std::string_view tail(probe.ptr - 26, 26);
      if (tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string_view::npos)
        magnitude = std::nextafter(magnitude, HUGE_VAL);
    }
  }
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, decimals);
  std::string_view text(buf, res.ptr - buf);
  bool allZero = text.find_first_not_of("0.") == std::string_view::npos;
  // A negative value that rounds to nothing loses its sign: -0.001 with two decimals is "0.00".
  if (value < 0 && !allZero) out.push_back('-');
  size_t dot = text.find('.');
  std::string_view intPart = text.substr(0, dot);
  if (groups) {
    for (size_t i = 0; i < intPart.size(); ++i) {
      // A comma goes before each digit that has a multiple of three digits left, counting itself,
      // but never in front of the first: 1234567 becomes 1,234,567.
      if (i > 0 && (intPart.size() - i) % 3 == 0) out.push_back(',');
      out.push_back(intPart[i]);
    }
  } else {
    out.append(intPart);
  }
  if (dot != std::string_view::npos) out.append(text.substr(dot));
  return out;
}

std::string IntegerDigits(uint64_t magnitude, bool negative, int minDigits) {
  char buf[32];
  auto res = std::to_chars(buf, buf + 32, magnitude);
  std::string out;
  if (negative) out.push_back('-');
  // The sign does not count towards minDigits: -5 with 3 gives "-005". The absent precision, -1,
  // adds no zeros.
  for (int k = static_cast<int>(res.ptr - buf); k < minDigits; ++k) out.push_back('0');
  out.append(buf, res.ptr);
  return out;
}

std::string HexDigits(uint64_t bits, bool upper, int minDigits) {
  char buf[32];
  auto res = std::to_chars(buf, buf + 32, bits, 16);
  std::string out;
  // Pads only: 255 with 4 gives "00FF", and a longer number keeps all its digits.
  for (int k = static_cast<int>(res.ptr - buf); k < minDigits; ++k) out.push_back('0');
  for (char* p = buf; p < res.ptr; ++p) out.push_back(upper ? static_cast<char>(std::toupper(*p)) : *p);
  return out;
}

std::string ScientificText(double value, int decimals, char e) {
  std::string out;
  if (AppendNonFinite(out, value)) return out;
  // One digit stands before the point, hence decimals + 1 significant digits.
  Digits g = ToDigits(value, decimals + 1);
  if (std::signbit(value) && !(g.count == 1 && g.d[0] == '0')) out.push_back('-');
  out.push_back(g.d[0]);
  if (decimals > 0) {
    out.push_back('.');
    // Fills back the zeros that ToDigits stripped, so 1500 with two decimals gives "1.50E+003".
    for (int i = 1; i <= decimals; ++i) out.push_back(i < g.count ? g.d[i] : '0');
  }
  out.push_back(e);
  AppendExponent(out, g.exponent, 3);
  return out;
}

}  // namespace

// precision serves twice, as the number of significant digits and as the exponent at which
// scientific notation starts: 123456 with precision 3 gives "1.23E+05". Zero is written apart to
// keep the sign of -0.
void AppendGeneral(std::string& out, double value, int precision) {
  if (AppendNonFinite(out, value)) return;
  if (value == 0) {
    out.append(std::signbit(value) ? "-0" : "0");
    return;
  }
  Digits g = ToDigits(value, precision);
  AppendLayout(out, value < 0, g, precision);
}

void AppendText(std::string& out, double value) {
  if (AppendNonFinite(out, value)) return;
  if (value == 0) {
    out.append(std::signbit(value) ? "-0" : "0");
    return;
  }
  // A normal double is finer than 15 digits, so shortest digits that fit in 15 are exactly the
  // value rounded to 15 digits. Subnormals are coarser: they are always rounded to 15.
  Digits g;
  if (std::fabs(value) < std::numeric_limits<double>::min()) {
    g = ToDigits(value, 15);
  } else {
    g = ShortestDigits(value);
    // 0.1 + 0.2 needs 17 digits to round-trip, so it is rounded again from the value itself and
    // prints as 0.3.
    if (g.count > 15) g = ToDigits(value, 15);
  }
  AppendLayout(out, value < 0, g, 15);
}

// Aims at the value rounded to 7 digits, as the double overload does with 15. The shortest digits
// are kept only if proved equal to that rounding; otherwise ToDigits computes it. Near 9e9
// neighbouring floats are 1024 apart but the 7-digit step is 1000, so having 7 digits or fewer
// proves nothing by itself.
void AppendText(std::string& out, float value) {
  if (AppendNonFinite(out, value)) return;
  if (value == 0) {
    out.append(std::signbit(value) ? "-0" : "0");
    return;
  }
  // A float can be coarser than the 7-digit grid, so its shortest digits are the rounded value
  // only when the float lies clearly within half a grid step of them.
  Digits g = ShortestDigits(value);
  bool exact = false;
  if (g.count <= 7) {
    // Powers of ten up to 1e22 are exact doubles; the quotient or product is off by one rounding
    // at most, far inside the margin below.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    uint64_t m = 0;
    for (int i = 0; i < g.count; ++i) m = m * 10 + static_cast<uint64_t>(g.d[i] - '0');
    // Reads the digits as one integer m with value m times ten to the scale: 12.5 has digits "125"
    // and exponent 1, so m is 125 and scale is -1.
    const int scale = g.exponent - (g.count - 1);
    int e = g.exponent;
    double shortest = static_cast<double>(m);
    if (scale >= 0 && scale <= 22)
      shortest *= kPow10[scale];
    else if (scale < 0 && scale >= -22)
      shortest /= kPow10[-scale];
    else
      shortest *= std::pow(10.0, scale);
    // The grid step at the float's own exponent: a shortest form that rounded up to a power of
    // ten sits one decade above it.
    const double magnitude = std::fabs(static_cast<double>(value));
    if (g.count == 1 && g.d[0] == '1' && magnitude < shortest) --e;
    // Seven significant digits end six places below the first: for 12.5 the exponent is 1 and the
    // step is 1e-5.
    const int stepExponent = e - 6;
    const double step = stepExponent >= 0 && stepExponent <= 22   ? kPow10[stepExponent]
                        : stepExponent < 0 && stepExponent >= -22 ? 1.0 / kPow10[-stepExponent]
                                                                  : std::pow(10.0, stepExponent);
    // Half a step would be the true limit; 0.49 leaves room for the rounding of shortest and step.
    // A doubtful case only costs the extra ToDigits call.
    exact = std::fabs(magnitude - shortest) < 0.49 * step;
  }
  if (!exact) g = ToDigits(value, 7);
  AppendLayout(out, value < 0, g, 7);
}

std::string ToText(double value) {
  std::string out;
  AppendText(out, value);
  return out;
}

std::string ToText(float value) {
  std::string out;
  AppendText(out, value);
  return out;
}

std::string FormatGeneral(double value, int precision) {
  std::string out;
  AppendGeneral(out, value, precision);
  return out;
}

void AppendInteger(std::string& out, int64_t value) {
  // Room enough: the longest value, INT64_MIN, takes 20 characters with its sign.
  char buf[24];
  auto res = std::to_chars(buf, buf + 24, value);
  out.append(buf, res.ptr);
}

void AppendInteger(std::string& out, uint64_t value) {
  char buf[24];
  auto res = std::to_chars(buf, buf + 24, value);
  out.append(buf, res.ptr);
}

std::string ToText(int64_t value) {
  std::string out;
  AppendInteger(out, value);
  return out;
}

std::string ToText(uint64_t value) {
  std::string out;
  AppendInteger(out, value);
  return out;
}

std::string ToRoundTripText(double value) {
  std::string out;
  if (AppendNonFinite(out, value)) return out;
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  Digits g = ShortestDigits(value);
  // The limit grows with the digit count so that an integer whose digits are all significant stays
  // plain: 1234567890123456 has 16 digits and exponent 15, and a fixed limit of 15 would make it
  // scientific.
  AppendLayout(out, value < 0, g, std::max(15, g.count));
  return out;
}

std::string ToRoundTripText(float value) {
  std::string out;
  if (AppendNonFinite(out, value)) return out;
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // Shortest digits of the float itself, not of its double widening.
  Digits g = ShortestDigits(value);
  // For 16777216 the limit becomes 8, so it is written in full, whereas ToText rounds it to
  // 1.677722E+07.
  AppendLayout(out, value < 0, g, std::max(7, g.count));
  return out;
}

// isFloat says that value was widened from a float. It affects the empty format, the default
// precision of "G", and "R"; the other letters treat both kinds alike.
std::string FormatNumber(double value, std::string_view format, bool isFloat) {
  if (format.empty()) return isFloat ? ToText(static_cast<float>(value)) : ToText(value);
  char letter;
  int precision;
  if (!ParseStandard(format, letter, precision)) BadFormat();
  switch (letter) {
    case 'N':
    case 'n':
      return FixedText(value, precision < 0 ? 2 : precision, true);
    case 'F':
    case 'f':
      return FixedText(value, precision < 0 ? 2 : precision, false);
    case 'E':
    case 'e':
      return ScientificText(value, precision < 0 ? 6 : precision, letter);
    case 'G':
    case 'g': {
      // "G0" counts as "G" without a precision. Passing 0 on would ask ToDigits for shortest
      // digits and set the scientific limit to 0.
      int p = precision <= 0 ? (isFloat ? 7 : 15) : precision;
      std::string s = FormatGeneral(value, p);
      if (letter == 'g')
        for (char& c : s)
          if (c == 'E') c = 'e';
      return s;
    }
    case 'R':
    case 'r':
      return isFloat ? ToRoundTripText(static_cast<float>(value)) : ToRoundTripText(value);
    case 'P':
    case 'p':
      // Scaling comes before rounding: 0.125 with "P1" gives "12.5 %".
      return FixedText(value * 100, precision < 0 ? 2 : precision, true) + " %";
    case 'D':
    case 'd':
    case 'X':
    case 'x':
      // Integer-only specifiers on a floating-point value.
      BadFormat();
    default:
      BadFormat();
  }
}

std::string FormatNumber(int64_t value, std::string_view format) {
  if (format.empty()) return ToText(value);
  char letter;
  int precision;
  if (!ParseStandard(format, letter, precision)) BadFormat();
  // Negated as unsigned because the magnitude of INT64_MIN does not fit an int64_t.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  switch (letter) {
    case 'D':
    case 'd':
      return IntegerDigits(magnitude, value < 0, precision);
    case 'X':
    case 'x':
      // Uses the two's complement bits rather than the magnitude, so -1 gives sixteen F digits and
      // no sign.
      return HexDigits(static_cast<uint64_t>(value), letter == 'X', precision);
    case 'G':
    case 'g':
      // Without a precision every digit is kept, unlike the double version, which would round to
      // 15.
      if (precision <= 0) return ToText(value);
      return FormatNumber(static_cast<double>(value), format);
    default:
      // The remaining letters share the double code, so 1234 with "N" gives "1,234.00". A letter
      // unknown there throws from that call.
      return FormatNumber(static_cast<double>(value), format);
  }
}

std::string FormatNumber(uint64_t value, std::string_view format) {
  if (format.empty()) return ToText(value);
  char letter;
  int precision;
  if (!ParseStandard(format, letter, precision)) BadFormat();
  switch (letter) {
    case 'D':
    case 'd':
      // Same letters as the signed overload, but with no sign to split off, so the full unsigned
      // range prints as it is.
      return IntegerDigits(value, false, precision);
    case 'X':
    case 'x':
      return HexDigits(value, letter == 'X', precision);
    case 'G':
    case 'g':
      if (precision <= 0) return ToText(value);
      return FormatNumber(static_cast<double>(value), format);
    default:
      return FormatNumber(static_cast<double>(value), format);
  }
}

}  // namespace engine
