#include "arith/real.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "errors/error.h"

namespace df {

void clear_fp() { std::feclearexcept(FE_ALL_EXCEPT); }

namespace fp_detail {

unsigned raised_portably(unsigned mask) {
  return static_cast<unsigned>(std::fetestexcept(static_cast<int>(mask)));
}

void raise_flags(unsigned raised) {
  static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08 &&
                    FE_UNDERFLOW == kUnderflow,
                "the failure flags are read at their hardware positions");
  clear_fp();
  // An infinity from a division by zero or an overflow is what usually makes
  // a later operation invalid, so those two name the first condition.
  if (raised & FE_DIVBYZERO) raise_fp(FpKind::DivideByZero);
  if (raised & FE_OVERFLOW) raise_fp(FpKind::Overflow);
  raise_fp(FpKind::Invalid);
}

}  // namespace fp_detail

namespace fp_detail {

void raise_out_of_range() { raise_fp(FpKind::Invalid); }

#if !((defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64)
int32_t truncated(long double x) { return static_cast<int32_t>(std::trunc(x)); }
#endif

}  // namespace fp_detail

X log10(X x) {
  check_fp(x.v);
  if (x.v < 0.0L) raise_math("log10", MathKind::Domain);
  if (x.v == 0.0L) raise_math("log10", MathKind::Singularity);
  return X(std::log10(x.v));
}

X pow(X base, X exponent) {
  check_fp(base.v, exponent.v);
  const long double b = base.v;
  const long double e = exponent.v;
  if (b < 0.0L && std::trunc(e) != e) raise_math("pow", MathKind::Domain);
  if (b == 0.0L && e < 0.0L) raise_math("pow", MathKind::Singularity);
  // A power of 1 is 1 whatever the exponent, the library's result too: the
  // ordinate at the peak time of a unit hydrograph asks for it.
  const long double r = b == 1.0L ? 1.0L : std::pow(b, e);
  if (std::isinf(r) || std::fabs(r) > std::numeric_limits<double>::max()) {
    clear_fp();
    raise_math("pow", MathKind::Overflow);
  }
  // A result too small to represent is not reported.  The library call that
  // clears the flag rewrites the x87 environment, so it is made only when
  // the flag is up.
  if (fp_detail::raised_among(fp_detail::kUnderflow, r, r)) std::feclearexcept(FE_UNDERFLOW);
  return X(r);
}

}  // namespace df
