// A power that a formula stores at once.
//
// The library's power of an extended base and exponent takes about 450 ns,
// most of it spent making the extended result good to its last bit.  Where
// the power goes straight into a stored value (a unit hydrograph's
// ordinate ratio, a zone's travel time), only the single-precision value
// stored counts, and that is decided long before the last bit: the x87
// unit's own logarithm and power place the library's result within a
// narrow interval, and when the formula stores the same value from both
// ends of it, that value is what it would store from the library's result.
// Only a result near the middle of two single-precision values (about one
// in thirty million) is left to the library.
#pragma once

#include "arith/real.h"

namespace df {

namespace fp_detail {

// An interval [lo, hi] that holds the library's power of `base` and
// `exponent`, for a positive base and a power between 2^-64 and 2^64;
// false, with nothing set, for any other.
bool power_bounds(long double base, long double exponent, long double& lo, long double& hi);

// The single-precision value that both `a` and `b` round to, when it is the
// same and a normal number or zero (so that rounding raises no condition).
bool one_stored_value(long double a, long double b, float& f);

}  // namespace fp_detail

// `formula(pow(base, exponent))` stored, for a formula of the power that
// only multiplies and divides it by finite stored values and constants, and
// so never decreases or never increases with it: the same value, and the
// same reports when a condition arises, as storing it directly.
template <class Formula>
real stored_from_power(X base, X exponent, Formula formula) {
  check_fp(base.v, exponent.v);
  long double lo = 0.0L;
  long double hi = 0.0L;
  float f = 0.0f;
  if (fp_detail::power_bounds(base.v, exponent.v, lo, hi) &&
      fp_detail::one_stored_value(X(formula(X(lo))).v, X(formula(X(hi))).v, f))
    return real(f);
  return real(X(formula(pow(base, exponent))));
}

// pow(base, exponent) stored.
inline real stored_power(X base, X exponent) {
  return stored_from_power(base, exponent, [](X p) { return p; });
}

}  // namespace df
