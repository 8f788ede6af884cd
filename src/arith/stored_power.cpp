#include "arith/stored_power.h"

#include <bit>
#include <cfloat>
#include <cstdint>

namespace df::fp_detail {

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

// y = e log2(b) comes from FYL2X within an ulp, below 2^-57 for |y| <= 64;
// 2^y is then 2^n (FSCALE, exact) times 1 + (2^f - 1) (F2XM1 within an ulp,
// and one rounding), f = y - n exact.  The result lies within 2^-57 of the
// true power, as the library's does within 2^-63; the interval is 2^-50 of
// the result to either side, room to spare for both.
bool power_bounds(long double base, long double exponent, long double& lo, long double& hi) {
  // A finite exponent of at most 2^64 keeps e log2(b) finite, far from
  // overflowing.
  if (!(base > 0.0L && base <= LDBL_MAX && exponent >= -0x1p64L && exponent <= 0x1p64L))
    return false;
  long double y;
  __asm__("fyl2x" : "=t"(y) : "0"(base), "u"(exponent) : "st(1)");
  if (!(y >= -64.0L && y <= 64.0L)) return false;
  long double n;
  __asm__("frndint" : "=t"(n) : "0"(y));
  long double m;
  __asm__("f2xm1" : "=t"(m) : "0"(y - n));
  long double r;
  __asm__("fscale" : "=t"(r) : "0"(m + 1.0L), "u"(n));
  const long double margin = r * 0x1p-50L;
  lo = r - margin;
  hi = r + margin;
  return true;
}

#else

bool power_bounds(long double, long double, long double&, long double&) { return false; }

#endif

namespace {

bool rounds_quietly(long double x) {
  const long double magnitude = x < 0.0L ? -x : x;
  return magnitude == 0.0L || (magnitude >= 0x1p-126L && magnitude <= 0x1p127L);
}

}  // namespace

bool one_stored_value(long double a, long double b, float& f) {
  if (!rounds_quietly(a) || !rounds_quietly(b)) return false;
  const float fa = static_cast<float>(a);
  const float fb = static_cast<float>(b);
  if (std::bit_cast<std::uint32_t>(fa) != std::bit_cast<std::uint32_t>(fb)) return false;
  f = fa;
  return true;
}

}  // namespace df::fp_detail
