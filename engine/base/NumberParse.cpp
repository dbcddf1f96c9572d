/*
 * Turns text into numbers and booleans, and rounds doubles to integers, with range checks
 * throughout. Two internal parsers, one for doubles and one for decimal integers, report a Status
 * instead of throwing. The throwing functions pass a bad Status to Fail, while the Try forms turn
 * it into nullopt, so both families accept the same text. Integers are parsed as an unsigned
 * magnitude plus a sign, and each public function supplies its own limits and applies the sign
 * last.
 */
#include "engine/base/NumberParse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Exception.h"

namespace engine {

namespace {

constexpr const char* kFormatMessage = "Input string was not in a correct format.";

inline bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Only moves the ends of the view, so the result still points into the caller's text and must not
// outlive it.
std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// Keeps malformed text apart from values out of range, because Fail raises a different exception
// for each.
enum class Status { Ok, Format, Overflow };

// Checks the grammar by hand, then lets from_chars do the conversion. out is written only when the
// result is Ok. Values beyond the double range are not failures here, so Overflow is never
// returned.
Status ParseDoubleImpl(std::string_view text, double& out) {
  std::string_view t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    // The sign is taken off because from_chars does not accept "+". A second sign, as in "+-5",
    // then fails the digit count below.
    t.remove_prefix(1);
  }
  // Validate the shape ourselves; from_chars accepts "inf", "nan" and hex forms we must refuse.
  size_t i = 0, intDigits = 0, fracDigits = 0;
  // Tells a true zero such as "0e999" from a number with a real magnitude when from_chars reports
  // a range error.
  bool nonZeroBeforeExp = false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') nonZeroBeforeExp |= t[i++] != '0', ++intDigits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') nonZeroBeforeExp |= t[i++] != '0', ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return Status::Format;
  // Decimal exponent of the first non-zero digit, so an out-of-range result can be told apart
  // as overflow (infinity) or underflow (zero).
  long magnitude = 0;
  {
    size_t firstNonZero = t.find_first_of("123456789");
    size_t dot = t.find('.');
    // Without a dot in the mantissa the integer digits end at i. A dot beyond i, as in "5e1.2", is
    // not part of the mantissa, and the full-length check below rejects such text.
    if (dot == std::string_view::npos || dot > i) dot = i;
    // "123.4" gives 2 and "0.05" gives -2. For an all-zero mantissa the result means nothing,
    // which is why nonZeroBeforeExp is tested first where it is used.
    magnitude = firstNonZero < dot ? static_cast<long>(dot - firstNonZero) - 1 : -static_cast<long>(firstNonZero - dot);
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativeExponent = t[i++] == '-';
    size_t expDigits = 0;
    long exponent = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      // Further digits are still consumed but no longer added, so exponent stays below 1000000 and
      // cannot overflow however long the text is.
      if (exponent < 100000) exponent = exponent * 10 + (t[i] - '0');
      ++i, ++expDigits;
    }
    if (expDigits == 0) return Status::Format;
    magnitude += negativeExponent ? -exponent : exponent;
  }
  if (i != t.size()) return Status::Format;
  double v = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // from_chars leaves v unset on a range error and does not say which end was passed. "1e400"
    // has magnitude 400 and becomes infinity; "1e-400" has -400 and becomes zero.
    v = (!nonZeroBeforeExp || magnitude < 0) ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (res.ec != std::errc() || res.ptr != t.data() + t.size()) {
    return Status::Format;
  }
  // Applied last so that "-0" and negative underflow keep the sign as -0.0.
  out = negative ? -v : v;
  return Status::Ok;
}

// Digits with optional sign; magnitude checked against limit (for negative, limit + 1 allowed).
Status ParseIntegerImpl(std::string_view text, bool allowNegative, uint64_t positiveLimit, uint64_t negativeLimit,
                        bool& negative, uint64_t& magnitude) {
  // On failure magnitude stays unwritten, so callers must test the Status before reading it.
  std::string_view t = Trim(text);
  negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return Status::Format;
  uint64_t m = 0;
  bool overflow = false;
  for (char c : t) {
    if (c < '0' || c > '9') return Status::Format;
    unsigned d = static_cast<unsigned>(c - '0');
    // Rearranged from m * 10 + d > max so that the test itself cannot wrap. After an overflow the
    // loop goes on, because a later bad character must still win: twenty-five nines followed by
    // "x" is a Format failure, not Overflow.
    if (m > (std::numeric_limits<uint64_t>::max() - d) / 10)
      overflow = true;
    else
      m = m * 10 + d;
  }
  if (overflow) return Status::Overflow;
  if (negative) {
    // With negatives disallowed, "-0" still passes because its magnitude is zero.
    if (!allowNegative && m != 0) return Status::Overflow;
    if (m > negativeLimit) return Status::Overflow;
  } else if (m > positiveLimit) {
    return Status::Overflow;
  }
  magnitude = m;
  return Status::Ok;
}

// Call only with a failed Status: anything other than Format is reported as overflow. typeName
// carries its own article, as in "an Int64".
[[noreturn]] void Fail(Status s, const char* typeName) {
  if (s == Status::Format) throw FormatException(kFormatMessage);
  throw OverflowException(std::string("Value was either too large or too small for ") + typeName + ".");
}

}  // namespace

double ParseDouble(std::string_view text) {
  double v;
  Status s = ParseDoubleImpl(text, v);
  if (s != Status::Ok) Fail(s, "a Double");
  return v;
}

int64_t ParseInt64(std::string_view text) {
  bool negative;
  uint64_t m;
  Status s = ParseIntegerImpl(text, true, INT64_MAX, uint64_t(INT64_MAX) + 1, negative, m);
  if (s != Status::Ok) Fail(s, "an Int64");
  // Negating in unsigned arithmetic covers the lowest value: m = 2^63 has no positive int64_t
  // form, but 0 - m converts to INT64_MIN.
  return negative ? static_cast<int64_t>(0 - m) : static_cast<int64_t>(m);
}

uint64_t ParseUInt64(std::string_view text) {
  bool negative;
  uint64_t m;
  Status s = ParseIntegerImpl(text, false, UINT64_MAX, 0, negative, m);
  if (s != Status::Ok) Fail(s, "a UInt64");
  return m;
}

int32_t ParseInt32(std::string_view text) {
  bool negative;
  uint64_t m;
  Status s = ParseIntegerImpl(text, true, INT32_MAX, uint64_t(INT32_MAX) + 1, negative, m);
  if (s != Status::Ok) Fail(s, "an Int32");
  // The negation is done in 64 bits since the magnitude 2147483648 does not fit an int32_t.
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(m)) : static_cast<int32_t>(m);
}

uint64_t ParseHex(std::string_view text) {
  std::string_view t = Trim(text);
  if (t.empty()) throw FormatException(kFormatMessage);
  uint64_t v = 0;
  for (char c : t) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) throw FormatException(kFormatMessage);
    // A set bit in the top four would be lost by the shift. Testing the value rather than counting
    // digits lets any number of leading zeros through. Unlike the decimal parser, this throws at
    // once, before later characters are checked.
    if (v >> 60) throw OverflowException("Value was either too large or too small for a UInt64.");
    v = (v << 4) | static_cast<uint64_t>(d);
  }
  return v;
}

std::optional<double> TryParseDouble(std::string_view text) {
  double v;
  if (ParseDoubleImpl(text, v) != Status::Ok) return std::nullopt;
  return v;
}

std::optional<int64_t> TryParseInt64(std::string_view text) {
  bool negative;
  uint64_t m;
  if (ParseIntegerImpl(text, true, INT64_MAX, uint64_t(INT64_MAX) + 1, negative, m) != Status::Ok) return std::nullopt;
  return negative ? static_cast<int64_t>(0 - m) : static_cast<int64_t>(m);
}

std::optional<int32_t> TryParseInt32(std::string_view text) {
  bool negative;
  uint64_t m;
  if (ParseIntegerImpl(text, true, INT32_MAX, uint64_t(INT32_MAX) + 1, negative, m) != Status::Ok) return std::nullopt;
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(m)) : static_cast<int32_t>(m);
}

int32_t ToInt32(double value) {
  double r = std::nearbyint(value);  // default rounding mode: half to even
  // Written as a negated range test because NaN fails both comparisons and so throws. Rounding
  // comes first: 2147483647.4 is accepted, while 2147483647.5 rounds to 2147483648 and is refused.
  if (!(r >= -2147483648.0 && r <= 2147483647.0))
    throw OverflowException("Value was either too large or too small for an Int32.");
  return static_cast<int32_t>(r);
}

int64_t ToInt64(double value) {
  double r = std::nearbyint(value);
  // The upper bound is exclusive because INT64_MAX is not representable as a double; the nearest
  // one is 2^63, already out of range.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
    throw OverflowException("Value was either too large or too small for an Int64.");
  return static_cast<int64_t>(r);
}

bool ParseBoolean(std::string_view text) {
  std::string_view t = Trim(text);
  // Only a is lowered, so b must be given in lower case.
  auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
  };
  if (equalsIgnoreCase(t, "true")) return true;
  if (equalsIgnoreCase(t, "false")) return false;
  throw FormatException("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
}

}  // namespace engine
