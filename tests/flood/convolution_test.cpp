#include "flood/convolution.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <ostream>
#include <string>
#include <vector>

#include "errors/error.h"
#include "records.h"

namespace df {
namespace {

using test::MemoryRun;

// The worked example: a three-ordinate unit hydrograph under two rainfall
// steps of 10 and 20 mm, runoff coefficient 0.5.
void load_worked_example(Run& run) {
  run.UH(1) = 1.0f;
  run.UH(2) = 2.0f;
  run.UH(3) = 1.0f;
  run.STORM.NRAIN = 2;
  run.REFF(1, 1) = 10.0f;
  run.REFF(2, 1) = 20.0f;
}

std::vector<float> column(const Array<real, 50>& a, int rows) {
  std::vector<float> v;
  for (int K = 1; K <= rows; ++K) v.push_back(a(K).v);
  return v;
}

struct WorkedCase {
  std::int32_t NS;
  std::vector<float> qsum;  // rows 1..6
  std::vector<float> qfl;
  int second_step_row;      // where the response to the 20 mm begins
};

void PrintTo(const WorkedCase& c, std::ostream* os) { *os << "NS " << c.NS; }

class WorkedExample : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedExample, ResponsesSumsAndFloodDischarge) {
  const WorkedCase& c = GetParam();
  MemoryRun m("");
  df::Run& run = *m.run;
  load_worked_example(run);
  convolve_rain_steps(run, 1, c.NS);
  sum_responses(run, 0.5f, 1.0f);

  EXPECT_EQ(run.QBLK(1, 1).v, 10.0f);
  EXPECT_EQ(run.QBLK(2, 1).v, 20.0f);
  EXPECT_EQ(run.QBLK(3, 1).v, 10.0f);
  EXPECT_EQ(run.QBLK(4, 1).v, 0.0f);
  const int r = c.second_step_row;
  EXPECT_EQ(run.QBLK(r - 1, 2).v, 0.0f);
  EXPECT_EQ(run.QBLK(r, 2).v, 20.0f);
  EXPECT_EQ(run.QBLK(r + 1, 2).v, 40.0f);
  EXPECT_EQ(run.QBLK(r + 2, 2).v, 20.0f);
  EXPECT_EQ(run.QBLK(r + 3, 2).v, 0.0f);

  EXPECT_EQ(column(run.QSUM, 6), c.qsum);
  EXPECT_EQ(column(run.QFL, 6), c.qfl);
  for (int K = 7; K <= 50; ++K) {
    EXPECT_EQ(run.QSUM(K).v, 0.0f) << K;
    EXPECT_EQ(run.QFL(K).v, 0.0f) << K;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shifts, WorkedExample,
    ::testing::Values(WorkedCase{1, {10, 40, 50, 20, 0, 0}, {5, 20, 25, 10, 0, 0}, 2},
                      WorkedCase{2, {10, 20, 30, 40, 20, 0}, {5, 10, 15, 20, 10, 0}, 3}));

// A fresh run for each case: every table zero.
class Convolution : public ::testing::Test {
 protected:
  MemoryRun m{""};
  df::Run& run = *m.run;
};

TEST_F(Convolution, StepLongerThanTheRainfallStepSuperposesWithoutShift) {
  load_worked_example(run);
  convolve_rain_steps(run, 1, 0);
  sum_responses(run, 0.5f, 2.0f);
  EXPECT_EQ(column(run.QSUM, 4), (std::vector<float>{30, 60, 30, 0}));
}

TEST_F(Convolution, TimesAreTheStepTimesTheRow) {
  sum_responses(run, 1.0f, 0.1f);
  for (int K = 1; K <= 50; ++K)
    EXPECT_EQ(run.TUH(K).v, static_cast<float>(0.1f * static_cast<long double>(K))) << K;
  EXPECT_EQ(run.TUH(50).v, 5.0f);
}

TEST_F(Convolution, LateStepsFallOffTheEndOfTheHydrograph) {
  run.STORM.NRAIN = 30;
  for (int I = 1; I <= 50; ++I) run.UH(I) = 1.0f;
  for (int J = 1; J <= 30; ++J) run.REFF(J, 1) = static_cast<float>(J);
  for (int J = 26; J <= 30; ++J) run.QBLK(1, J) = 99.0f;  // cleared all the same
  convolve_rain_steps(run, 1, 2);
  // Step 25 begins at row 49; steps 26 to 30 would begin at rows 51 to 59.
  EXPECT_EQ(run.QBLK(48, 25).v, 0.0f);
  EXPECT_EQ(run.QBLK(49, 25).v, 25.0f);
  EXPECT_EQ(run.QBLK(50, 25).v, 25.0f);
  for (int J = 26; J <= 30; ++J)
    for (int K = 1; K <= 50; ++K) EXPECT_EQ(run.QBLK(K, J).v, 0.0f) << K << ' ' << J;
}

// A run convolves one return period after another, and basin after basin,
// in the same table: every cell of a step's column comes out as the formula
// gives it, whatever an earlier computation left there.  The expected cell
// is worked out here, row by row: zero above the step's start row
// (J - 1) x NS + 1, the step's rainfall times the ordinate below it.
TEST_F(Convolution, EveryCellOfTheStormIsWrittenOverAnEarlierTable) {
  struct Shape {
    std::int32_t NRAIN, NS;
  };
  for (int I = 1; I <= 50; ++I) run.UH(I) = static_cast<float>(I);
  for (int J = 1; J <= 50; ++J) run.REFF(J, 2) = static_cast<float>(J) + 0.5f;
  for (const Shape shape : {Shape{1, 1}, Shape{2, 1}, Shape{6, 4}, Shape{12, 2}, Shape{24, 3},
                            Shape{50, 1}, Shape{13, 0}, Shape{5, 49}, Shape{5, 50}, Shape{3, 60}}) {
    for (int K = 1; K <= 50; ++K)
      for (int J = 1; J <= 50; ++J) run.QBLK(K, J) = -7.0f;  // the earlier table
    run.STORM.NRAIN = shape.NRAIN;
    convolve_rain_steps(run, 2, shape.NS);
    for (int J = 1; J <= shape.NRAIN; ++J) {
      const int start = (J - 1) * shape.NS + 1;
      for (int K = 1; K <= 50; ++K) {
        const float expected =
            K < start ? 0.0f : (static_cast<float>(J) + 0.5f) * static_cast<float>(K - start + 1);
        ASSERT_EQ(run.QBLK(K, J).v, expected)
            << "NRAIN " << shape.NRAIN << ", NS " << shape.NS << ", row " << K << ", step " << J;
      }
    }
  }
}

TEST_F(Convolution, ColumnsBeyondTheStormKeepWhatWasThere) {
  load_worked_example(run);
  run.QBLK(5, 3) = 7.0f;
  run.QBLK(5, 14) = 8.0f;
  convolve_rain_steps(run, 1, 1);
  sum_responses(run, 0.5f, 1.0f);
  EXPECT_EQ(run.QBLK(5, 3).v, 7.0f);
  EXPECT_EQ(run.QBLK(5, 14).v, 8.0f);
  EXPECT_EQ(run.QSUM(5).v, 0.0f);  // not counted in the total
}

TEST_F(Convolution, HugeStepCountDoesNotWrapIntoTheTable) {
  load_worked_example(run);
  run.STORM.NRAIN = 3;
  run.REFF(3, 1) = 5.0f;
  // (J - 1) x NS would wrap in 32 bits for step 3.
  convolve_rain_steps(run, 1, 2147483647);
  sum_responses(run, 1.0f, 1.0f);
  EXPECT_EQ(column(run.QSUM, 4), (std::vector<float>{10, 20, 10, 0}));
}

TEST_F(Convolution, NoRainfallStepsGiveAZeroHydrograph) {
  load_worked_example(run);
  run.STORM.NRAIN = 0;
  run.QHYD(3, 1) = 4.0f;
  convolve_rain_steps(run, 1, 1);
  sum_responses(run, 0.5f, 1.0f);
  keep_hydrograph(run, 1);
  for (int K = 1; K <= 50; ++K) EXPECT_EQ(run.QHYD(K, 1).v, 0.0f) << K;
}

TEST_F(Convolution, SumsRunFromTheFirstRainfallStepInSinglePrecision) {
  run.UH(1) = 1.0f;
  run.STORM.NRAIN = 3;
  run.REFF(1, 1) = 16777216.0f;  // 2^24: adding 1 is lost in single precision
  run.REFF(2, 1) = 1.0f;
  run.REFF(3, 1) = 1.0f;
  convolve_rain_steps(run, 1, 0);
  sum_responses(run, 1.0f, 1.0f);
  EXPECT_EQ(run.QSUM(1).v, 16777216.0f);  // 1 + 1 + 2^24 would give 16777218
}

TEST_F(Convolution, ZeroCoefficientKeepsTheTotals) {
  load_worked_example(run);
  convolve_rain_steps(run, 1, 1);
  sum_responses(run, 0.0f, 1.0f);
  keep_hydrograph(run, 1);
  EXPECT_EQ(run.QSUM(3).v, 50.0f);
  for (int K = 1; K <= 100; ++K) EXPECT_EQ(run.QHYD(K, 1).v, 0.0f) << K;
}

// Called with a storm that the tables cannot hold, the routines end the run
// at the first cell outside a table, as the tables themselves report it,
// and leave the cells before it as the sums made them.
struct OutsideCase {
  const char* name;
  std::int32_t NRAIN;
  std::int32_t IYR;
  std::int32_t NS;
  const char* index;  // the report's index and capacity
};

void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

// Runs the convolution of `run` as `convolve` has it and expects the run
// to end with `text` and `status`.
template <class Convolve>
void expect_end_of_run(Convolve convolve, const std::string& text, int status) {
  try {
    convolve();
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.text, text);
    EXPECT_EQ(e.status, status);
  }
}

class OutsideTheTables : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(OutsideTheTables, EndTheRunWithTheIndexReport) {
  const OutsideCase& c = GetParam();
  MemoryRun m("");
  df::Run& run = *m.run;
  load_worked_example(run);
  run.STORM.NRAIN = c.NRAIN;
  const std::string report = std::string("\r\nrun-time error F6901: ARRAY(internal)\r\n- index ") +
                             c.index + " entries\r\n";
  expect_end_of_run(
      [&] {
        convolve_rain_steps(run, c.IYR, c.NS);
        sum_responses(run, 1.0f, 1.0f);
      },
      report, 1);
}

// A step count below zero starts step 2 at row 1 - 3 = -2.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutsideTheTables,
    ::testing::Values(OutsideCase{"51 steps", 51, 1, 1, "51 outside an array of 50"},
                      OutsideCase{"return period 13", 2, 13, 1, "13 outside an array of 12"},
                      OutsideCase{"return period 0", 2, 0, 1, "0 outside an array of 12"},
                      OutsideCase{"negative step count", 2, 1, -3,
                                  "-2 outside an array of 50"}));

TEST_F(Convolution, StormBeyondTheTableEndsTheRunWithEveryStepItHoldsComplete) {
  // Step 51 has no column: the run ends there, each of the 50 steps before
  // it written as the formula gives it (step J starts at row J).
  for (int I = 1; I <= 50; ++I) run.UH(I) = static_cast<float>(I);
  for (int J = 1; J <= 50; ++J) run.REFF(J, 1) = 2.0f;
  run.STORM.NRAIN = 51;
  expect_end_of_run([&] { convolve_rain_steps(run, 1, 1); },
                    "\r\nrun-time error F6901: ARRAY(internal)\r\n- index 51 outside an array"
                    " of 50 entries\r\n",
                    1);
  for (int J = 1; J <= 50; ++J)
    for (int K = 1; K <= 50; ++K)
      ASSERT_EQ(run.QBLK(K, J).v, K < J ? 0.0f : 2.0f * static_cast<float>(K - J + 1))
          << "row " << K << ", step " << J;
}

TEST_F(Convolution, NegativeStepCountEndsTheRunAfterTheFirstStep) {
  // The negative step count ends the convolution of step 2 at its first
  // row; the response to step 1 is complete by then.
  load_worked_example(run);
  EXPECT_THROW(convolve_rain_steps(run, 1, -1), RunError);
  EXPECT_EQ(run.QBLK(2, 1).v, 20.0f);
  EXPECT_EQ(run.QBLK(3, 1).v, 10.0f);
}

// Floating-point failures in the convolution end the run with the report
// of the first failing store, whatever the stores after it would raise.
struct FailureCase {
  const char* name;
  int pending;  // flag raised just before the call (0: none)
  float rain1;  // REFF(1, 1) and REFF(2, 1)
  float rain2;
  float uh1;    // UH(1) and UH(2); UH(3) is 1
  float uh2;
  bool sums;    // raise the pending flag before the sums, not the products
  const char* text;
  int status;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ConvolutionFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ConvolutionFailure, ReportOfTheFirstFailingStore) {
  const FailureCase& c = GetParam();
  MemoryRun m("");
  df::Run& run = *m.run;
  load_worked_example(run);
  run.REFF(1, 1) = c.rain1;
  run.REFF(2, 1) = c.rain2;
  run.UH(1) = c.uh1;
  run.UH(2) = c.uh2;
  clear_fp();
  expect_end_of_run(
      [&] {
        if (!c.sums && c.pending) std::feraiseexcept(c.pending);
        convolve_rain_steps(run, 1, 0);  // both steps from row 1 on
        if (c.sums && c.pending) std::feraiseexcept(c.pending);
        sum_responses(run, 0.0f, 1.0f);  // 0 x an infinite sum would be invalid
      },
      c.text, c.status);
  clear_fp();
}

const char* const kOverflow =
    "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n";
const char* const kInvalid =
    "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n";

// 2e38 x 2 overflows at row 2 of step 1, 2e38 x 3 at row 1, the first
// store, which also takes up a flag raised before the call; 2e38 + 2e38
// overflows in the sum of row 1 and 1e38 x 2 + 1e38 x 2 in that of row 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvolutionFailure,
    ::testing::Values(
        FailureCase{"product", 0, 2e38f, 1.0f, 1.0f, 2.0f, false, kOverflow, 132},
        FailureCase{"product of a later step", 0, 1.0f, 2e38f, 1.0f, 2.0f, false, kOverflow, 132},
        FailureCase{"flag before the products", FE_INVALID, 1.0f, 1.0f, 1.0f, 2.0f, false, kInvalid, 129},
        FailureCase{"flag before and first product", FE_INVALID, 2e38f, 1.0f, 3.0f, 1.0f, false, kOverflow, 132},
        FailureCase{"sum of row 1", 0, 2e38f, 2e38f, 1.0f, 1.0f, false, kOverflow, 132},
        FailureCase{"sum of row 2", 0, 1e38f, 1e38f, 1.0f, 2.0f, false, kOverflow, 132},
        FailureCase{"flag before the sums", FE_INVALID, 1.0f, 1.0f, 1.0f, 2.0f, true, kInvalid, 129}));

struct StepCase {
  float DT;
  float TSTEP;
  std::int32_t NS;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "DT " << c.DT << ", TSTEP " << c.TSTEP;
}

class StepsPerRainStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepsPerRainStep, ReciprocalTimesStepTruncated) {
  const StepCase& c = GetParam();
  EXPECT_EQ(steps_per_rain_step(c.DT, c.TSTEP), c.NS) << c.DT << ' ' << c.TSTEP;
}

// 0.2 and 0.1 in single precision lie a little above the decimal values.
INSTANTIATE_TEST_SUITE_P(Cases, StepsPerRainStep,
                         ::testing::Values(StepCase{1.0f, 1.0f, 1}, StepCase{0.5f, 1.0f, 2},
                                           StepCase{0.25f, 1.0f, 4}, StepCase{0.2f, 1.0f, 4},
                                           StepCase{0.1f, 1.0f, 9}, StepCase{2.0f, 1.0f, 0},
                                           StepCase{0.5f, 2.0f, 4}));

TEST(StepsPerRainStep, ZeroStepIsADivisionByZero) {
  clear_fp();
  try {
    steps_per_rain_step(0.0f, 1.0f);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.text, "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n");
    EXPECT_EQ(e.status, 131);
  }
}

}  // namespace
}  // namespace df
