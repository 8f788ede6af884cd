// Each chart's own data, read back from its metadata without drawing it:
// round ticks on every axis, the floods clear of the rainfall band, peak
// labels and bar values with the report's digits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export/drawing.h"
#include "program.h"
#include "shell.h"

namespace df::test {
namespace {

namespace fs = std::filesystem;

TEST(ChartData, TicksHeadroomAndLabelsOfEveryChartOfTheExamples) {
  if (!kDrawingBuilt) GTEST_SKIP() << "this build has no PDF and chart drawing";
  const char* const decks[] = {"examples/sample.dat", "examples/methods/method1.dat",
                               "examples/methods/method2.dat", "examples/methods/method3.dat",
                               "examples/methods/method4.dat"};
  int charts = 0;
  for (const char* deck : decks) {
    const std::string dir = temp_dir();
    const auto r = run_executable_args(dir, {"--csv", "r.csv", "--charts", "ch", source(deck),
                                             "r.txt"});
    ASSERT_EQ(r.status, 0) << deck << r.err;
    for (const auto& chart : fs::directory_iterator(dir + "/ch")) {
      const Shell check = shell("python3 " + source("tests/export/check_exports.py") +
                                " chart-data " + chart.path().string() + " " + dir + "/r.csv");
      EXPECT_EQ(check.status, 0) << deck << ": " << check.out;
      ++charts;
    }
  }
  EXPECT_EQ(charts, 10);  // five in the sample, two for the Kajiyama example
}

}  // namespace
}  // namespace df::test
