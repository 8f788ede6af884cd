#include "recio/short_decimal.h"

#include <bit>
#include <limits>

namespace df {
namespace {

constexpr std::uint64_t kPowersOfTen[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};
constexpr std::int64_t kLargestPower = 19;

// 10^12 is below 2^40: a numerator of 24 bits more than the denominator
// still fits in 64 bits.
constexpr std::int64_t kSmallestScale = -12;

constexpr int kSignificandBits = 24;  // a float's, its leading one included
constexpr std::uint64_t kLeadingOne = 1ULL << (kSignificandBits - 1);

// A quotient held as the float significand q x 2^-shift, q from 2^23 up
// to 2^24 (the carry of a rounding up, taken back by the caller).
struct Scaled {
  std::uint64_t q;
  int shift;
};

// The quotient num / den to 24 bits, rounded to nearest with halfway cases
// to the even significand.  `q` holds 24 or 25 bits: a 25th is the first
// bit rounded off, and the remainder tells whether anything follows it.
Scaled rounded(std::uint64_t num, std::uint64_t den, int shift) {
  std::uint64_t q = num / den;
  const std::uint64_t rest = num % den;
  bool up = false;
  if (q >= 2 * kLeadingOne) {
    const bool half = (q & 1) != 0;
    q >>= 1;
    --shift;
    up = half && (rest != 0 || (q & 1) != 0);
  } else {
    const std::uint64_t other = den - rest;  // rest > den / 2 exactly when rest > other
    up = rest > other || (rest == other && (q & 1) != 0);
  }
  if (up) ++q;
  if (q == 2 * kLeadingOne) {
    q >>= 1;
    --shift;
  }
  return {q, shift};
}

}  // namespace

bool short_decimal_to_float(std::uint64_t digits, std::int64_t scale, bool minus, float& value) {
  if (digits == 0 || scale < kSmallestScale || scale > kLargestPower) return false;
  std::uint64_t num = digits;
  std::uint64_t den = 1;
  if (scale >= 0) {
    const std::uint64_t power = kPowersOfTen[scale];
    if (num > std::numeric_limits<std::uint64_t>::max() / power) return false;
    num *= power;
  } else {
    den = kPowersOfTen[-scale];
  }
  // num / den x 2^shift lies between 2^23 and 2^25: its integer part is the
  // significand and at most one bit more.  A numerator so shifted has 24
  // bits more than the denominator (at most 64); a denominator shifted
  // instead has at most 40.
  const int shift = kSignificandBits - std::bit_width(num) + std::bit_width(den);
  if (shift >= 0)
    num <<= shift;
  else
    den <<= -shift;
  const Scaled s = rounded(num, den, shift);
  const int biased = kSignificandBits - 1 - s.shift + 127;
  if (biased < 1 || biased > 254) return false;  // beyond these scales: cannot happen
  const std::uint32_t bits = (minus ? 0x80000000u : 0u) |
                             (static_cast<std::uint32_t>(biased) << 23) |
                             static_cast<std::uint32_t>(s.q - kLeadingOne);
  value = std::bit_cast<float>(bits);
  return true;
}

}  // namespace df
