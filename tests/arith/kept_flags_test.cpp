// Work beside the formulas runs with the floating-point flags put aside: it
// starts with them clear, and whatever it raises or clears, they are given
// back as they were.  Flags raised in the SSE unit (float) and in the x87
// unit (long double) alike.  The flags put aside are those anything reads:
// invalid, divide by zero, overflow and underflow; inexact, which the x87
// power leaves set after nearly every call, is read by nothing.
#include "arith/kept_flags.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <functional>

namespace df {
namespace {

volatile float f_big = 3.0e38f;
volatile float f_zero = 0.0f;
volatile long double x_zero = 0.0L;
volatile float f_result = 0.0f;
volatile long double x_result = 0.0L;

void sse_overflow() { f_result = f_big * 10.0f; }
void sse_divide() { f_result = 1.0f / f_zero; }
void x87_invalid() { x_result = x_zero / x_zero; }
void x87_divide() { x_result = 1.0L / x_zero; }
void x87_inexact() { x_result = 1.0L / 3.0L + x_zero; }
void x87_underflow() { x_result = 1.0e-4000L * (1.0e-4000L + x_zero); }
void nothing() {}

constexpr int kRead = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;

struct Case {
  const char* name;
  std::function<void()> before;
  std::function<void()> inside;
  int flags_before;  // FE_* raised before the guard
};

TEST(KeptFlags, GivesTheFlagsBackAsTheyWere) {
  const Case cases[] = {
      {"none raised", nothing, nothing, 0},
      {"raised inside in SSE", nothing, sse_overflow, 0},
      {"raised inside in x87", nothing, x87_divide, 0},
      {"raised before in SSE, another inside", sse_divide, sse_overflow, FE_DIVBYZERO},
      {"raised before in x87, another inside", x87_invalid, x87_divide, FE_INVALID},
      {"raised before in x87, the same inside", x87_divide, x87_divide, FE_DIVBYZERO},
      {"raised before in SSE, cleared inside", sse_overflow,
       [] { std::feclearexcept(FE_ALL_EXCEPT); }, FE_OVERFLOW},
      {"inexact left before in x87, overflow inside", x87_inexact, sse_overflow, 0},
      {"underflow raised before in x87, cleared inside", x87_underflow,
       [] { std::feclearexcept(FE_ALL_EXCEPT); }, FE_UNDERFLOW},
  };
  for (const Case& c : cases) {
    std::feclearexcept(FE_ALL_EXCEPT);
    c.before();
    const int before = std::fetestexcept(kRead);
    ASSERT_EQ(before, c.flags_before) << c.name;
    {
      const KeptFlags kept;
      EXPECT_EQ(std::fetestexcept(kRead), 0) << c.name << ": not clear inside";
      c.inside();
    }
    EXPECT_EQ(std::fetestexcept(kRead), before) << c.name;
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace df
