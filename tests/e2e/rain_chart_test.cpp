// The worked rainfall chart (steps of 2, 5, 9, 14, 7, 3, 1 and 0 mm at
// TSTEP = 1.0), in a report file written by the built executable.
//
// The ratios are chosen so that the stored depths give those steps: the
// cumulative depths are 2, 7, 16, 30, 37, 40, 41 and 41 mm of a 100 mm day.
// 5.333334 x 3 is stored as 16.000002, so step 3 is 9.000002 and step 4 is
// 13.999998; both still chart and print as 9 and 14.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"
#include "worked_chart.h"

namespace df::test {
namespace {

const char* kDeck =
    "    1\n"
    "    1\n"
    "  100    100.00\n"
    "    1    1\n"
    "0 0\n"
    "    0    8      1.00    1     0.000\n"
    "    8\n"
    "    2.00    3.505.333334    7.50    7.40\n"
    "6.6666675.857143   5.125\n"
    "A BASIN UNDER THE WORKED STORM\n"
    "    10.000    20.000     1.000     0.500\n"
    "    0\n";

TEST(RainChart, WorkedChartByteForByte) {
  const ProgramResult r = run_executable(kDeck);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rec = records(r.report);
  const std::string b26(26, ' ');
  std::vector<std::string> want = {
      "1",
      b26 + "RAINFALL",
      b26 + "HYETOGRAPH",
      "",
      std::string(23, ' ') + "  100-YR DAILY RAINFALL = 100.00",
      "",
  };
  const auto& chart = worked_chart_rows();
  want.insert(want.end(), chart.begin(), chart.end());
  want.insert(want.end(), {"", b26 + "TIME(HRS)"});
  std::size_t at = 0;
  while (at + 1 < rec.size() && !(rec[at] == "1" && rec[at + 1] == want[1])) ++at;
  ASSERT_LT(at + want.size(), rec.size()) << "no chart page in the report";
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(rec[at + k], want[k]) << "chart record " << k + 1;
  EXPECT_EQ(rec[at + 6].size(), 35u);
  EXPECT_EQ(rec[at + 19].size(), 33u);

  // The table above the chart prints the same steps.
  const std::string table_row_3 = "    3.0      9.00";
  bool found = false;
  for (const auto& line : rec) found = found || line == table_row_3;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace df::test
