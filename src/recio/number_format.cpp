#include "recio/number_format.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recio/item.h"

namespace df {
namespace number_detail {
namespace {

using u128 = unsigned __int128;

constexpr u128 kU128Max = ~static_cast<u128>(0);

constexpr std::array<u128, 56> make_pow5() {
  std::array<u128, 56> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 5;
  return p;
}

constexpr std::array<u128, 39> make_pow10() {
  std::array<u128, 39> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
  return p;
}

// The largest mantissa that can be multiplied by 5^k without overflow.
constexpr std::array<u128, 56> make_mantissa_limit() {
  constexpr auto pow5 = make_pow5();
  std::array<u128, 56> lim{};
  for (std::size_t k = 0; k < lim.size(); ++k) lim[k] = kU128Max / pow5[k];
  return lim;
}

constexpr auto kPow5 = make_pow5();
constexpr auto kPow10 = make_pow10();
constexpr auto kMantissaLimit = make_mantissa_limit();

// A finite float's magnitude as mantissa * 2^exp2, exactly (a subnormal has
// no implicit bit; zero has mantissa 0).
struct Binary {
  std::uint32_t mantissa;
  int exp2;
};

Binary binary_of(float magnitude) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(magnitude) & 0x7fffffffu;
  const int biased = static_cast<int>(bits >> 23);
  const std::uint32_t fraction = bits & 0x7fffffu;
  if (biased == 0) return {fraction, -149};
  return {fraction | 0x800000u, biased - 150};
}

// Digits of n > 0: the bit length gives the count or one more (1233/4096
// is just below log10(2)), and one comparison settles it.
int decimal_length(u128 n) {
  const auto high = static_cast<std::uint64_t>(n >> 64);
  const int bits = high != 0 ? 128 - std::countl_zero(high)
                             : 64 - std::countl_zero(static_cast<std::uint64_t>(n));
  const int t = (bits * 1233) >> 12;
  return t + (n >= kPow10[t] ? 1 : 0);
}

void set_leading_digits(std::uint32_t lead, Decimal& out) {
  for (int k = Decimal::kDigits - 1; k >= 0; --k) {
    out.digit[k] = static_cast<std::uint8_t>(lead % 10);
    lead /= 10;
  }
}

// The leading kDigits digits of n (n > 0), by one division.
std::uint32_t leading_digits(u128 n, int len) {
  const int drop = len - Decimal::kDigits;
  if (drop <= 0) return static_cast<std::uint32_t>(n * kPow10[-drop]);
  if ((n >> 64) == 0)
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(n) /
                                      static_cast<std::uint64_t>(kPow10[drop]));
  return static_cast<std::uint32_t>(n / kPow10[drop]);
}

// The common case of the report, a value with a fraction between about 1e-5
// and 2^24: the leading digits are floor(m * 10^s / 2^k) with s = 8 - E,
// which fits 64 bits.  E is estimated from the binary exponent and corrected
// by the size of the result.
bool leading_digits_of_fraction(std::uint32_t mantissa, int k, Decimal& out) {
  constexpr std::uint64_t kLow = 10000000;    // 10^7: eight digits at least
  constexpr std::uint64_t kHigh = 100000000;  // 10^8: eight digits at most
  if (k >= 64) return false;
  const int bits = 32 - std::countl_zero(mantissa);
  int exp10 = (((bits - 1 - k) * 1233) >> 12) + 1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int s = Decimal::kDigits - exp10;
    if (s < 0 || s > 12) return false;  // 2^24 * 10^12 < 2^64
    const std::uint64_t lead =
        (static_cast<std::uint64_t>(mantissa) * static_cast<std::uint64_t>(kPow10[s])) >> k;
    if (lead >= kHigh) {
      ++exp10;
    } else if (lead < kLow) {
      --exp10;
    } else {
      set_leading_digits(static_cast<std::uint32_t>(lead), out);
      out.exp = exp10;
      return true;
    }
  }
  return false;
}

}  // namespace

bool decimal_fast(float magnitude, Decimal& out) {
  out = Decimal{};
  auto [mantissa, exp2] = binary_of(magnitude);
  if (mantissa == 0) return true;
  const int tz = std::countr_zero(mantissa);
  mantissa >>= tz;
  exp2 += tz;

  if (exp2 < 0 && leading_digits_of_fraction(mantissa, -exp2, out)) return true;

  // value = n / 10^scale exactly, since 2^-k = 5^k / 10^k.
  u128 n = mantissa;
  int scale = 0;
  if (exp2 >= 0) {
    n <<= exp2;  // at most 24 + 104 bits
  } else {
    const int k = -exp2;
    if (k >= static_cast<int>(kPow5.size()) || n > kMantissaLimit[k]) return false;
    n *= kPow5[k];
    scale = k;
  }
  const int len = decimal_length(n);
  set_leading_digits(leading_digits(n, len), out);
  out.exp = len - scale;
  return true;
}

void decimal_exact(float magnitude, Decimal& out) {
  out = Decimal{};
  if (magnitude == 0.0f) return;
  // A float has at most 112 significant decimal digits, and glibc prints the
  // exact binary value, so this precision never rounds.
  char text[160];
  std::snprintf(text, sizeof text, "%.*e", 120, static_cast<double>(magnitude));
  const char* p = text;
  int count = 0;
  // "d.ddd...e-xx"; the decimal point is skipped whatever character it is.
  while (*p != '\0' && *p != 'e') {
    if (*p >= '0' && *p <= '9' && count < Decimal::kDigits)
      out.digit[count++] = static_cast<std::uint8_t>(*p - '0');
    ++p;
  }
  int exp10 = 0;
  if (*p == 'e') exp10 = static_cast<int>(std::strtol(p + 1, nullptr, 10));
  out.exp = exp10 + 1;
}

Decimal decimal_digits(float magnitude) {
  Decimal d;
  if (!decimal_fast(magnitude, d)) decimal_exact(magnitude, d);
  return d;
}
}  // namespace number_detail

namespace {

char* fill(char* out, int width, char c) {
  std::memset(out, c, static_cast<std::size_t>(width));
  return out + width;
}

// Copies the text right-justified into the field, or fills the field with
// asterisks when it is too long.
char* put_justified(char* out, const char* text, int len, int width) {
  if (len > width) return fill(out, width, '*');
  char* p = fill(out, width - len, ' ');
  std::memcpy(p, text, static_cast<std::size_t>(len));
  return p + len;
}

// The kept digits of a real field after rounding on the digit that follows
// them; `carried` when rounding made one more leading digit.
struct Kept {
  std::uint8_t digit[number_detail::Decimal::kDigits] = {};
  int count = 0;
  bool carried = false;
  bool all_zero = true;

  char at(int k) const { return static_cast<char>('0' + (k < count ? digit[k] : 0)); }
};

Kept keep_and_round(const number_detail::Decimal& dec, int keep) {
  Kept kept;
  kept.count = keep;
  for (int k = 0; k < keep; ++k) kept.digit[k] = dec.digit[k];
  if (dec.digit[keep] >= 5) {
    int k = keep - 1;
    while (k >= 0 && kept.digit[k] == 9) kept.digit[k--] = 0;
    if (k >= 0) {
      ++kept.digit[k];
    } else {
      // Every kept digit was 9 (or none was kept): 1 followed by zeros.
      for (int j = keep; j > 0; --j) kept.digit[j] = 0;
      kept.digit[0] = 1;
      kept.count = keep + 1;
      kept.carried = true;
    }
  }
  for (int k = 0; k < kept.count; ++k)
    if (kept.digit[k] != 0) kept.all_zero = false;
  return kept;
}

// A value too small to reach the last decimal place: ".00", or "0." for F.0.
char* put_below_last_place(char* out, int width, int digits) {
  const int len = digits == 0 ? 2 : digits + 1;
  if (len > width) return fill(out, width, '*');
  char* p = fill(out, width - len, ' ');
  if (digits == 0) {
    *p++ = '0';
    *p++ = '.';
    return p;
  }
  *p++ = '.';
  return fill(p, digits, '0');
}

// Blanks over the first `width` columns of a field, in a few fixed-size stores that overlap
// where the field is not a multiple of their size (a field is mostly 4 to 10
// columns, too short for a call to memset to pay).
void blank_field(char* out, int width) {
  static constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  if (width >= 8) {
    for (int at = 0; at + 8 < width; at += 8) std::memcpy(out + at, kBlanks, 8);
    std::memcpy(out + width - 8, kBlanks, 8);
  } else if (width >= 4) {
    std::memcpy(out, kBlanks, 4);
    std::memcpy(out + width - 4, kBlanks, 4);
  } else if (width >= 2) {
    std::memcpy(out, kBlanks, 2);
    std::memcpy(out + width - 2, kBlanks, 2);
  } else if (width == 1) {
    *out = ' ';
  }
}

// "00" to "99", for the digits after the point two at a time.
constexpr std::array<char, 200> make_digit_pairs() {
  std::array<char, 200> pairs{};
  for (int k = 0; k < 100; ++k) {
    pairs[2 * k] = static_cast<char>('0' + k / 10);
    pairs[2 * k + 1] = static_cast<char>('0' + k % 10);
  }
  return pairs;
}

constexpr auto kDigitPairs = make_digit_pairs();

constexpr std::uint64_t kPow10Small[] = {1,      10,      100,      1000,      10000,
                                         100000, 1000000, 10000000, 100000000, 1000000000};

// `units` of the last decimal place as a field with `digits` digits after
// the point: nothing before the point below one (".25", ".00"), except the
// digit 0 of an F.0 field ("0.").  The text is written from the right end of
// the field; one that turns out too long for it becomes asterisks.  U is
// 32 bits wide for the values of the tables, where that makes the divisions
// by ten cheaper.
template <class U>
char* put_units(char* out, U units, bool minus, int width, int digits) {
  const int sign = minus ? 1 : 0;
  if (digits + 1 + sign > width) return fill(out, width, '*');
  char* const end = out + width;
  char* p = end;
  int k = 0;
  for (; k + 2 <= digits; k += 2) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * static_cast<std::size_t>(units % 100)], 2);
    units /= 100;
  }
  if (k < digits) {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  *--p = '.';
  if (units != 0 || digits == 0) {
    do {
      if (p - out == sign) return fill(out, width, '*');
      *--p = static_cast<char>('0' + units % 10);
      units /= 10;
    } while (units != 0);
  }
  if (minus) *--p = '-';
  blank_field(out, static_cast<int>(p - out));
  return end;
}

}  // namespace

namespace number_detail {

bool scaled_floor(float magnitude, int power, std::uint64_t& out) {
  const auto [mantissa, exp2] = binary_of(magnitude);
  // magnitude * 10^power = mantissa * 10^power * 2^exp2 exactly; the
  // product is below 2^24 * 10^19 < 2^88, and a right shift is the floor.
  const u128 n = static_cast<u128>(mantissa) * kPow10[power];
  u128 r = 0;
  if (exp2 >= 0) {
    if (exp2 >= 64 || (n >> (64 - exp2)) != 0) return false;
    r = n << exp2;
  } else if (exp2 > -128) {
    r = n >> -exp2;
  }
  if ((r >> 64) != 0) return false;
  out = static_cast<std::uint64_t>(r);
  return true;
}

char* put_real_by_digits(char* out, float value, int width, int digits) {
  if (!std::isfinite(value)) return fill(out, width, '*');
  const bool is_zero = value == 0.0f;
  const Decimal dec = decimal_digits(std::fabs(value));
  int F = is_zero ? 0 : dec.exp;  // integer digits
  int N = F + digits;             // digits to show
  if (N < 0) return put_below_last_place(out, width, digits);

  const int K = N < 7 ? N : 7;
  const Kept kept = keep_and_round(dec, K);
  if (kept.carried) {
    ++F;
    ++N;
  }
  const bool minus = !is_zero && std::signbit(value) && !kept.all_zero;

  const int lead = F > 0 ? F : (F == 0 && N == 0 ? 1 : 0);  // before the point
  const int zeros = F < 0 ? -F : 0;               // zeros right after it
  const int after = F > 0 ? N - F : N;            // kept digits after those
  const int len = (minus ? 1 : 0) + lead + 1 + zeros + after;
  if (len > width) return fill(out, width, '*');

  char* p = fill(out, width - len, ' ');
  if (minus) *p++ = '-';
  int next = 0;  // the next kept digit to take
  if (F > 0) {
    for (; next < F; ++next) *p++ = kept.at(next);
  } else if (lead == 1) {
    *p++ = '0';
  }
  *p++ = '.';
  p = fill(p, zeros, '0');
  for (int k = 0; k < after; ++k) *p++ = kept.at(next++);
  return p;
}

}  // namespace number_detail

char* put_int(char* out, std::int32_t value, int width) {
  char text[11];
  char* const end = text + sizeof text;
  char* p = end;
  // Widened so that the most negative value has a magnitude too.
  std::uint64_t mag = value < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                                : static_cast<std::uint64_t>(value);
  do {
    *--p = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  if (value < 0) *--p = '-';
  return put_justified(out, p, static_cast<int>(end - p), width);
}

namespace {

// The integer path.  With t = floor(|v| * 10^(d+1)) the rule needs nothing
// more: t holds the value's leading digits D1 .. D(N+1), N being the digits
// to show, or is 0 when N is negative.  For N <= 7 the kept digits are t / 10
// and the digit that rounds is t % 10; for N >= 8 (t of nine digits or more)
// the kept seven and the rounding digit are the leading eight digits of t,
// and every position after them is a zero.  Either way the rounded value is
// a whole number of units of the last decimal place, and the field is that
// number with d digits after the point.  A value whose t would not fit 64
// bits (beyond 10^18 in F7.0) goes by the digit expansion.
char* put_real_general(char* out, float value, int width, int digits) {
  if (!std::isfinite(value)) return fill(out, width, '*');
  std::uint64_t t = 0;
  if (digits > 18 || !number_detail::scaled_floor(std::fabs(value), digits + 1, t))
    return number_detail::put_real_by_digits(out, value, width, digits);
  std::uint64_t unit = 1;  // 10^(N-7): the positions beyond the seven kept
  if (t >= 100000000) {
    int len = 9;
    while (len < 20 && t >= static_cast<std::uint64_t>(number_detail::kPow10[len])) ++len;
    unit = static_cast<std::uint64_t>(number_detail::kPow10[len - 8]);
    t /= unit;
  }
  const std::uint64_t units = (t / 10 + (t % 10 >= 5 ? 1 : 0)) * unit;
  // A value rounded to nothing (N negative included) shows no sign.
  const bool minus = std::signbit(value) && units != 0;
  if (units <= UINT32_MAX)
    return put_units(out, static_cast<std::uint32_t>(units), minus, width, digits);
  return put_units(out, units, minus, width, digits);
}

// A zero of Fw.d: blanks, the point and d zeros (".00"), no sign.
template <int W, int D>
constexpr std::array<char, W> zero_field() {
  std::array<char, W> field{};
  for (int k = 0; k < W; ++k) field[k] = k < W - D - 1 ? ' ' : k == W - D - 1 ? '.' : '0';
  return field;
}

// The fields that nearly every real of the report goes through, F5.1 to
// F10.3, each with its own copy of the integer path above, cut down to what
// can happen in it.  With d at most 4, the significand times 10^(d+1) is
// below 2^24 * 10^5 < 2^41, so for |v| below 2^23 (a negative binary
// exponent) t = floor(|v| * 10^(d+1)) is that product shifted right, in 64
// bits.  While t < 10^8 (at most seven digits shown) no digit is dropped, so
// the rounded units are (t + 5) / 10, below 10^7 + 1; the field is then those
// units with d digits after the point.  Larger values, which show seven
// digits and zeros, and infinities and NaNs (biased exponent 255) take the
// general path.  A width above d + 1 always holds the fraction and a sign.
template <int W, int D>
char* put_fixed_field(char* out, float value) {
  static_assert(D >= 1 && D <= 4 && W > D + 1 && W <= 10);
  constexpr std::uint32_t kScale = static_cast<std::uint32_t>(kPow10Small[D + 1]);
  constexpr std::uint32_t kPoint = static_cast<std::uint32_t>(kPow10Small[D]);
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  // Half the figures of a convolution table are zeros, before the storm's
  // runoff reaches them and after it has passed.
  if ((bits << 1) == 0) {
    static constexpr std::array<char, W> kZero = zero_field<W, D>();
    std::memcpy(out, kZero.data(), W);
    return out + W;
  }
  const std::uint32_t biased = (bits >> 23) & 0xffu;
  if (biased >= 150) return put_real_general(out, value, W, D);
  // A subnormal has no implicit bit and the exponent of biased 1.
  const std::uint32_t mantissa = (bits & 0x7fffffu) | (biased != 0 ? 0x800000u : 0u);
  const std::uint32_t shift = 150 - (biased != 0 ? biased : 1);
  const std::uint64_t product = static_cast<std::uint64_t>(mantissa) * kScale;
  const std::uint64_t t = shift < 64 ? product >> shift : 0;
  if (t >= 100000000) return put_real_general(out, value, W, D);
  const auto units = static_cast<std::uint32_t>((t + 5) / 10);
  // A value rounded to nothing shows no sign.
  const bool minus = (bits >> 31) != 0 && units != 0;
  std::uint32_t whole = units / kPoint;
  std::uint32_t fraction = units - whole * kPoint;
  // The digits before the point that the field has room for, after the
  // point, the fraction and the sign.
  constexpr std::uint32_t kRoom = static_cast<std::uint32_t>(kPow10Small[W - D - 1]);
  constexpr std::uint32_t kRoomSigned = static_cast<std::uint32_t>(kPow10Small[W - D - 2]);
  if (whole >= (minus ? kRoomSigned : kRoom)) return fill(out, W, '*');

  // Written straight into the field: built in a local buffer and copied, the
  // copy's wide loads would wait on the narrow stores before them.
  std::memset(out, ' ', W);
  char* p = out + W;
  if constexpr (D % 2 != 0) {
    *--p = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  for (int k = 0; k < D / 2; ++k) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * (fraction % 100)], 2);
    fraction /= 100;
  }
  *--p = '.';
  // Nothing before the point below one (".25").
  for (; whole >= 100; whole /= 100) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * (whole % 100)], 2);
  }
  if (whole >= 10) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * whole], 2);
  } else if (whole != 0) {
    *--p = static_cast<char>('0' + whole);
  }
  if (minus) *--p = '-';
  return out + W;
}

// A stretch of fields of one shape, the field writer inlined into the loop
// (the rows of the tables are a dozen or more F7.2 side by side).
template <int W, int D>
char* put_fixed_fields(char* out, const Item* items, std::size_t n, std::size_t gap) {
  for (std::size_t k = 0; k < n; ++k) {
    if (k != 0) {
      if (gap == 1) {
        *out++ = ' ';
      } else {
        std::memset(out, ' ', gap);
        out += gap;
      }
    }
    out = put_fixed_field<W, D>(out, items[k].f);
  }
  return out;
}

struct FixedShape {
  RealFieldWriter one;
  RealFieldsWriter stretch;
};

template <int W, int D>
constexpr FixedShape fixed_shape() {
  return {put_fixed_field<W, D>, put_fixed_fields<W, D>};
}

FixedShape fixed_shape_of(int width, int digits) {
  switch (width * 16 + digits) {
    case 4 * 16 + 2: return fixed_shape<4, 2>();
    case 5 * 16 + 1: return fixed_shape<5, 1>();
    case 6 * 16 + 2: return fixed_shape<6, 2>();
    case 6 * 16 + 3: return fixed_shape<6, 3>();
    case 7 * 16 + 1: return fixed_shape<7, 1>();
    case 7 * 16 + 2: return fixed_shape<7, 2>();
    case 8 * 16 + 2: return fixed_shape<8, 2>();
    case 8 * 16 + 3: return fixed_shape<8, 3>();
    case 8 * 16 + 4: return fixed_shape<8, 4>();
    case 9 * 16 + 2: return fixed_shape<9, 2>();
    case 9 * 16 + 3: return fixed_shape<9, 3>();
    case 10 * 16 + 2: return fixed_shape<10, 2>();
    case 10 * 16 + 3: return fixed_shape<10, 3>();
    default: return {nullptr, nullptr};
  }
}

}  // namespace

RealFieldWriter fixed_real_field(int width, int digits) {
  return fixed_shape_of(width, digits).one;
}

RealFieldsWriter fixed_real_fields(int width, int digits) {
  return fixed_shape_of(width, digits).stretch;
}

char* put_real(char* out, float value, int width, int digits) {
  if (digits <= 4) {
    if (const RealFieldWriter fixed = fixed_real_field(width, digits)) return fixed(out, value);
  }
  return put_real_general(out, value, width, digits);
}

}  // namespace df
