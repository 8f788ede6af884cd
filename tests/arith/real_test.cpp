#include "arith/real.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "arith/stored_power.h"
#include "errors/error.h"

namespace df {
namespace {

class Arithmetic : public ::testing::Test {
 protected:
  void SetUp() override { clear_fp(); }
  void TearDown() override { clear_fp(); }
};

// The quotient is formed at extended precision and truncated: the single
// values of 0.3 and 0.2 lie slightly above the decimal values.
TEST_F(Arithmetic, TruncatedQuotientsSeeTheSingleValues) {
  const real three_tenths = 0.30f;
  const real two_tenths = 0.20f;
  EXPECT_EQ(to_int(X(3) / three_tenths), 9);
  EXPECT_EQ(to_int(X(6) / two_tenths), 29);
  EXPECT_EQ(to_int(X(24) / real(0.5f)), 48);
  EXPECT_EQ(to_int(X(10) / real(3.0f)), 3);
  EXPECT_EQ(to_int(X(-2.5f)), -2);
}

// The truncation agrees with the library's trunc over the whole 32-bit
// range: at its ends, around every whole number near zero, and over
// quotients of pseudo-random single values formed at extended precision.
TEST_F(Arithmetic, TruncationAgreesWithTheLibrary) {
  const long double edges[] = {0.0L, -0.0L, 0.25L, -0.75L, 1.0L, -1.0L, 0.9999999999L,
                               2147483647.0L, 2147483647.999L, -2147483648.0L,
                               -2147483648.999L, 1.0e-4940L, -1.0e-4940L, 4194304.5L,
                               -8388607.5L, 1073741823.75L};
  for (const long double v : edges)
    EXPECT_EQ(to_int(X(v)), static_cast<int32_t>(std::trunc(v))) << static_cast<double>(v);
  for (int i = -300; i <= 300; ++i)
    for (const long double d : {-0.5L, -1.0e-18L, 0.0L, 1.0e-18L, 0.5L}) {
      const long double v = static_cast<long double>(i) + d;
      EXPECT_EQ(to_int(X(v)), static_cast<int32_t>(std::trunc(v))) << i << " " << static_cast<double>(d);
    }
  std::uint32_t state = 12345;
  auto next_float = [&] {
    state = state * 1664525u + 1013904223u;
    // Magnitudes from about 2^-20 to 2^30, both signs.
    const std::uint32_t bits = ((state >> 9) | ((107u + (state >> 2) % 50u) << 23)) ^
                               ((state & 1u) << 31);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  };
  int mismatches = 0;
  for (int k = 0; k < 200000; ++k) {
    const real a = next_float();
    const real b = next_float();
    const X q = a / b;
    if (!(q.v > -2147483649.0L && q.v < 2147483648.0L)) continue;
    if (to_int(q) != static_cast<int32_t>(std::trunc(q.v))) ++mismatches;
    if (to_int(X(a)) != static_cast<int32_t>(std::trunc(a.v))) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
  clear_fp();
}

TEST_F(Arithmetic, IntermediatesAreExtended) {
  // 1e30 * 1e30 overflows single precision but not the evaluation format.
  const real big = 1e30f;
  real r;
  r = big * big / big;
  EXPECT_EQ(r.v, 1e30f);
  // An underflow is no error: the run goes on with zero or a denormal.
  const real tiny = 1e-30f;
  r = tiny * tiny;
  EXPECT_EQ(r.v, 0.0f);
}

TEST_F(Arithmetic, StoreRoundsToSingle) {
  const real third(X(1.0f) / 3.0f);
  EXPECT_EQ(third.v, 1.0f / 3.0f);
  // 0.2 * S formed anew at extended precision differs from a stored product.
  const real S = 63.5f;
  const X anew = 0.2f * S;
  const real stored(0.2f * S);
  EXPECT_NE(anew.v, static_cast<long double>(stored.v));
}

struct ErrorCase {
  const char* name;
  std::function<void()> fails;
  const char* text;
  int status;
};

TEST_F(Arithmetic, ErrorsEndTheRunWithTheirReports) {
  const real zero = 0.0f;
  const real one = 1.0f;
  const real big = 3e38f;
  const ErrorCase cases[] = {
      {"divide", [&] { real r(one / zero); }, "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n", 131},
      {"invalid", [&] { real r(zero / zero); }, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n", 129},
      {"overflow", [&] { real r(big * 10.0f); }, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n", 132},
      {"compare", [&] { volatile bool b = one / zero > one; (void)b; }, "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n", 131},
      {"to_int", [&] { (void)to_int(X(big)); }, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n", 129},
      {"to_int above", [&] { (void)to_int(X(2147483648.0L)); }, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n", 129},
      {"to_int below", [&] { (void)to_int(X(-2147483649.0L)); }, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n", 129},
      {"log10 domain", [&] { (void)log10(X(-1.0f)); }, "\r\nrun-time error M6201: MATH\r\n- log10: DOMAIN error\r\n", 1},
      {"log10 sing", [&] { (void)log10(X(zero)); }, "\r\nrun-time error M6202: MATH\r\n- log10: SING error\r\n", 1},
      {"pow domain", [&] { (void)pow(X(-8.0f), X(0.385f)); }, "\r\nrun-time error M6201: MATH\r\n- pow: DOMAIN error\r\n", 1},
      {"pow sing", [&] { (void)pow(X(zero), X(-0.6f)); }, "\r\nrun-time error M6202: MATH\r\n- pow: SING error\r\n", 1},
      {"pow overflow", [&] { (void)pow(X(big), X(1e30f)); }, "\r\nrun-time error M6203: MATH\r\n- pow: OVERFLOW error\r\n", 1},
      // A power stored at once reports as the power stored directly: a
      // condition pending in the base first, then the power's own, then
      // the store's.
      {"stored power pending", [&] { (void)stored_power(one / zero, X(0.6f)); }, "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n", 131},
      {"stored power domain", [&] { (void)stored_power(X(-8.0f), X(0.385f)); }, "\r\nrun-time error M6201: MATH\r\n- pow: DOMAIN error\r\n", 1},
      {"stored power sing", [&] { (void)stored_power(X(zero), X(-0.6f)); }, "\r\nrun-time error M6202: MATH\r\n- pow: SING error\r\n", 1},
      {"stored power overflow", [&] { (void)stored_power(X(big), X(1e30f)); }, "\r\nrun-time error M6203: MATH\r\n- pow: OVERFLOW error\r\n", 1},
      {"stored power store", [&] { (void)stored_power(X(big), X(1.5f)); }, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n", 132},
      {"stored power formula", [&] { (void)stored_from_power(X(4.0f), X(0.5f), [&](X P) { return P * big; }); }, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n", 132},
  };
  for (const auto& c : cases) {
    clear_fp();
    try {
      c.fails();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.text, c.text) << c.name;
      EXPECT_EQ(e.status, c.status) << c.name;
    }
  }
}

TEST_F(Arithmetic, PowAndLog10InTheirDomains) {
  EXPECT_EQ(real(pow(X(4.0f), X(0.5f))).v, 2.0f);
  EXPECT_EQ(real(pow(X(-2.0f), X(2.0f))).v, 4.0f);  // a whole exponent takes a negative base
  for (const float e : {2.4f, -0.6f, 1e30f, -1e30f, 0.0f})
    EXPECT_EQ(pow(X(1.0f), X(e)).v, 1.0L) << e;  // 1 to any power is 1
  EXPECT_EQ(real(log10(X(1000.0f))).v, 3.0f);
}

// 1e-30 to the power 200 lies far below the smallest extended value: it
// reads as zero, and the underflow flag is cleared in both units, whether
// the flag was up before or only the power raised it.
TEST_F(Arithmetic, PowLeavesNoUnderflowBehind) {
  for (const bool raised_before : {false, true}) {
    clear_fp();
    if (raised_before) std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT);
    EXPECT_EQ(pow(X(1e-30f), X(200.0f)).v, 0.0L);
    EXPECT_EQ(std::fetestexcept(FE_UNDERFLOW), 0) << raised_before;
  }
  // A result in range leaves the other flags as they were.
  clear_fp();
  std::feraiseexcept(FE_INEXACT);
  EXPECT_EQ(real(pow(X(4.0f), X(0.5f))).v, 2.0f);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
}

}  // namespace
}  // namespace df
