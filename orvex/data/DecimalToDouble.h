#pragma once
// Exactly rounded conversion of a decimal w x 10^q (w of at most 19 digits) to the nearest double,
// ties to even, without going through text again: products that fit a double exactly first, then
// the Eisel-Lemire method over 128-bit powers of five. Results that overflow to infinity or
// underflow to zero are left to the caller (false), so its own rules for them hold.
#include <cstdint>
#include <cstring>

#include "orvex/data/PowersOfFive.h"

namespace Orvex::detail {

inline bool DecimalToDouble(uint64_t w, int64_t q, bool negative, double& out) {
  if (w == 0) {
    out = negative ? -0.0 : 0.0;
    return true;
  }
  // Both w and 10^|q| are exact doubles, and one IEEE operation rounds once.
  if (q >= -22 && q <= 22 && w <= (uint64_t{1} << 53)) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double d = static_cast<double>(w);
    d = q < 0 ? d / kPow10[-q] : d * kPow10[q];
    out = negative ? -d : d;
    return true;
  }
  if (q < kPowerOfFiveLow || q > kPowerOfFiveHigh) return false;
  using u128 = unsigned __int128;
  const int lz = __builtin_clzll(w);
  w <<= lz;
  const auto index = static_cast<size_t>(2 * (q - kPowerOfFiveLow));
  u128 product = static_cast<u128>(w) * kPowersOfFive[index];
  uint64_t high = static_cast<uint64_t>(product >> 64), low = static_cast<uint64_t>(product);
  // 55 bits are needed (52 stored, the hidden one, one to round, one of slack); when the bits
  // below them are all ones the second word of the power decides.
  constexpr uint64_t kMask = ~uint64_t{0} >> 55;
  if ((high & kMask) == kMask) {
    const u128 second = static_cast<u128>(w) * kPowersOfFive[index + 1];
    const auto secondHigh = static_cast<uint64_t>(second >> 64);
    low += secondHigh;
    if (secondHigh > low) ++high;
  }
  const int upper = static_cast<int>(high >> 63);
  const int shift = upper + 64 - 52 - 3;
  uint64_t mantissa = high >> shift;
  // The binary exponent of 10^q is about q x log2(10); 152170 + 65536 is log2(10) x 2^16.
  int power2 = static_cast<int>((((152170 + 65536) * q) >> 16) + 63) + upper - lz + 1023;
  if (power2 <= 0) return false;  // subnormal or zero: left to the caller
  // Exactly halfway only happens where 5^q fits one word; then round to even.
  if (low <= 1 && q >= -4 && q <= 23 && (mantissa & 3) == 1 && (mantissa << shift) == high) mantissa &= ~uint64_t{1};
  mantissa += mantissa & 1;
  mantissa >>= 1;
  if (mantissa >= (uint64_t{2} << 52)) {
    mantissa = uint64_t{1} << 52;
    ++power2;
  }
  mantissa &= ~(uint64_t{1} << 52);
  if (power2 >= 0x7FF) return false;  // infinity
  const uint64_t bits = mantissa | (static_cast<uint64_t>(power2) << 52) | (negative ? uint64_t{1} << 63 : 0);
  std::memcpy(&out, &bits, sizeof out);
  return true;
}

}  // namespace Orvex::detail
