// The power and the base-10 logarithm of the program itself, from the
// static math library: the program then loads no math library at its start,
// which took 45 us of the 0.6 ms that a one-basin deck takes.  Only the
// program is linked so (src/CMakeLists.txt); the Python module and the tests
// call the shared library's functions, which give the same values.
//
// The run settles the domain and the singularity of both functions before
// the call and the overflow after it (arith/real.cpp), so what the library's
// public entries add to the computation, errno and the values they return
// for those cases, never applies: each entry goes straight to it.
#include <cstdint>
#include <cstring>

extern "C" {

long double __ieee754_powl(long double x, long double y);
long double __ieee754_log10l(long double x);

long double powl(long double x, long double y) { return __ieee754_powl(x, y); }
long double log10l(long double x) { return __ieee754_log10l(x); }

// The JSON library's reader of binary formats (a CBOR half float) is
// compiled into the program with ldexp, which the C library and the math
// library both export; the program's own keeps the math library unloaded.
double ldexp(double x, int exponent);

// The power splits its base into a fraction and a power of two with the C
// library's frexpl, by a name the shared C library does not export: the
// same split, of the x87 extended format, here.
long double __frexpl(long double x, int* exponent);

}  // extern "C"

namespace {

// The x87 extended format: a 64-bit significand with its leading bit, then
// the sign and a 15-bit biased exponent.
struct Extended {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
};

Extended parts(long double x) {
  Extended e{};
  std::memcpy(&e.significand, &x, sizeof e.significand);
  std::memcpy(&e.sign_exponent, reinterpret_cast<const char*>(&x) + 8, sizeof e.sign_exponent);
  return e;
}

long double with_sign_exponent(long double x, std::uint16_t sign_exponent) {
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &sign_exponent, sizeof sign_exponent);
  return x;
}

constexpr int kBias = 16382;            // the exponent of a fraction in [0.5, 1), minus 1
constexpr long double kTwo65 = 0x1p65L;  // lifts a subnormal into the normal range

}  // namespace

extern "C" long double __frexpl(long double x, int* exponent) {
  Extended e = parts(x);
  int biased = e.sign_exponent & 0x7fff;
  *exponent = 0;
  if (biased == 0x7fff || (biased == 0 && e.significand == 0)) return x + x;  // inf, NaN, 0
  if (biased == 0) {
    x *= kTwo65;
    e = parts(x);
    biased = e.sign_exponent & 0x7fff;
    *exponent = -65;
  }
  *exponent += biased - kBias;
  return with_sign_exponent(x, static_cast<std::uint16_t>((e.sign_exponent & 0x8000) | kBias));
}

// x times 2 to the exponent, rounded once: exact in the extended format
// (whose range holds every double scaled by any power that does not
// already overflow or vanish), then stored as a double.
extern "C" double ldexp(double x, int exponent) {
  const int e = exponent < -20000 ? -20000 : exponent > 20000 ? 20000 : exponent;
  long double scaled = x;
  const long double power = e;
  asm("fscale" : "+t"(scaled) : "u"(power));
  return static_cast<double>(scaled);
}
