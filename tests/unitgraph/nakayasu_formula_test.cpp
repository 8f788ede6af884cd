// Expected values were worked out apart from this code, in Python: every
// stored quantity rounded to float32 (struct pack/unpack 'f'), constants
// rounded to float32 as the float literals are, intermediates in double.
// Values that come out of a power are compared to within 4 ulps, since the
// program evaluates between stores in extended precision.
#include "unitgraph/nakayasu_formula.h"

#include <gtest/gtest.h>

#include <cmath>

namespace df {
namespace {

class NakayasuFormula : public ::testing::Test {
 protected:
  void SetUp() override { clear_fp(); }
  void TearDown() override { clear_fp(); }
};

TEST_F(NakayasuFormula, LagChangesFormAtFifteenKilometres) {
  const float just_above = std::nextafter(15.0f, 16.0f);
  EXPECT_FLOAT_EQ(lag_time(15.0f).v, 1.39792264f);    // 0.21 x 15^0.7
  EXPECT_FLOAT_EQ(lag_time(just_above).v, 1.27f);     // 0.4 + 0.058 x XL
  EXPECT_FLOAT_EQ(lag_time(20.0f).v, 1.55999994f);
  EXPECT_FLOAT_EQ(lag_time(5.0f).v, 0.647885501f);
  EXPECT_GT(lag_time(15.0f).v, lag_time(just_above).v);  // the lag drops
}

TEST_F(NakayasuFormula, RecessionTimeIsAQuarterPowerOfAreaTimesLength) {
  EXPECT_FLOAT_EQ(recession_time(20.0f, 10.0f).v, 1.76748347f);
}

struct PeakTimeCase {
  float TG, DT, TP;
};

TEST_F(NakayasuFormula, PeakTimeGoesOnTheHalfHourGridForShortSteps) {
  const PeakTimeCase cases[] = {
      {1.4f, 1.0f, 2.20000005f},  // DT above 0.5: TG + 0.8 DT as it is
      {1.0f, 0.5f, 1.5f},         // 1.4 to the nearest half hour
      {0.875f, 0.5f, 1.5f},       // 1.275 rounds up
      {1.2f, 0.25f, 1.5f},        // 1.4 lies within 0.125 h below 1.5
      {1.1f, 0.25f, 1.0f},        // 1.3 rounds down
      {1.3f, 0.25f, 1.5f},        // 1.5 stays
      {0.1f, 0.1f, 0.0f},         // a small basin: the peak at the start
  };
  for (const auto& c : cases)
    EXPECT_EQ(time_to_peak(c.TG, c.DT).v, c.TP) << "TG " << c.TG << " DT " << c.DT;
}

struct RatioCase {
  float t, UR;
};

TEST_F(NakayasuFormula, FourLimbsMeetAtOneThirtyAndNinePercent) {
  const real TP = 2.0f;
  const real T03 = 1.0f;
  const RatioCase cases[] = {
      {1.0f, 0.189464554f},   // rising: (1/2)^2.4
      {2.0f, 1.0f},           // the peak
      {2.5f, 0.547722578f},   // first recession: 0.3^0.5
      {3.0f, 0.3f},           // TP + T03
      {4.0f, 0.134442151f},   // second recession: 0.3^(2.5/1.5)
      {4.5f, 0.0900000036f},  // TP + 2.5 T03
      {6.0f, 0.0364824086f},  // third recession: 0.3^(5.5/2)
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ordinate_ratio(c.t, TP, T03).v, c.UR) << "t " << c.t;
}

TEST_F(NakayasuFormula, AnOrdinateAtThePeakTimeIsThePeakExactly) {
  OrdinateRatios UR;
  ordinate_ratios(UR, 0.25f, 1.5f, 1.25f);
  EXPECT_EQ(UR(6).v, 1.0f);  // 6 x 0.25 = TP
  const real QP = peak_discharge(10.0f, 1.5f, 1.25f);
  EXPECT_EQ(real(UR(6) * QP).v, QP.v);
}

TEST_F(NakayasuFormula, PeakTimeZeroLeavesOnlyTheFallingLimbs) {
  OrdinateRatios UR;
  ordinate_ratios(UR, 0.1f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(UR(1).v, std::pow(0.3f, 0.1f));
  for (std::int32_t I = 2; I <= 50; ++I) EXPECT_LT(UR(I).v, UR(I - 1).v) << I;
}

TEST_F(NakayasuFormula, PeakIsOneMillimetreOverTheTimeBase) {
  EXPECT_FLOAT_EQ(peak_discharge(20.0f, 2.0f, 1.0f).v, 3.47249985f);
}

TEST_F(NakayasuFormula, SCurveConversionOnlyBelowHalfAnHour) {
  EXPECT_TRUE(takes_s_curve(0.25f));
  EXPECT_TRUE(takes_s_curve(std::nextafter(0.5f, 0.0f)));
  EXPECT_FALSE(takes_s_curve(0.5f));
  EXPECT_FALSE(takes_s_curve(1.0f));
}

TEST_F(NakayasuFormula, SCurveLagsFourStepsWhateverTheStep) {
  Ordinates UH;
  for (std::int32_t I = 1; I <= 100; ++I) UH(I) = static_cast<float>(I);
  convert_by_s_curve(UH);
  // Running sums of 1, 2, 3, ..., then differences four steps apart: the
  // sum of the four most recent ordinates, 4I - 6.
  EXPECT_EQ(UH(1).v, 1.0f);
  EXPECT_EQ(UH(2).v, 3.0f);
  EXPECT_EQ(UH(3).v, 6.0f);
  EXPECT_EQ(UH(4).v, 10.0f);
  for (std::int32_t I = 5; I <= 50; ++I) EXPECT_EQ(UH(I).v, 4.0f * I - 6.0f) << I;
  for (std::int32_t I = 51; I <= 100; ++I) EXPECT_EQ(UH(I).v, static_cast<float>(I)) << I;
}

TEST_F(NakayasuFormula, VolumeIsTheRunoffDepthOverTheBasin) {
  Ordinates UH;
  for (std::int32_t I = 1; I <= 10; ++I) UH(I) = 1.0f;
  // 10 m3/s for 1 h over 36 km2 is 1 mm.
  EXPECT_FLOAT_EQ(runoff_depth(UH, 1.0f, 36.0f).v, 1.0f);
}

// A whole hydrograph at DT = 0.25 for XL = 5 km, AREA = 10 km2: TP rounds to
// 0.5 h, the hydrograph has all but ended within 12.5 h, and the converted
// ordinates carry about four times the volume of the computed ones.
TEST_F(NakayasuFormula, ConvertedOrdinatesCarryAboutFourTimesTheVolume) {
  const real XL = 5.0f, AREA = 10.0f, DT = 0.25f;
  const real T03 = recession_time(AREA, XL);
  const real TP = time_to_peak(lag_time(XL), DT);
  EXPECT_EQ(TP.v, 0.5f);
  OrdinateRatios UR;
  ordinate_ratios(UR, DT, TP, T03);
  const real QP = peak_discharge(AREA, TP, T03);
  EXPECT_FLOAT_EQ(QP.v, 1.98456991f);
  Ordinates UH;
  for (std::int32_t I = 1; I <= 50; ++I) UH(I) = UR(I) * QP;
  const real computed = runoff_depth(UH, DT, AREA);
  convert_by_s_curve(UH);
  const real converted = runoff_depth(UH, DT, AREA);
  EXPECT_NEAR(computed.v, 1.0109092f, 1e-5f);
  EXPECT_NEAR(converted.v, 4.0421758f, 1e-5f);
  EXPECT_NEAR(converted.v / computed.v, 4.0f, 0.01f);
}

}  // namespace
}  // namespace df
