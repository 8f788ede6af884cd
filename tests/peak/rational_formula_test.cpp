// The Rational formula and its travel times against values worked out by
// hand (hand_worked.py: each expression evaluated at 50 decimal digits,
// rounded to single at each store, the constants taken at their single
// values).
#include "peak/rational_formula.h"

#include <gtest/gtest.h>

#include <vector>

#include "peak_support.h"

namespace df {
namespace {

using RationalFormula = test::PeakTest;

// Length and fall of one reach, both in metres; a negative fall is a reach that rises.
struct Reach {
  float DELL, DELH;
};

// Holds the reach arrays in the form travel_times takes them, counted from 1. DELT has no worked
// times until run has been called.
struct Channel {
  Reaches DELL, DELH, DELT;
  std::int32_t NR = 0;
  // NR is raised before each store, so the first reach lands at index 1. An empty list leaves NR
  // at 0; a list must not be longer than the 20 reaches the arrays hold.
  explicit Channel(const std::vector<Reach>& reaches) {
    for (const Reach& r : reaches) {
      ++NR;
      DELL(NR) = r.DELL;
      DELH(NR) = r.DELH;
    }
  }
  ChannelSums run(std::int32_t KF) { return travel_times(NR, KF, DELL, DELH, DELT); }
};

Rains two_rains(float first, float second) {
  Rains RAIN;
  RAIN(1) = first;
  RAIN(2) = second;
  return RAIN;
}

// AREA 25 km2, C 0.6, design rainfall 200 and 100 mm.
struct WorkedChannel {
  const char* name;
  std::int32_t KF;
  std::vector<Reach> reaches;
  std::vector<float> DELT;
  float TC;
  // Peaks for 200 and 100 mm. The second is exactly half the first, because the peak is linear in
  // the rain.
  float QR[2];
};

// Traced for the first channel: 200 mm over 0.39017 h is 512.60 mm/h, and 512.60 x 0.6 x 25 x
// 0.2778 gives 2136.00. Every number is the exact decimal form of a single, which is why the test
// can ask for equality rather than nearness.
const WorkedChannel kWorked[] = {
    {"Kirpich, one reach", 2, {{1000.0f, 10.0f}}, {0.39016783237457275f},
     0.39016783237457275f, {2136.00390625f, 1068.001953125f}},
    {"Kirpich, two reaches", 2, {{2000.0f, 50.0f}, {1500.0f, 15.0f}},
     {0.4675602912902832f, 0.5331405401229858f}, 1.000700831413269f,
     {832.8163452148438f, 416.4081726074219f}},
    {"slope power, one reach", 3, {{1000.0f, 10.0f}}, {0.079292431473732f},
     0.079292431473732f, {10510.4609375f, 5255.23046875f}},
    {"slope power, two reaches", 3, {{2000.0f, 50.0f}, {1500.0f, 15.0f}},
     {0.0989287719130516f, 0.11893864721059799f}, 0.2178674191236496f,
     {3825.26220703125f, 1912.631103515625f}},
    {"Rziha, one reach", 1, {{1000.0f, 10.0f}}, {0.22012408077716827f},
     0.22012408077716827f, {3786.046630859375f, 1893.0233154296875f}},
    {"Rziha, two reaches", 1, {{2000.0f, 50.0f}, {1500.0f, 15.0f}},
     {0.2540583908557892f, 0.330186128616333f}, 0.5842444896697998f,
     {1426.4576416015625f, 713.2288208007812f}},
};

TEST_F(RationalFormula, WorkedChannels) {
  for (const auto& w : kWorked) {
    SCOPED_TRACE(w.name);
    Channel ch(w.reaches);
    const ChannelSums s = ch.run(w.KF);
    for (std::size_t I = 1; I <= w.DELT.size(); ++I)
      EXPECT_EQ(ch.DELT(I).v, w.DELT[I - 1]) << "reach " << I;
    EXPECT_EQ(s.TC.v, w.TC);
    Rains RI, QR;
    // The time computed above is passed on, not the one in the table, so this checks the path from
    // reaches to peaks as a whole.
    rational_peaks(2, two_rains(200.0f, 100.0f), s.TC, 0.6f, 25.0f, RI, QR);
    EXPECT_EQ(RI(1).v, real(X(200.0f) / s.TC).v);
    EXPECT_EQ(QR(1).v, w.QR[0]);
    EXPECT_EQ(QR(2).v, w.QR[1]);
  }
}

TEST_F(RationalFormula, SumsAndBasinLength) {
  Channel ch({{2000.0f, 50.0f}, {1500.0f, 15.0f}, {250.5f, 0.5f}});
  const ChannelSums s = ch.run(1);
  // The lengths and falls are sums of halves and whole numbers, exact in single precision: 2000 +
  // 1500 + 250.5 = 3750.5 m, which basin_length turns into 3.7505 km.
  EXPECT_EQ(s.SUML.v, 3750.5f);
  EXPECT_EQ(s.SUMH.v, 65.5f);
  // The running time is rounded to single after the second reach and again after the third. Adding
  // all three before rounding could differ in the last bit.
  EXPECT_EQ(s.TC.v, real(X(real(ch.DELT(1) + ch.DELT(2))) + ch.DELT(3)).v);
  EXPECT_EQ(basin_length(s.SUML).v, 3.7505f);
  EXPECT_EQ(basin_length(3500.0f).v, 3.5f);
}

// 0, 1, 4 and any other value than 2 and 3 take the velocity form.
TEST_F(RationalFormula, AnyOtherFormulaNumberIsRziha) {
  // Pinned to its worked value first, so that the comparisons below do not merely set one computed
  // result against another.
  const real rziha = rziha_time(1000.0f, 10.0f);
  EXPECT_EQ(rziha.v, 0.22012408077716827f);
  for (std::int32_t KF : {0, 1, 4, 5, -2, 99})
    EXPECT_EQ(travel_time(KF, 1000.0f, 10.0f).v, rziha.v) << "KF " << KF;
  EXPECT_EQ(travel_time(2, 1000.0f, 10.0f).v, kirpich_time(1000.0f, 10.0f).v);
  EXPECT_EQ(travel_time(3, 1000.0f, 10.0f).v, slope_power_time(1000.0f, 10.0f).v);
}

// Adding a single to itself only raises its exponent, so the doubled time is exact and can be
// compared with EXPECT_EQ. Factors other than two would not allow this.
TEST_F(RationalFormula, TwoEqualReachesTakeTwiceTheTime) {
  for (std::int32_t KF : {1, 2, 3}) {
    Channel one({{1250.0f, 7.5f}});
    Channel two({{1250.0f, 7.5f}, {1250.0f, 7.5f}});
    const ChannelSums s1 = one.run(KF);
    const ChannelSums s2 = two.run(KF);
    EXPECT_EQ(s2.TC.v, 2.0f * s1.TC.v) << "KF " << KF;
    EXPECT_EQ(s2.SUML.v, 2500.0f);
    EXPECT_EQ(s2.SUMH.v, 15.0f);
  }
}

// One input at a time is doubled and the rest are kept, so a failure names the factor at fault.
// Doubling is exact in binary, hence the strict equality; RI is overwritten by each call and not
// looked at.
TEST_F(RationalFormula, PeaksScaleWithCAreaRainAndConcentrationTime) {
  const Rains RAIN = two_rains(180.0f, 95.5f);
  const real TC = 0.5842444896697998f;
  Rains RI, base, twice;
  rational_peaks(2, RAIN, TC, 0.45f, 12.5f, RI, base);

  rational_peaks(2, RAIN, TC, 0.9f, 12.5f, RI, twice);
  for (int J = 1; J <= 2; ++J) EXPECT_EQ(twice(J).v, 2.0f * base(J).v) << "C, J " << J;
  rational_peaks(2, RAIN, TC, 0.45f, 25.0f, RI, twice);
  for (int J = 1; J <= 2; ++J) EXPECT_EQ(twice(J).v, 2.0f * base(J).v) << "AREA, J " << J;
  rational_peaks(2, two_rains(360.0f, 191.0f), TC, 0.45f, 12.5f, RI, twice);
  for (int J = 1; J <= 2; ++J) EXPECT_EQ(twice(J).v, 2.0f * base(J).v) << "RAIN, J " << J;

  Rains half;
  // The time is the divisor, so doubling it halves the peak, again without rounding.
  rational_peaks(2, RAIN, real(X(TC) * 2.0f), 0.45f, 12.5f, RI, half);
  for (int J = 1; J <= 2; ++J) EXPECT_EQ(half(J).v, 0.5f * base(J).v) << "TC, J " << J;
}

// The factors are multiplied left to right: RI x C x AREA x 0.2778.
TEST_F(RationalFormula, PeakIsMultipliedInTheStatedOrder) {
  // The second rain of 0 over a time above 0 is an ordinary case: intensity and peak are 0 and no
  // error is raised.
  const Rains RAIN = two_rains(200.0f, 0.0f);
  Rains RI, QR;
  rational_peaks(2, RAIN, 0.39016783237457275f, 0.6f, 25.0f, RI, QR);
  // The product starts from the stored intensity, already rounded to single, and not from the
  // quotient before rounding.
  const real ri = RI(1);
  EXPECT_EQ(QR(1).v, real(ri * real(0.6f) * real(25.0f) * real(0.2778f)).v);
  EXPECT_EQ(QR(2).v, 0.0f);
}

struct Failure {
  const char* name;
  std::int32_t KF;
  std::vector<Reach> reaches;
  const char* text;
  int status;
};

// Texts are compared whole, with the leading empty line and the \r\n ends. In the cases below a
// divide by 0 goes with status 131, an invalid operation with 129 and a pow domain error with 1.
const char kDivide[] = "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n";
const char kInvalid[] = "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n";
const char kPowDomain[] = "\r\nrun-time error M6201: MATH\r\n- pow: DOMAIN error\r\n";

TEST_F(RationalFormula, UnguardedReachesEndTheRun) {
  // The first case has a sound reach before the bad one, so the failure comes partway through the
  // channel. Zero over zero is invalid, not a divide by 0. With length and fall both negative
  // their quotient is positive, so the last case shows that the Kirpich form does not depend on
  // the slope alone.
  const Failure cases[] = {
      {"no length", 1, {{1000.0f, 10.0f}, {0.0f, 5.0f}}, kDivide, 131},
      {"no length, no fall", 2, {{0.0f, 0.0f}}, kInvalid, 129},
      {"no fall, Rziha", 1, {{1000.0f, 0.0f}}, kDivide, 131},
      {"no fall, Kirpich", 2, {{1000.0f, 0.0f}}, kDivide, 131},
      {"no fall, slope power", 3, {{1000.0f, 0.0f}}, kDivide, 131},
      {"rising reach", 1, {{1000.0f, -4.0f}}, kPowDomain, 1},
      {"negative length, Kirpich", 2, {{-1000.0f, -4.0f}}, kPowDomain, 1},
  };
  for (const auto& c : cases) {
    Channel ch(c.reaches);
    const RunError e = test::error_of([&] { ch.run(c.KF); });
    EXPECT_EQ(e.text, c.text) << c.name;
    EXPECT_EQ(e.status, c.status) << c.name;
  }
}

// No reach at all gives TC = 0: the intensity divides by zero.
TEST_F(RationalFormula, NoReachEndsTheRunAtTheIntensity) {
  Channel none({});
  // Summing no reaches is not an error in itself; the run ends only when the peaks are asked for.
  const ChannelSums s = none.run(1);
  EXPECT_EQ(s.TC.v, 0.0f);
  // The rain decides which error it is: 150 / 0 is a divide by 0, 0 / 0 is invalid.
  const struct {
    float rain;
    const char* text;
    int status;
  } cases[] = {{150.0f, kDivide, 131}, {0.0f, kInvalid, 129}};
  for (const auto& c : cases) {
    Rains RI, QR;
    const RunError e = test::error_of(
        [&] { rational_peaks(1, two_rains(c.rain, 0.0f), s.TC, 0.5f, 10.0f, RI, QR); });
    EXPECT_EQ(e.text, c.text) << "rain " << c.rain;
    EXPECT_EQ(e.status, c.status) << "rain " << c.rain;
  }
}

}  // namespace
}  // namespace df
