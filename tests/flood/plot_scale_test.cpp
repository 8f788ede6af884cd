/*
 * Checks the numbers behind the plot's discharge axis: the full scale chosen for a peak, the
 * height in lines of a single discharge, and the peak found in one column of QHYD. The first two
 * are driven by value tables through parameterized tests. The peak tests set a few cells of an
 * in-memory run and rely on the untouched cells being zero.
 */
#include "flood/plot_scale.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "errors/error.h"

#include "records.h"

namespace df {
namespace {

struct ScaleCase {
  float QMAX;
  float TOP;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScaleCase; otherwise a failing case is shown as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "QMAX " << c.QMAX; }

class FullScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(FullScale, SmallestMultipleOf200NotBelowThePeak) {
  EXPECT_EQ(full_scale(GetParam().QMAX).v, GetParam().TOP) << GetParam().QMAX;
}

// A zero peak still expects 200, not 0. An exact multiple keeps its own value (400 gives 400),
// while 400.01 moves up to 600.
INSTANTIATE_TEST_SUITE_P(Cases, FullScale,
                         ::testing::Values(ScaleCase{0.0f, 200.0f}, ScaleCase{200.0f, 200.0f},
                                           ScaleCase{300.0f, 400.0f}, ScaleCase{400.0f, 400.0f},
                                           ScaleCase{400.01f, 600.0f},
                                           ScaleCase{49800.5f, 50000.0f},
                                           ScaleCase{50000.0f, 50000.0f}));

struct HeightCase {
  float Q;
  float DQ;
  std::int32_t NPOS;
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << "Q " << c.Q << ", DQ " << c.DQ; }

class PointHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(PointHeight, HalvesRoundUp) {
  const HeightCase& c = GetParam();
  EXPECT_EQ(point_height(c.Q, c.DQ), c.NPOS) << c.Q << " / " << c.DQ;
}

INSTANTIATE_TEST_SUITE_P(Cases, PointHeight,
                         ::testing::Values(HeightCase{0.0f, 2.0f, 0}, HeightCase{300.0f, 4.0f, 75},
                                           HeightCase{6.0f, 4.0f, 2},   // 1.5 x DQ
                                           HeightCase{5.96f, 4.0f, 1},  // 1.49 x DQ
                                           HeightCase{10.0f, 4.0f, 3},  // 2.5 x DQ
                                           HeightCase{398.0f, 4.0f, 100},
                                           HeightCase{-6.0f, 4.0f, -1}));

TEST(PeakDischarge, HighestOfAllHundredRows) {
  test::MemoryRun m("");
  df::Run& run = *m.run;
  EXPECT_EQ(peak_discharge(run, 2).v, 0.0f);
  run.QHYD(1, 2) = -3.0f;
  run.QHYD(7, 2) = 12.5f;
  run.QHYD(9, 2) = 11.0f;
  EXPECT_EQ(peak_discharge(run, 2).v, 12.5f);
  for (int K = 1; K <= 50; ++K) run.QHYD(K, 3) = -1.0f;
  EXPECT_EQ(peak_discharge(run, 3).v, 0.0f);  // the zero rows 51..100
}

// Row 100 counts, and a column of the other return periods does not.
TEST(PeakDischarge, LastRowAndOwnColumnOnly) {
  test::MemoryRun m("");
  df::Run& run = *m.run;
  run.QHYD(100, 12) = 7.0f;
  run.QHYD(100, 11) = 9.0f;
  run.QHYD(1, 12) = -2.0f;
  EXPECT_EQ(peak_discharge(run, 12).v, 7.0f);
}

TEST(PeakDischarge, ReturnPeriodOutsideTheTableEndsTheRun) {
  test::MemoryRun m("");
  df::Run& run = *m.run;
  // The nearest indexes on either side of the valid range 1 to 12.
  for (const std::int32_t IYR : {0, 13}) {
    try {
      (void)peak_discharge(run, IYR);
      ADD_FAILURE() << IYR << ": no error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.text, "\r\nrun-time error F6901: ARRAY(internal)\r\n- index " +
                            std::to_string(IYR) + " outside an array of 12 entries\r\n");
      EXPECT_EQ(e.status, 1);
    }
  }
}

}  // namespace
}  // namespace df
