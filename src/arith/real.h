// The arithmetic model of the program.
//
// Every quantity is stored in single precision; between two stores an
// expression is evaluated with a 64-bit significand (the x87 extended format,
// `long double` on x86-64), and rounded to single precision when the result is
// stored.  The integer results of several formulas (NRAIN, NS, chart heights)
// depend on exactly this, so formulas are written with two types:
//
//   real  - a stored single-precision value (a named variable, an array cell);
//   X     - a value under evaluation, in extended precision.
//
// Arithmetic on `real` yields `X`; assigning an `X` to a `real` rounds it to
// single precision and checks the floating-point conditions (invalid, divide
// by zero, overflow), ending the run with the matching report when one arose.
// Constants are written as float literals (0.2f), which promote exactly:
//
//   S = X(25400.0f) / CN - 254.0f;
//   REFF(I, J) = (P - 0.2f * S) * (P - 0.2f * S) / (P + 0.8f * S);
//
// A `double` literal does not compile in such an expression, so a constant
// cannot silently carry more precision than the old program's constants had.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace df {

namespace fp_detail {

// The sticky flags that end a run: invalid, divide by zero and overflow.
// They have the same bit positions in the x87 status word, in MXCSR and in
// <cfenv> (FE_INVALID 1, FE_DIVBYZERO 4, FE_OVERFLOW 8).
constexpr unsigned kFailures = 0x01u | 0x04u | 0x08u;

// Underflow: a result too small to represent, never an error.
constexpr unsigned kUnderflow = 0x10u;

// fetestexcept(mask), for other hosts.
unsigned raised_portably(unsigned mask);

// The flags among `mask` raised so far in either unit, once `a` and `b` (the
// values about to be compared or converted) have been computed.  Every store
// and every comparison asks, so this reads the x87 status word (fnstsw) and
// MXCSR (stmxcsr), the two registers that fetestexcept reads, inline.  The
// values are inputs of both reads so that their arithmetic cannot be
// scheduled after the flags are read.  Every stored value has been checked
// by its own store, so nothing in memory is waited for: the values that the
// neighbouring code keeps in registers stay there.
inline unsigned raised_among(unsigned mask, long double a, long double b) {
#if defined(__x86_64__) || defined(__i386__)
  unsigned short status = 0;
  unsigned int mxcsr = 0;
  __asm__ volatile("fnstsw %0" : "=a"(status) : "f"(a), "f"(b));
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr) : "f"(a), "f"(b));
  return (status | mxcsr) & mask;
#else
  (void)a;
  (void)b;
  return raised_portably(mask);
#endif
}

// The failure flags raised so far.
inline unsigned raised(long double a, long double b) { return raised_among(kFailures, a, b); }

// Ends the run with the report of the first condition among `flags`.
[[noreturn]] void raise_flags(unsigned flags);

}  // namespace fp_detail

// Checks the sticky floating-point flags and ends the run with the report of
// the first condition that arose (M6101 invalid, M6103 divide by 0, M6104
// overflow).  Underflow and inexact results are not errors.  A check before
// an operation names the operands it is about to use.
inline void check_fp(long double a = 0.0L, long double b = 0.0L) {
  if (const unsigned flags = fp_detail::raised(a, b)) fp_detail::raise_flags(flags);
}

namespace fp_detail {

// The failure flags raised so far, read after every store to memory before
// it, and so after the arithmetic of every value stored.
inline unsigned raised_after_stores() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned short status = 0;
  unsigned int mxcsr = 0;
  __asm__ volatile("fnstsw %0" : "=a"(status) : : "memory");
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
  return (status | mxcsr) & kFailures;
#else
  return raised_portably(kFailures);
#endif
}

}  // namespace fp_detail

// The one check after a run of real::store_unchecked into memory.
inline void check_fp_after_stores() {
  if (const unsigned flags = fp_detail::raised_after_stores()) fp_detail::raise_flags(flags);
}

// Clears the flags: at the start of a run, so that nothing before it counts.
void clear_fp();

class X {
 public:
  long double v;

  constexpr X(float f) : v(f) {}
  constexpr X(int i) : v(static_cast<long double>(i)) {}
  explicit constexpr X(long double x) : v(x) {}
  X(double) = delete;  // constants are single precision: write 0.2f, not 0.2

  friend X operator+(X a, X b) { return X(a.v + b.v); }
  friend X operator-(X a, X b) { return X(a.v - b.v); }
  friend X operator*(X a, X b) { return X(a.v * b.v); }
  friend X operator/(X a, X b) { return X(a.v / b.v); }
  friend X operator-(X a) { return X(-a.v); }

  // Comparisons check the flags first, so that a failed operation whose
  // result is only compared still ends the run where it failed.
  friend bool operator<(X a, X b) { check_fp(a.v, b.v); return a.v < b.v; }
  friend bool operator>(X a, X b) { check_fp(a.v, b.v); return a.v > b.v; }
  friend bool operator<=(X a, X b) { check_fp(a.v, b.v); return a.v <= b.v; }
  friend bool operator>=(X a, X b) { check_fp(a.v, b.v); return a.v >= b.v; }
  friend bool operator==(X a, X b) { check_fp(a.v, b.v); return a.v == b.v; }
};

#if defined(__x86_64__)
namespace fp_detail {

// The failure flags raised so far, once the single value `f` has been
// rounded.  The rounded value is an input of both reads, so the rounding
// (which may overflow) is done before them, in a register or in memory as
// the compiler likes: a store costs no trip through memory and no reload of
// what the store's neighbours keep in registers.
inline unsigned raised_after(float f) {
  unsigned short status = 0;
  unsigned int mxcsr = 0;
  __asm__ volatile("fnstsw %0" : "=a"(status) : "xm"(f));
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr) : "xm"(f));
  return (status | mxcsr) & kFailures;
}

}  // namespace fp_detail

// Rounds an extended value to single precision and checks the flags.  A
// float lives in an SSE register here, so it is single when it is there.
inline float store(X x) {
  const float f = static_cast<float>(x.v);
  if (const unsigned flags = fp_detail::raised_after(f)) fp_detail::raise_flags(flags);
  return f;
}
#else
// Rounds an extended value to single precision and checks the flags.  A
// float may be held wider than single in an x87 register: the volatile slot
// rounds it, and the flags are read after every store before them.
inline float store(X x) {
  volatile float f = static_cast<float>(x.v);
  check_fp_after_stores();
  return f;
}
#endif

class real {
 public:
  float v = 0.0f;

  constexpr real() = default;
  constexpr real(float f) : v(f) {}
  explicit real(X x) : v(store(x)) {}  // a store is always written out
  real(int) = delete;     // write 1.0f: an integer is converted with X(i)
  real(double) = delete;  // constants are single precision

  real& operator=(X x) { v = store(x); return *this; }
  real& operator=(float f) { v = f; return *this; }

  // Rounds to single precision and leaves the flags to one check after a
  // run of such stores (check_fp_after_stores, or check_fp with the last
  // value).  Only for a run that follows a checked store or comparison, so
  // that no failure is pending when it begins, and whose every value is a
  // sum or a product of finite stored values: such a value can fail only by
  // overflowing, the overflow flag stays up, and no later sum or product of
  // finite values raises a condition reported before it.  The one check
  // then ends the run with the report the first failing store would have
  // given, provided nothing is written in between.
  void store_unchecked(X x) { v = static_cast<float>(x.v); }

  operator X() const { return X(v); }
  explicit operator float() const { return v; }
};

// A comparison of two stored values reads no flags: each value was checked
// when it was stored (or read from a card), so nothing can be pending from
// it.  For the loops that compare one stored value with many (the peak of a
// hydrograph, the full scale of a chart), where a read a comparison would
// cost more than the comparison.
inline bool stored_at_least(const real& a, const real& b) { return a.v >= b.v; }
inline bool stored_above(const real& a, const real& b) { return a.v > b.v; }

// |a - b| < bound for stored values, the difference in extended precision:
// the difference of two finite values cannot overflow there, nor be
// invalid, so no flag is read either.
inline bool stored_within(const real& a, const real& b, float bound) {
  const long double d = static_cast<long double>(a.v) - static_cast<long double>(b.v);
  return (d < 0.0L ? -d : d) < static_cast<long double>(bound);
}

// Arithmetic on stored values is extended: real op real is X op X.
inline X operator+(real a, real b) { return X(a) + X(b); }
inline X operator-(real a, real b) { return X(a) - X(b); }
inline X operator*(real a, real b) { return X(a) * X(b); }
inline X operator/(real a, real b) { return X(a) / X(b); }
inline X operator-(real a) { return -X(a); }
inline bool operator<(real a, real b) { return X(a) < X(b); }
inline bool operator>(real a, real b) { return X(a) > X(b); }
inline bool operator<=(real a, real b) { return X(a) <= X(b); }
inline bool operator>=(real a, real b) { return X(a) >= X(b); }
inline bool operator==(real a, real b) { return X(a) == X(b); }

namespace fp_detail {

// The M6101 report of a conversion to an integer out of the 32-bit range.
[[noreturn]] void raise_out_of_range();

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// The integer part of an extended value of magnitude below 2^31, taken from
// its bits: the x87 conversion would need the control word switched to
// truncation and back, and the library's trunc is a call.  The 64-bit
// significand carries its leading one explicitly, so the integer part is the
// significand shifted right by 63 less the exponent.
inline int32_t truncated(long double x) {
  unsigned char bytes[sizeof x];
  std::memcpy(bytes, &x, sizeof x);
  uint64_t significand = 0;
  uint16_t sign_exponent = 0;
  std::memcpy(&significand, bytes, sizeof significand);
  std::memcpy(&sign_exponent, bytes + sizeof significand, sizeof sign_exponent);
  const int exponent = (sign_exponent & 0x7fff) - 16383;
  if (exponent < 0) return 0;
  const auto magnitude = static_cast<int64_t>(significand >> (63 - exponent));
  return static_cast<int32_t>((sign_exponent & 0x8000) != 0 ? -magnitude : magnitude);
}
#else
int32_t truncated(long double x);
#endif

}  // namespace fp_detail

// A real converted to an integer is truncated toward zero.  A value outside
// the 32-bit range is an invalid operation (M6101).  The integer part lies
// in range exactly when the value lies strictly between -2^31 - 1 and 2^31.
inline int32_t to_int(X x) {
  check_fp(x.v);
  if (!(x.v > -2147483649.0L && x.v < 2147483648.0L)) fp_detail::raise_out_of_range();
  return fp_detail::truncated(x.v);
}

// The two functions of the mathematical library that the formulas use.  Their
// domain, singularity and overflow errors end the run with the M620x reports
// ("log10" / "pow" and the kind) before the library is called.
X log10(X x);
X pow(X base, X exponent);

}  // namespace df
