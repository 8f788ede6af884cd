// The Kajiyama formula against values worked out by hand (hand_worked.py:
// each expression evaluated at 50 decimal digits, rounded to single at each
// store, the constants taken at their single values).
#include "peak/kajiyama_formula.h"

#include <gtest/gtest.h>

#include <cmath>

#include "peak_support.h"

namespace df {
namespace {

using KajiyamaFormula = test::PeakTest;

Rains rains_of(float r) {
  Rains RAIN;
  RAIN(1) = r;
  return RAIN;
}

struct WorkedBasin {
  const char* name;
  float XL, AREA, RAIN;
  float FK, EK, APOW;
  float QPK[NCK];
};

const WorkedBasin kWorked[] = {
    // Above the threshold: EK = 0.6784 - 0.0101 x 2, times 1.886.
    {"large basin", 10.0f, 100.0f, 200.0f, 5.0f, 0.6581999659538269f, 20.72048568725586f,
     {717.4874877929688f, 797.2083129882812f, 876.9291381835938f, 956.6499633789062f, 1036.3707275390625f}},
    // A design rainfall of 0 still gives a peak from the 310 mm added to it.
    {"no rain", 10.0f, 100.0f, 0.0f, 5.0f, 0.6581999659538269f, 20.72048568725586f,
     {436.11981201171875f, 484.5776062011719f, 533.0353393554688f, 581.4931030273438f, 629.9508666992188f}},
    // Exactly at the threshold: the lower branch, no factor.
    {"threshold", 5.0f, 42.9f, 150.0f, 5.716000080108643f, 0.8307161331176758f, 22.704326629638672f,
     {429.82452392578125f, 477.58282470703125f, 525.341064453125f, 573.099365234375f, 620.8576049804688f}},
    {"small basin", 2.0f, 4.0f, 100.0f, 5.0f, 0.9476662278175354f, 3.7200770378112793f,
     {54.90833282470703f, 61.00926971435547f, 67.11018371582031f, 73.21112060546875f, 79.31204223632812f}},
};

TEST_F(KajiyamaFormula, WorkedBasins) {
  for (const auto& w : kWorked) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(kajiyama_shape(w.XL, w.AREA).v, w.FK);
    EXPECT_EQ(kajiyama_area_exponent(w.AREA).EK.v, w.EK);
    EXPECT_EQ(real(pow(real(w.AREA), kajiyama_area_exponent(w.AREA).EK)).v, w.APOW);
    KajiyamaTable QPK;
    kajiyama_peaks(1, rains_of(w.RAIN), w.XL, w.AREA, QPK);
    for (int J = 1; J <= NCK; ++J) EXPECT_EQ(QPK(1, J).v, w.QPK[J - 1]) << "J = " << J;
  }
}

TEST_F(KajiyamaFormula, CoefficientsInColumnOrder) {
  const float expected[NCK] = {0.0072f, 0.0080f, 0.0088f, 0.0096f, 0.0104f};
  for (int J = 1; J <= NCK; ++J) EXPECT_EQ(CK(J).v, expected[J - 1]);
}

TEST_F(KajiyamaFormula, ThresholdAreaTakesTheLowerBranch) {
  const AreaExponent at = kajiyama_area_exponent(42.9f);
  EXPECT_FALSE(at.factored);
  EXPECT_EQ(at.EK.v, 0.8307161331176758f);

  const AreaExponent above = kajiyama_area_exponent(std::nextafter(42.9f, 100.0f));
  EXPECT_TRUE(above.factored);
  EXPECT_EQ(above.GK.v, 1.886f);
  EXPECT_NEAR(above.EK.v, 0.6784 - 0.0101 * std::log10(42.9), 1e-6);
}

// Every row holds five peaks in proportion to CK.
TEST_F(KajiyamaFormula, ColumnsGrowInProportionToTheCoefficient) {
  Rains RAIN;
  RAIN(1) = 120.0f;
  RAIN(2) = 250.0f;
  RAIN(3) = 0.0f;
  for (float AREA : {4.0f, 42.9f, 350.0f}) {
    KajiyamaTable QPK;
    kajiyama_peaks(3, RAIN, 7.5f, AREA, QPK);
    for (int I = 1; I <= 3; ++I)
      for (int J = 2; J <= NCK; ++J)
        EXPECT_FLOAT_EQ(QPK(I, J).v, QPK(I, 1).v * (CK(J).v / 0.0072f))
            << "AREA " << AREA << " I " << I << " J " << J;
  }
}

// Return periods are rows; those beyond NYEAR are not touched.
TEST_F(KajiyamaFormula, RowsFollowTheReturnPeriods) {
  Rains RAIN;
  RAIN(1) = 200.0f;
  RAIN(2) = 0.0f;
  KajiyamaTable QPK;
  kajiyama_peaks(2, RAIN, 10.0f, 100.0f, QPK);
  EXPECT_EQ(QPK(1, 1).v, 717.4874877929688f);
  EXPECT_EQ(QPK(2, 5).v, 629.9508666992188f);
  EXPECT_EQ(QPK(3, 1).v, 0.0f);
}

struct Failure {
  const char* name;
  float XL, AREA;
  const char* text;
  int status;
};

TEST_F(KajiyamaFormula, UnguardedCardValuesEndTheRun) {
  const Failure cases[] = {
      {"no length", 0.0f, 100.0f,
       "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n", 131},
      {"no area", 5.0f, 0.0f, "\r\nrun-time error M6202: MATH\r\n- log10: SING error\r\n", 1},
      {"negative area", 5.0f, -3.0f, "\r\nrun-time error M6201: MATH\r\n- log10: DOMAIN error\r\n", 1},
  };
  for (const auto& c : cases) {
    KajiyamaTable QPK;
    const RunError e = test::error_of([&] { kajiyama_peaks(1, rains_of(100.0f), c.XL, c.AREA, QPK); });
    EXPECT_EQ(e.text, c.text) << c.name;
    EXPECT_EQ(e.status, c.status) << c.name;
  }
}

}  // namespace
}  // namespace df
