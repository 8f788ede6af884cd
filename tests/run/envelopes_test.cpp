// The envelopes against values worked by hand from their formulas (four-
// figure logarithms carried to seven figures; each result held to a
// relative 1e-5, the hand working's own precision).
#include "run/envelopes.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace df {
namespace {

void expect_close(float value, double hand) { EXPECT_NEAR(value, hand, std::fabs(hand) * 1e-5); }

TEST(FrancouRodier, EnvelopeDischarge) {
  // AREA 100:   AREA/1e8 = 1e-6, Q = 10^(6 - 6 x (1 - K/10)) = 10^(0.6 K);
  //             K = 6: 10^3.6 = 3981.072.
  // AREA 1e4:   AREA/1e8 = 1e-4, Q = 10^(6 - 4 x 0.4) = 10^4.4 = 25118.86.
  // AREA 8.3:   log10 8.3 = 0.9190781, log10(AREA/1e8) = -7.0809219;
  //             x 0.4 = -2.8323688; Q = 10^3.1676312 = 1471.063.
  // K = 10:     the exponent is 0, Q = 1e6 at every area.
  expect_close(francou_rodier_peak(100.0f, 6.0f), 3981.072);
  expect_close(francou_rodier_peak(1.0e4f, 6.0f), 25118.86);
  expect_close(francou_rodier_peak(8.3f, 6.0f), 1471.063);
  expect_close(francou_rodier_peak(100.0f, 10.0f), 1.0e6);
  EXPECT_EQ(francou_rodier_peak(0.0f, 6.0f), 0.0f);
  EXPECT_EQ(francou_rodier_peak(-5.0f, 6.0f), 0.0f);
}

TEST(FrancouRodier, KOfAPeakOnBothSidesOfTheEnvelope) {
  // AREA 100, log10(AREA/1e8) = -6; K = 10 x (1 - (log10 Q - 6) / -6):
  //   Q 1000:  (3 - 6) / -6 = 0.5,                  K = 5
  //   Q 3900:  log10 3900 = 3.5910646, 0.4014892,   K = 5.985108 (below 6)
  //   Q 4100:  log10 4100 = 3.6127839, 0.3978694,   K = 6.021306 (above 6)
  // AREA 8.3, Q 55066 (a Rational peak of the regional example):
  //   log10 55066 = 4.7408835, -1.2591165 / -7.0809219 = 0.1778182,
  //   K = 8.221818.
  struct Case {
    float AREA, Q;
    double K;
  };
  const Case cases[] = {{100.0f, 1000.0f, 5.0},
                        {100.0f, 3900.0f, 5.985108},
                        {100.0f, 4100.0f, 6.021306},
                        {8.3f, 55066.0f, 8.221818}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Q);
    const std::optional<float> K = francou_rodier_k(c.AREA, c.Q);
    ASSERT_TRUE(K.has_value());
    expect_close(*K, c.K);
  }
  EXPECT_LT(*francou_rodier_k(100.0f, 3900.0f), kFrancouRodierEnvelopeK);
  EXPECT_GT(*francou_rodier_k(100.0f, 4100.0f), kFrancouRodierEnvelopeK);
  // The envelope's own discharge gives K = 6 back.
  expect_close(*francou_rodier_k(100.0f, francou_rodier_peak(100.0f, 6.0f)), 6.0);
}

TEST(FrancouRodier, KUndefined) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float undefined[][2] = {{0.0f, 100.0f}, {-1.0f, 100.0f}, {100.0f, 0.0f},
                                {100.0f, -3.0f}, {1.0e8f, 100.0f}, {inf, 100.0f},
                                {100.0f, inf}, {nan, 100.0f}, {100.0f, nan}};
  for (const auto& u : undefined)
    EXPECT_FALSE(francou_rodier_k(u[0], u[1]).has_value()) << u[0] << " " << u[1];
}

TEST(Jennings, WorldRecordDepth) {
  // D 1:     422 mm.
  // D 24:    log10 24 = 1.3802112 x 0.475 = 0.6556003, 10^ = 4.524810,
  //          x 422 = 1909.470 mm.
  // D 0.5:   log10 0.5 = -0.3010300 x 0.475 = -0.1429893, 10^ = 0.7194668,
  //          x 422 = 303.6150 mm.
  // D 0.13:  log10 0.13 = -0.8860566 x 0.475 = -0.4208769, 10^ = 0.3794225,
  //          x 422 = 160.1163 mm.
  expect_close(jennings_depth(1.0f), 422.0);
  expect_close(jennings_depth(24.0f), 1909.470);
  expect_close(jennings_depth(0.5f), 303.6150);
  expect_close(jennings_depth(0.13f), 160.1163);
  EXPECT_EQ(jennings_depth(0.0f), 0.0f);
  EXPECT_EQ(jennings_depth(-1.0f), 0.0f);
}

TEST(Hack, ChannelLength) {
  // AREA 1:     1.27 km.
  // AREA 100:   100^0.6 = 10^1.2 = 15.84893, x 1.27 = 20.12814 km.
  // AREA 22:    log10 22 = 1.3424227 x 0.6 = 0.8054536, 10^ = 6.389305,
  //             x 1.27 = 8.114417 km.
  // AREA 2200:  log10 2200 = 3.3424227 x 0.6 = 2.0054536, 10^ = 101.2637,
  //             x 1.27 = 128.6048 km.
  expect_close(hack_length(1.0f), 1.27);
  expect_close(hack_length(100.0f), 20.12814);
  expect_close(hack_length(22.0f), 8.114417);
  expect_close(hack_length(2200.0f), 128.6048);
  EXPECT_EQ(hack_length(0.0f), 0.0f);
}

TEST(Envelopes, LeaveTheRunsFlagsAsTheyWere) {
  // A bound asked beside the run neither raises a flag the next store would
  // take for a formula's, nor clears one a formula raised.
  std::feclearexcept(FE_ALL_EXCEPT);
  (void)francou_rodier_k(1.0e-30f, 1.0e30f);
  (void)francou_rodier_peak(3.0e38f, -1.0e30f);
  (void)hack_length(3.0e38f);
  EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
  std::feraiseexcept(FE_OVERFLOW);
  (void)jennings_depth(24.0f);
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace df
