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

#include <cstdint>
#include <type_traits>

namespace df {

// Checks the sticky floating-point flags and ends the run with the report of
// the first condition that arose (M6101 invalid, M6103 divide by 0, M6104
// overflow).  Underflow and inexact results are not errors.
void check_fp();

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
  friend bool operator<(X a, X b) { check_fp(); return a.v < b.v; }
  friend bool operator>(X a, X b) { check_fp(); return a.v > b.v; }
  friend bool operator<=(X a, X b) { check_fp(); return a.v <= b.v; }
  friend bool operator>=(X a, X b) { check_fp(); return a.v >= b.v; }
  friend bool operator==(X a, X b) { check_fp(); return a.v == b.v; }
};

// Rounds an extended value to single precision and checks the flags.
float store(X x);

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

  operator X() const { return X(v); }
  explicit operator float() const { return v; }
};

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

// A real converted to an integer is truncated toward zero.  A value outside
// the 32-bit range is an invalid operation (M6101).
int32_t to_int(X x);

// The value in double precision, for the few conversions that the report
// asks for at double precision (NS, chart positions): these never round to
// single in between.
inline long double wide(X x) { return x.v; }

// The two functions of the mathematical library that the formulas use.  Their
// domain, singularity and overflow errors end the run with the M620x reports
// ("log10" / "pow" and the kind) before the library is called.
X log10(X x);
X pow(X base, X exponent);

}  // namespace df
