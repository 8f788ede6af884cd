#include "rain/storm_formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "rain/refusals.h"

namespace df {
namespace {

class StormFormula : public ::testing::Test {
 protected:
  void SetUp() override { clear_fp(); }
  void TearDown() override { clear_fp(); }
};

// A value as the table shows it in F9.2: in hundredths (no value of these
// tests lies on an exact half).
long hundredths(real v) { return std::lround(static_cast<double>(v.v) * 100.0); }

// The worked storm: two return periods of 200 and 250 mm, hourly steps,
// ratios 20, 15 and 12 percent per hour.
struct WorkedStorm {
  Ratios RATIO;
  Rains RAIN;
  StormDepths PCUM;
  StormDepths PSTEP;
  RainfallTable REFF;

  WorkedStorm() {
    RATIO(1) = 20.0f;
    RATIO(2) = 15.0f;
    RATIO(3) = 12.0f;
    RAIN(1) = 200.0f;
    RAIN(2) = 250.0f;
    storm_depths(RATIO, 3, 1.0f, RAIN(1), PCUM, PSTEP);
  }
  void reduce(const Losses& loss, std::int32_t NYEAR = 2) {
    effective_rainfall(REFF, NYEAR, 3, RAIN, PSTEP, loss);
  }
};

TEST_F(StormFormula, WorkedStormDepths) {
  WorkedStorm storm;
  const float pcum[] = {40.0f, 60.0f, 72.0f};
  const float pstep[] = {40.0f, 20.0f, 12.0f};
  for (int I = 1; I <= 3; ++I) {
    EXPECT_EQ(storm.PCUM(I).v, pcum[I - 1]) << I;
    EXPECT_EQ(storm.PSTEP(I).v, pstep[I - 1]) << I;
  }
}

struct ReductionCase {
  const char* name;
  std::int32_t ISCS;
  float CN;
  float RLOSS;
  long column1[3];  // hundredths, as printed
  long column2[3];
};

TEST_F(StormFormula, WorkedStormEffectiveRainfall) {
  const ReductionCase cases[] = {
      {"net, no loss", 0, 0.0f, 0.0f, {4000, 2000, 1200}, {5000, 2500, 1500}},
      {"net, loss 2", 0, 0.0f, 2.0f, {3800, 1800, 1000}, {4800, 2300, 1300}},
      {"SCS, no loss", 1, 80.0f, 0.0f, {821, 1198, 844}, {1380, 1705, 1159}},
      {"SCS, loss 2", 1, 80.0f, 2.0f, {721, 1035, 677}, {1261, 1529, 981}},
  };
  for (const auto& c : cases) {
    WorkedStorm storm;
    Losses loss;
    loss.RLOSS = c.RLOSS;
    loss.ISCS = c.ISCS;
    if (c.ISCS != 0) loss.S = retention(c.CN);
    storm.reduce(loss);
    for (int I = 1; I <= 3; ++I) {
      EXPECT_EQ(hundredths(storm.REFF(I, 1)), c.column1[I - 1]) << c.name << " step " << I;
      EXPECT_EQ(hundredths(storm.REFF(I, 2)), c.column2[I - 1]) << c.name << " step " << I;
    }
  }
}

TEST_F(StormFormula, RetentionOfCurveNumber80) {
  EXPECT_EQ(retention(80.0f).v, 63.5f);
}

TEST_F(StormFormula, LossLargerThanAStepLeavesZero) {
  WorkedStorm storm;
  Losses loss;
  loss.RLOSS = 15.0f;  // more than the 12 mm of step 3 of the first period
  storm.reduce(loss);
  EXPECT_EQ(storm.REFF(1, 1).v, 25.0f);
  EXPECT_EQ(storm.REFF(2, 1).v, 5.0f);
  EXPECT_EQ(storm.REFF(3, 1).v, 0.0f);
  EXPECT_EQ(storm.REFF(3, 2).v, 0.0f);  // 15 - 15
}

// CN = 50: S = 254, AINIT = 50.8.  The cumulative net rainfall is 40, 60, 72:
// nothing runs off in step 1, step 2 gets the whole cumulative excess.
TEST_F(StormFormula, NoExcessBeforeTheInitialAbstraction) {
  WorkedStorm storm;
  Losses loss;
  loss.ISCS = 1;
  loss.S = retention(50.0f);
  storm.reduce(loss, 1);
  EXPECT_EQ(storm.REFF(1, 1).v, 0.0f);
  const real cumulative2((X(60.0f) - 0.2f * loss.S) * (X(60.0f) - 0.2f * loss.S) /
                         (X(60.0f) + 0.8f * loss.S));
  EXPECT_EQ(storm.REFF(2, 1).v, cumulative2.v);
  EXPECT_EQ(hundredths(storm.REFF(2, 1)), 32);
  EXPECT_EQ(hundredths(storm.REFF(3, 1)), 131);  // 1.63 - 0.32
}

// P equal to AINIT keeps the formula's value: 0.2 x S formed anew at extended
// precision lies just above the stored AINIT, so the excess is next to zero
// but not zero.
TEST_F(StormFormula, CumulativeRainfallEqualToTheInitialAbstraction) {
  WorkedStorm storm;
  Losses loss;
  loss.ISCS = 1;
  loss.S = 200.0f;  // AINIT = 40, the first step's depth
  storm.reduce(loss, 1);
  EXPECT_GT(storm.REFF(1, 1).v, 0.0f);
  EXPECT_LT(storm.REFF(1, 1).v, 1e-12f);
}

TEST_F(StormFormula, OnlyTheComputedRowsAndColumnsAreRewritten) {
  WorkedStorm storm;
  storm.REFF(4, 1) = 7.0f;   // an earlier job's fourth step
  storm.REFF(1, 3) = 9.0f;   // a column beyond NYEAR
  storm.reduce(Losses{});
  EXPECT_EQ(storm.REFF(4, 1).v, 7.0f);
  EXPECT_EQ(storm.REFF(1, 3).v, 9.0f);
  EXPECT_EQ(storm.REFF(3, 2).v, 15.0f);
}

TEST_F(StormFormula, DecliningRatiosGiveANegativeStepDepth) {
  Ratios RATIO;
  RATIO(1) = 20.0f;
  RATIO(2) = 5.0f;  // cumulative 40, then 20
  StormDepths PCUM, PSTEP;
  storm_depths(RATIO, 2, 1.0f, 200.0f, PCUM, PSTEP);
  EXPECT_EQ(PSTEP(2).v, -20.0f);
  RainfallTable REFF;
  Rains RAIN;
  RAIN(1) = 200.0f;
  effective_rainfall(REFF, 1, 2, RAIN, PSTEP, Losses{});
  EXPECT_EQ(REFF(2, 1).v, 0.0f);
}

struct StepsCase {
  std::int32_t IDUR;
  float TSTEP;
  std::int32_t NRAIN;
};

TEST_F(StormFormula, NumberOfRainfallSteps) {
  // The single values of 0.3 and 0.2 lie just above the decimal values, and
  // the quotient is truncated.
  const StepsCase cases[] = {
      {24, 0.50f, 48}, {10, 3.00f, 3}, {3, 0.30f, 9}, {6, 0.20f, 29},
      {12, 1.00f, 12}, {0, 1.00f, 0}, {-6, 1.00f, -6}, {5, 2.00f, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rain_steps(c.IDUR, c.TSTEP), c.NRAIN) << c.IDUR << " / " << c.TSTEP;
}

struct FailureCase {
  const char* name;
  std::function<void()> fails;
  std::string text;
  int status;
};

TEST_F(StormFormula, FloatingPointFailures) {
  const FailureCase cases[] = {
      {"CN = 0 with SCS", [] { (void)retention(0.0f); }, test::kDivideByZero, 131},
      {"TSTEP = 0", [] { (void)rain_steps(24, 0.0f); }, test::kDivideByZero, 131},
      {"TSTEP = 0 and IDUR = 0", [] { (void)rain_steps(0, 0.0f); }, test::kInvalid, 129},
      {"RAIN(1) = 0",
       [] {
         WorkedStorm storm;
         storm.RAIN(1) = 0.0f;
         storm_depths(storm.RATIO, 3, 1.0f, storm.RAIN(1), storm.PCUM, storm.PSTEP);
         storm.reduce(Losses{});
       },
       test::kInvalid, 129},
  };
  for (const auto& c : cases) test::expect_run_error(c.fails, c.text, c.status, c.name);
}

}  // namespace
}  // namespace df
