#include "flood/hydrograph_plot.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "errors/error.h"
#include "expected_lines.h"
#include "records.h"

namespace df {
namespace {

using test::fixed;
using test::Line;
using test::right;
using Records = std::vector<std::string>;

// The chart grid before any point: side frames "I" on every line, "-"
// between them on the top and bottom lines.
std::vector<std::string> empty_grid() {
  std::vector<std::string> g(127);
  for (int I = 1; I <= 126; ++I) g[I] = "I" + std::string(104, ' ') + "I";
  g[1] = g[126] = "I" + std::string(104, '-') + "I";
  return g;
}

struct Point {
  int line;
  int column;
};

// Every time step without a point of its own lies on the bottom line.
std::vector<std::string> grid_with(const std::vector<Point>& raised, const std::vector<int>& off_chart = {}) {
  std::vector<std::string> g = empty_grid();
  for (int L = 1; L <= 100; ++L) g[126][static_cast<std::size_t>(L + 2)] = '*';
  for (const Point& p : raised) {
    g[126][static_cast<std::size_t>(p.column - 1)] = '-';
    g[static_cast<std::size_t>(p.line)][static_cast<std::size_t>(p.column - 1)] = '*';
  }
  for (int column : off_chart) g[126][static_cast<std::size_t>(column - 1)] = '-';
  return g;
}

// The page as the layouts make it: the title (C = 0.50), the grid lines with
// their captions and labels (whole numbers TOP, TOP - 10 DQ, ..., 0), the
// time axis and the peak line.
Records expected_page(const std::vector<std::string>& grid, long TOP, const std::vector<std::string>& times,
                      int years, const std::string& peak) {
  Records r = {"1", "", Line().at(41, "F L O O D   H Y D R O G R A P H ( C =").then(" .50").then(" )"), "", "", ""};
  const long DQ = TOP / 100;
  for (int I = 1; I <= 126; ++I) {
    const std::string& cells = grid[static_cast<std::size_t>(I)];
    if (I >= 26 && (I - 26) % 10 == 0)
      r.push_back(Line().at(10, fixed(TOP - (I - 26) * DQ, 1, 7)).then("-").then(cells));
    else if (I == 2)
      r.push_back(Line().at(8, "FLOOD").at(18, cells));
    else if (I == 3)
      r.push_back(Line().at(8, "DISCHARGE ").then(cells));
    else if (I == 4)
      r.push_back(Line().at(8, "(CMS)").at(18, cells));
    else
      r.push_back(Line().at(18, cells));
  }
  r.push_back("");
  Line axis;
  axis.at(18, times[0]);
  for (std::size_t n = 1; n < times.size(); ++n) axis.then("     ").then(times[n]);
  r.push_back(axis);
  r.push_back("");
  r.push_back(Line().at(101, "TIME IN HOURS"));
  r.push_back("");
  r.push_back("");
  r.push_back("");
  r.push_back(Line().at(42, right(std::to_string(years), 5)).then("-YR PEAK FLOOD DISCHARGE"));
  r.push_back("");
  r.push_back(Line().at(54, "Q=").then(peak).then("(CMS)"));
  return r;
}

// Time labels 0, 10 DT, ..., 90 DT for DT = 1.
std::vector<std::string> hourly_times() {
  std::vector<std::string> t;
  for (int n = 0; n < 10; ++n) t.push_back(fixed(10 * n, 1, 5));
  return t;
}

struct PlotRun {
  test::MemoryRun m{""};
  Years IYEAR;
  PlotRun() { IYEAR(1) = 100; }
  Records plot(float DT = 1.0f) {
    HYDROGRAPH_PLOT(*m.run, 1, DT, 0.5f, IYEAR);
    return m.report.records;
  }
};

void expect_records(const Records& got, const Records& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "record " << i;
}

TEST(HydrographPlot, ZeroHydrographLiesOnTheBottomLine) {
  PlotRun p;
  const Records got = p.plot();
  expect_records(got, expected_page(grid_with({}), 200, hourly_times(), 100, fixed(0, 2, 9)));
  // 17 characters in front of the grid's bottom line, the label 0 among them.
  EXPECT_EQ(got[6 + 125],
            "         " "     .0" "-" "I--" + std::string(100, '*') + "--I");
}

TEST(HydrographPlot, PeakOf300OnLine51) {
  PlotRun p;
  p.m.run->QHYD(5, 1) = 300.0f;
  // TOP = 400, DQ = 4: 300 is 75 lines above the bottom.
  expect_records(p.plot(), expected_page(grid_with({{51, 8}}), 400, hourly_times(), 100, fixed(300, 2, 9)));
}

TEST(HydrographPlot, HalfALineRoundsUp) {
  PlotRun p;
  df::Run& run = *p.m.run;
  run.QHYD(1, 1) = 3.0f;    // 1.5 x DQ: two lines up
  run.QHYD(2, 1) = 200.0f;  // the full scale: line 26
  run.QHYD(3, 1) = 2.98f;   // 1.49 x DQ: one line up
  const std::vector<Point> points = {{124, 4}, {26, 5}, {125, 6}};
  expect_records(p.plot(), expected_page(grid_with(points), 200, hourly_times(), 100, fixed(200, 2, 9)));
}

TEST(HydrographPlot, LargestPlottedPeak) {
  PlotRun p;
  p.m.run->QHYD(50, 1) = 50000.0f;
  expect_records(p.plot(), expected_page(grid_with({{26, 53}}), 50000, hourly_times(), 100, fixed(50000, 2, 9)));
}

TEST(HydrographPlot, PeakAbove50000IsNotPlotted) {
  PlotRun p;
  p.m.run->QHYD(50, 1) = 50000.004f;  // the next value above 50000 in single precision
  EXPECT_TRUE(p.plot().empty());
}

TEST(HydrographPlot, HalfHourStepsLabelEveryFiveHours) {
  PlotRun p;
  std::vector<std::string> times;
  for (int n = 0; n < 10; ++n) times.push_back(fixed(5 * n, 1, 5));
  expect_records(p.plot(0.5f), expected_page(grid_with({}), 200, times, 100, fixed(0, 2, 9)));
}

TEST(HydrographPlot, NegativeDischargeIsLeftOffTheChart) {
  PlotRun p;
  p.m.run->QHYD(1, 1) = -10.0f;
  expect_records(p.plot(), expected_page(grid_with({}, {4}), 200, hourly_times(), 100, fixed(0, 2, 9)));
}

// The plot's failures end the run before the record that would show the
// failing value: a height beyond the 32-bit range before the title, and
// the time of the last point, which is not printed, before the time axis
// (90 x 3.6e36 fits in single precision, 99 x 3.6e36 does not).
struct PlotFailure {
  const char* name;
  float Q7;  // QHYD(7, 1)
  float DT;
  std::size_t records;  // written before the failure
  const char* text;
  int status;
};

void PrintTo(const PlotFailure& c, std::ostream* os) { *os << c.name; }

class PlotFailures : public ::testing::TestWithParam<PlotFailure> {};

TEST_P(PlotFailures, EndTheRunBeforeTheRecordThatShowsTheValue) {
  const PlotFailure& c = GetParam();
  PlotRun p;
  p.m.run->QHYD(7, 1) = c.Q7;
  clear_fp();
  try {
    p.plot(c.DT);
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(e.status, c.status);
  }
  clear_fp();
  const Records page = expected_page(grid_with({}), 200, hourly_times(), 100, fixed(0, 2, 9));
  expect_records(p.m.report.records, Records(page.begin(), page.begin() + static_cast<long>(c.records)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotFailures,
    ::testing::Values(
        PlotFailure{"height", -1e30f, 1.0f, 0,
                    "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n", 129},
        PlotFailure{"unprinted_time", 0.0f, 3.6e36f, 6 + 126,
                    "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n", 132}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HydrographPlot, EveryCellIsRedrawn) {
  PlotRun p;
  for (int I = 1; I <= 200; ++I)
    for (int M = 1; M <= 360; ++M) p.m.run->PLOTGRID(I, M) = '#';
  expect_records(p.plot(), expected_page(grid_with({}), 200, hourly_times(), 100, fixed(0, 2, 9)));
}

}  // namespace
}  // namespace df
