#include "arith/stored_power.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <random>

namespace df {
namespace {

class StoredPower : public ::testing::Test {
 protected:
  void SetUp() override { clear_fp(); }
  void TearDown() override { clear_fp(); }
};

std::uint32_t bits(real r) { return std::bit_cast<std::uint32_t>(r.v); }

// The powers of the formulas, over the ranges their decks give them: a
// unit hydrograph's rising limb (t/TP to 2.4) and its recessions (0.3 to
// the hours past the peak over T0.3), the zones' and reaches' slopes, a
// Kajiyama area to its exponent.  Each is stored as the library's power
// would store it, alone and inside a zone's travel time.
TEST_F(StoredPower, StoresWhatTheLibrarysPowerStores) {
  struct Range {
    const char* name;
    float base_low, base_high;
    float exponent_low, exponent_high;
  };
  const Range ranges[] = {
      {"rising limb", 0.001f, 1.0f, 2.4f, 2.4f},
      {"recession", 0.3f, 0.3f, 0.0f, 40.0f},
      {"slope", 0.00001f, 1.0f, 0.515f, 0.6f},
      {"area", 0.01f, 5000.0f, 0.6f, 1.3f},
      {"wide", 1e-6f, 1e6f, -3.0f, 3.0f},
  };
  std::mt19937 random(20270104);
  for (const Range& r : ranges) {
    std::uniform_real_distribution<float> base(r.base_low, r.base_high);
    std::uniform_real_distribution<float> exponent(r.exponent_low, r.exponent_high);
    std::uniform_real_distribution<float> length(0.01f, 20.0f);
    for (int k = 0; k < 100000; ++k) {
      const real b = base(random);
      // An exponent formed in extended precision, as (t - TP) / T03 is.
      const X e = X(exponent(random)) / 3.0f * 3.0f;
      ASSERT_EQ(bits(stored_power(b, e)), bits(real(pow(b, e))))
          << r.name << ": " << b.v << " to " << static_cast<double>(e.v);
      const real ZLEN = length(random);
      const auto travel = [&](X P) { return ZLEN * 0.833f / (P * 60.0f); };
      ASSERT_EQ(bits(stored_from_power(b, e, travel)), bits(real(travel(pow(b, e)))))
          << r.name << ": " << b.v << " to " << static_cast<double>(e.v);
    }
  }
  EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
}

// A power that falls next to the middle of two single-precision values
// is the library's to round: the interval around it holds both sides.
TEST_F(StoredPower, NextToAMiddleTheLibraryDecides) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(0.01f, 100.0f);
  for (int k = 0; k < 2000; ++k) {
    const float f = value(random);
    const long double middle =
        (static_cast<long double>(f) + std::nextafter(f, 2.0f * f)) / 2.0L;
    for (const auto& [base, exponent] : {std::pair{middle * middle, X(0.5f)},
                                         std::pair{std::sqrt(middle), X(2.0f)}}) {
      long double lo = 0.0L;
      long double hi = 0.0L;
      float one = 0.0f;
      ASSERT_TRUE(fp_detail::power_bounds(base, exponent.v, lo, hi));
      EXPECT_FALSE(fp_detail::one_stored_value(lo, hi, one)) << f;
      EXPECT_EQ(bits(stored_power(X(base), exponent)), bits(real(pow(X(base), exponent)))) << f;
    }
  }
}

}  // namespace
}  // namespace df
