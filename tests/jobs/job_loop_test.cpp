// The job and basin loops, the job header and the echoed rainfall, run
// in-process on small METHOD 3 decks (the driver's own records are checked;
// the peak records belong to the Kajiyama tests).
#include <gtest/gtest.h>

#include <string>

#include "program.h"

namespace df::test {
namespace {

int count(const std::string& haystack, const std::string& needle) {
  int n = 0;
  for (std::size_t p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + 1)) ++n;
  return n;
}

const char* kKajiyamaBasin = "TITLE\n      10.0      30.0\n";

struct LoopCase {
  const char* njob;
  const char* nbasin;
  int jobs;
  int basins;
};

// The job and basin loops test at their end: a count of 0, blank or
// negative still processes one.
TEST(JobLoop, LoopsTestAtTheirEnd) {
  const LoopCase cases[] = {
      {"    0", "    0", 1, 1}, {"", "", 1, 1},          {"   -3", "   -1", 1, 1},
      {"    1", "    2", 1, 2}, {"    2", "    1", 2, 2},
  };
  for (const auto& c : cases) {
    std::string deck = std::string(c.njob) + "\n    1\n";
    const int nbasin = c.basins / c.jobs;
    for (int j = 0; j < c.jobs; ++j) {
      deck += "    5     20000\n";
      std::string nb = c.nbasin;
      nb.resize(5, ' ');  // a blank NBASIN field, then METHOD 3 in columns 6-10
      deck += nb + "    3\n";
      for (int b = 0; b < nbasin; ++b) deck += kKajiyamaBasin;
    }
    const ProgramResult r = run_in_process(deck);
    EXPECT_EQ(r.status, 0) << c.njob << "/" << c.nbasin << r.err;
    EXPECT_EQ(count(r.report, "RETURN        INTENSITY"), c.jobs) << c.njob;
    EXPECT_EQ(count(r.report, "PEAK BY KAJIYAMA METHOD"), c.basins) << c.njob;
    EXPECT_EQ(count(r.out, "TITLE"), c.basins);
  }
}

TEST(JobLoop, ReportBeginsWithHeaderAndEchoedRainfall) {
  const ProgramResult r = run_in_process("    1\n    2\n    2       250\n  100      250.\n    1    3\n" +
                                         std::string(kKajiyamaBasin));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rec = records(r.report);
  ASSERT_GE(rec.size(), 13u);
  const std::vector<std::string> head = {
      "",
      "",
      "1         RETURN        INTENSITY",
      "          PERIOD        RAINFALL",
      "",
      "",
      "              2             2.50",  // 250 without a point: hundredths
      "",
      "            100           250.00",
      "",
      "1",
      "",
      "          TITLE" + std::string(75, ' '),
  };
  for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(rec[k], head[k]) << "record " << k + 1;
  EXPECT_EQ(rec[6].size(), 32u);
}

TEST(JobLoop, NoReturnPeriodsReadsNoRainfallCards) {
  const ProgramResult r = run_in_process("    1\n    0\n    1    3\n" + std::string(kKajiyamaBasin));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rec = records(r.report);
  ASSERT_GE(rec.size(), 9u);
  EXPECT_EQ(rec[5], "");
  EXPECT_EQ(rec[6], "1");  // the basin title follows the header at once
}

TEST(JobLoop, MoreThanTwelveReturnPeriodsAreRefused) {
  const ProgramResult r = run_in_process("    1\n   13\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\r\nrun-time error F6900: READ(" + r.dir +
                       "/deck.dat)\r\n- NYEAR = 13 exceeds the limit of 12 (return periods), deck line 2\r\n"
                       "- reading card J2 at line 2 (run designflood --check " +
                       r.dir + "/deck.dat for the cause)\r\n");
  EXPECT_EQ(r.report, "");  // nothing was written before
}

}  // namespace
}  // namespace df::test
