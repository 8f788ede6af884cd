// KAJIYAMA_PEAK: its card and its records, exactly as the report shows them.
// The peaks are the hand-worked values of kajiyama_formula_test.cpp, written
// with F10.2 (seven significant digits of the exact single, the next digit
// deciding).
#include "peak/kajiyama.h"

#include <gtest/gtest.h>

#include "peak_support.h"

namespace df::test {
namespace {

using KajiyamaRecords = PeakTest;

Records basin_size(const std::string& xl, const std::string& area) {
  return {"1", blanks(20) + "BASIN LENGTH =" + xl + "(KM)",
          blanks(20) + "BASIN   AREA =" + area + "(SQ.KM)"};
}

Records peak_heading() {
  return {"1", "", "", blanks(34) + "** PEAK BY KAJIYAMA METHOD **", "", "",
          blanks(9) + "REYEAR      C(0.0072)      C(0.0080)      C(0.0088)      "
                      "C(0.0096)      C(0.0104)",
          "", ""};
}

// Two empty records, then the year and the five peaks 5 columns apart.
Records peak_row(const std::string& year, const std::vector<std::string>& peaks) {
  std::string line = blanks(10) + year + blanks(5) + peaks[0];
  for (std::size_t k = 1; k < peaks.size(); ++k) line += blanks(5) + peaks[k];
  return {"", "", line};
}

TEST_F(KajiyamaRecords, TwoReturnPeriods) {
  MemoryRun m("        10       100\nnext basin\n");
  JobYears job;
  job.add(10, 200.0f);
  job.add(100, 0.0f);
  KAJIYAMA_PEAK(*m.run, job.NYEAR, job.RAIN, job.IYEAR);

  Records want = basin_size("   10.000", "  100.000");
  append(want, peak_heading());
  append(want, peak_row("   10", {"    717.49", "    797.21", "    876.93", "    956.65", "   1036.37"}));
  append(want, peak_row("  100", {"    436.12", "    484.58", "    533.04", "    581.49", "    629.95"}));
  EXPECT_EQ(m.report.records, want);
  EXPECT_EQ(m.run->in().line_number(), 1);  // one card per basin
  EXPECT_TRUE(m.screen.records.empty());
}

TEST_F(KajiyamaRecords, ThresholdBasinWithoutTheFactor) {
  MemoryRun m("         5      42.9\n");
  JobYears job;
  job.add(5, 150.0f);
  KAJIYAMA_PEAK(*m.run, job.NYEAR, job.RAIN, job.IYEAR);

  Records want = basin_size("    5.000", "   42.900");
  append(want, peak_heading());
  append(want, peak_row("    5", {"    429.82", "    477.58", "    525.34", "    573.10", "    620.86"}));
  EXPECT_EQ(m.report.records, want);
}

TEST_F(KajiyamaRecords, NoReturnPeriodGivesSizeAndHeadingOnly) {
  MemoryRun m("       2.5      12.5\n");
  JobYears none;
  KAJIYAMA_PEAK(*m.run, none.NYEAR, none.RAIN, none.IYEAR);

  Records want = basin_size("    2.500", "   12.500");
  append(want, peak_heading());
  EXPECT_EQ(m.report.records, want);
}

struct Failure {
  const char* name;
  const char* card;
  const char* xl;
  const char* area;
  const char* text;
  int status;
};

// The card is not checked; the basin's size is in the report before the
// arithmetic fails.
TEST_F(KajiyamaRecords, UnguardedCardEndsTheRunAfterTheBasinSize) {
  const Failure cases[] = {
      {"no length", "         0       100", "     .000", "  100.000",
       "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n", 131},
      {"no area", "        10         0", "   10.000", "     .000",
       "\r\nrun-time error M6202: MATH\r\n- log10: SING error\r\n", 1},
      {"negative area", "        10        -5", "   10.000", "   -5.000",
       "\r\nrun-time error M6201: MATH\r\n- log10: DOMAIN error\r\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRun m(std::string(c.card) + "\n");
    JobYears job;
    job.add(10, 200.0f);
    const RunError e = failure_of(m, job, KAJIYAMA_PEAK);
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(m.report.records, basin_size(c.xl, c.area));
  }
}

}  // namespace
}  // namespace df::test
