// The storm cards, the rainfall table and the charts, through the reader and
// the writer, on small decks held in memory.
#include "rain/design_storm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rain/rain_report.h"
#include "rain/refusals.h"
#include "records.h"
#include "worked_chart.h"

namespace df {
namespace {

using Records = std::vector<std::string>;

// Card S2: (unused), IDUR, TSTEP, IPLOT, RLOSS in columns 1-5, 6-10, 11-20,
// 21-25, 26-35.
std::string s2(int IDUR, const char* TSTEP, int IPLOT, const char* RLOSS) {
  char card[64];
  std::snprintf(card, sizeof card, "%5d%5d%10s%5d%10s\n", 0, IDUR, TSTEP, IPLOT, RLOSS);
  return card;
}

// The worked storm: ratios 20, 15, 12 percent per hour over hourly steps.
const char kWorkedRatios[] = "    3\n   20.00   15.00   12.00\n";

class DesignStorm : public ::testing::Test {
 protected:
  void SetUp() override { clear_fp(); }
  void TearDown() override { clear_fp(); }

  static void set_job(df::Run& run, std::vector<float> rains, std::vector<int> years) {
    run.job.NYEAR = static_cast<std::int32_t>(rains.size());
    for (std::size_t k = 0; k < rains.size(); ++k) {
      run.job.RAIN(static_cast<std::ptrdiff_t>(k + 1)) = rains[k];
      run.job.IYEAR(static_cast<std::ptrdiff_t>(k + 1)) = years[k];
    }
  }
  static void storm(df::Run& run) { DESIGN_STORM(run, run.job.NYEAR, run.job.RAIN, run.job.IYEAR); }
};

struct TableCase {
  const char* name;
  const char* S1;
  const char* RLOSS;
  const char* heading;
  Records rows;
};

// The worked storm for 200 and 250 mm, with and without the SCS excess and
// the loss, as the table prints it.
TEST_F(DesignStorm, RainfallTableOfTheWorkedStorm) {
  const char kScs[] = "          RAINFALL  HYETOGRAPH(EFFECTIVE ; SCS) : CN  =80.00";
  const char kPlain[] = "          RAINFALL  HYETOGRAPH";
  const TableCase cases[] = {
      {"net, no loss", "0 0\n", "0.000", kPlain,
       {"    1.0     40.00     50.00", "    2.0     20.00     25.00", "    3.0     12.00     15.00"}},
      {"net, loss 2", "0,0\n", "2.000", kPlain,
       {"    1.0     38.00     48.00", "    2.0     18.00     23.00", "    3.0     10.00     13.00"}},
      {"SCS, no loss", "1 80\n", "0.000", kScs,
       {"    1.0      8.21     13.80", "    2.0     11.98     17.05", "    3.0      8.44     11.59"}},
      {"SCS, loss 2", "1,80.\n", "2000", kScs,
       {"    1.0      7.21     12.61", "    2.0     10.35     15.29", "    3.0      6.77      9.81"}},
  };
  for (const auto& c : cases) {
    test::MemoryRun m(std::string(c.S1) + s2(3, "100", 0, c.RLOSS) + kWorkedRatios);
    set_job(*m.run, {200.0f, 250.0f}, {10, 50});
    storm(*m.run);
    Records expected = {"1", "", c.heading, "", "   TIME     10-YR     50-YR"};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(m.report.records, expected) << c.name;
  }
}

TEST_F(DesignStorm, StormRecordOfTheJob) {
  test::MemoryRun m("0 0\n" + s2(3, "0.30", 0, "") + kWorkedRatios);
  set_job(*m.run, {200.0f}, {10});
  storm(*m.run);
  EXPECT_EQ(m.run->STORM.IDUR, 3);
  EXPECT_EQ(m.run->STORM.TSTEP.v, 0.30f);
  EXPECT_EQ(m.run->STORM.NRAIN, 9);
}

// The chart of the worked column 2, 5, 9, 14, 7, 3, 1, 0 over 8 hourly steps.
TEST_F(DesignStorm, ChartOfTheWorkedColumn) {
  test::MemoryRun m("");
  df::Run& run = *m.run;
  set_job(run, {200.0f, 250.0f}, {10, 50});
  run.STORM.IDUR = 8;
  run.STORM.TSTEP = 1.0f;
  run.STORM.NRAIN = 8;
  const float column[] = {2.0f, 5.0f, 9.0f, 14.0f, 7.0f, 3.0f, 1.0f, 0.0f};
  for (int I = 1; I <= 8; ++I) run.REFF(I, 2) = column[I - 1];
  run.PLOTGRID.fill('#');  // what an earlier drawing left
  const std::int32_t J = 2;
  RAIN_REPORT(run, J, run.job.RAIN, run.job.IYEAR);
  Records expected = {
      "1",
      "                          RAINFALL",
      "                          HYETOGRAPH",
      "",
      "                          50-YR DAILY RAINFALL = 250.00",
      "",
  };
  const auto& chart = test::worked_chart_rows();
  expected.insert(expected.end(), chart.begin(), chart.end());
  expected.insert(expected.end(), {"", "                          TIME(HRS)"});
  EXPECT_EQ(m.report.records, expected);
  for (int R = 7; R <= 19; ++R) EXPECT_EQ(m.report.records[R - 1].size(), 35u);
  EXPECT_EQ(m.report.records[19].size(), 33u);
}

// The second job has one ratio, but its rainfall period of 3 hours reaches
// rows 2 and 3, which still hold the first job's 20 and 12 mm.
TEST_F(DesignStorm, ShorterSecondStormChartsTheFirstJobsRows) {
  test::MemoryRun m("0 0\n" + s2(3, "1.00", 0, "") + kWorkedRatios +
                    "0 0\n" + s2(3, "1.00", 1, "") + "    1\n    5.00\n");
  set_job(*m.run, {200.0f}, {25});
  storm(*m.run);
  m.report.records.clear();
  storm(*m.run);
  const Records expected = {
      "1", "", "          RAINFALL  HYETOGRAPH", "", "   TIME     25-YR",
      "    1.0     10.00",
      "1",
      "                          RAINFALL",
      "                          HYETOGRAPH",
      "",
      "                          25-YR DAILY RAINFALL = 200.00",
      "",
      "            RAINFALL   -------",
      "            INTENSITY  I     I",
      "            (MM/HR)    I     I",
      "                       I     I",
      "                       I     I",
      "                  20   I  *  I",
      "                       I  *  I",
      "                       I  *  I",
      "                       I  *  I",
      "                       I  ** I",
      "                  10   I *** I",
      "                       I *** I",
      "                       I *** I",
      "                       I *** I",
      "                       I *** I",
      "                   0   -------",
      "",
      "",
      "                          TIME(HRS)",
  };
  EXPECT_EQ(m.report.records, expected);
  EXPECT_EQ(m.run->REFF(2, 1).v, 20.0f);
  EXPECT_EQ(m.run->REFF(3, 1).v, 12.0f);
}

struct LabelCase {
  const char* name;
  int IDUR;
  const char* TSTEP;
  Records labels;
};

// Label k stands under the bar of step 4 x k; more than 20 labels go on
// further lines of the same layout.
TEST_F(DesignStorm, TimeAxisLabels) {
  const LabelCase cases[] = {
      {"hourly", 9, "1.00", {"                            4   8"}},
      {"half-hourly", 5, "0.50", {"                            2   4"}},
      {"below one label", 3, "1.00", {""}},
      {"two-hour steps", 20, "2.00",
       {"                            2   4   6   8  10  12  14  16  18  20"}},
      {"21 labels", 42, "4.00",
       {"                            2   4   6   8  10  12  14  16  18  20  22  24  26  28  30  32"
        "  34  36  38  40",
        "                           42"}},
  };
  for (const auto& c : cases) {
    test::MemoryRun m("0 0\n" + s2(c.IDUR, c.TSTEP, 1, "") + "    1\n    1.00\n");
    set_job(*m.run, {100.0f}, {10});
    storm(*m.run);
    const Records& r = m.report.records;
    ASSERT_GE(r.size(), c.labels.size() + 2) << c.name;
    const Records got(r.end() - static_cast<std::ptrdiff_t>(c.labels.size()) - 2, r.end() - 2);
    EXPECT_EQ(got, c.labels) << c.name;
    EXPECT_EQ(r.back(), "                          TIME(HRS)") << c.name;
  }
}

// With no ratio nothing is stored, and the read of the ratios still takes
// one card.
TEST_F(DesignStorm, NoRatioStillTakesOneCard) {
  test::MemoryRun m("0 0\n" + s2(2, "1.00", 0, "") + "    0\n   99.00\nNEXT\n");
  set_job(*m.run, {100.0f}, {10});
  m.run->REFF(1, 1) = 7.0f;
  storm(*m.run);
  EXPECT_EQ(m.run->in().next_card(), "NEXT");
  EXPECT_EQ(m.run->REFF(1, 1).v, 7.0f);
  const Records expected = {"1", "", "          RAINFALL  HYETOGRAPH", "", "   TIME     10-YR"};
  EXPECT_EQ(m.report.records, expected);
}

// With no return period nothing is computed or charted, but the cards are
// read and the storm record is set; a curve number of 100 or more overflows
// the heading's field.
TEST_F(DesignStorm, NoReturnPeriod) {
  test::MemoryRun m("1 120\n" + s2(6, "0.20", 1, "") + kWorkedRatios + "NEXT\n");
  set_job(*m.run, {}, {});
  storm(*m.run);
  EXPECT_EQ(m.run->STORM.NRAIN, 29);
  EXPECT_EQ(m.run->in().next_card(), "NEXT");
  EXPECT_EQ(m.run->REFF(1, 1).v, 0.0f);
  const Records expected = {
      "1", "", "          RAINFALL  HYETOGRAPH(EFFECTIVE ; SCS) : CN  =*****", "", "   TIME",
      "     .2", "     .4", "     .6"};
  EXPECT_EQ(m.report.records, expected);
}

// A slash ends the free list of card S1: CN keeps the previous job's value.
TEST_F(DesignStorm, CurveNumberLeftOffTheCardKeepsThePreviousJobs) {
  test::MemoryRun m("1 80\n" + s2(3, "1.00", 0, "") + kWorkedRatios +
                    "1 /\n" + s2(3, "1.00", 0, "") + kWorkedRatios);
  set_job(*m.run, {200.0f}, {10});
  storm(*m.run);
  const Records first = m.report.records;
  m.report.records.clear();
  storm(*m.run);
  EXPECT_EQ(m.report.records, first);
  EXPECT_EQ(m.report.records[2], "          RAINFALL  HYETOGRAPH(EFFECTIVE ; SCS) : CN  =80.00");
}

struct RefusalCase {
  const char* name;
  std::string cards;   // the second job's storm cards
  float RAIN1;
  std::string text;    // on standard error
  int status;
  std::size_t written; // records of the second job written before the refusal
};

using test::kDivideByZero;
using test::kInvalid;
using test::limit_report;

// Each case is the second job of a run; the first job's table stays in the
// report, and so does whatever the second wrote before it failed.  The
// second job's cards start at deck line 5.
TEST_F(DesignStorm, RefusedStorms) {
  const RefusalCase cases[] = {
      {"17 ratios", "0 0\n" + s2(3, "1.00", 0, "") + "   17\n", 100.0f,
       limit_report("NRATIO = 17 exceeds the limit of 16 (intensity ratios), deck line 7"), 1, 0},
      {"51 steps", "0 0\n" + s2(51, "1.00", 0, "") + "    1\n", 100.0f,
       limit_report("NRAIN = 51 exceeds the limit of 50 (rainfall steps, IDUR / TSTEP), deck line 6"), 1, 0},
      {"chart above the grid", "0 0\n" + s2(1, "1.00", 1, "") + "    1\n  389.00\n", 100.0f,
       limit_report("NH = 195 exceeds the limit of 194 (levels of the rainfall chart, 200 grid rows), "
             "deck line 8"),
       1, 6},
      {"81 labels", "0 0\n" + s2(162, "4.00", 1, "") + "    1\n    1.00\n", 100.0f,
       limit_report("NLAB = 81 exceeds the limit of 80 (time-axis labels of the rainfall chart), "
             "deck line 8"),
       1, 6},
      {"negative duration", "0 0\n" + s2(-4, "1.00", 1, "") + "    1\n    1.00\n", 100.0f,
       limit_report("NRAIN = -4 is below the limit of -3 (the rainfall chart needs NRAIN + 4 grid "
             "columns), deck line 8"),
       1, 6},
      {"negative excess", "1 200\n" + s2(1, "1.00", 1, "") + "    1\n   40.00\n", 100.0f,
       limit_report("NH = -34 is below the limit of -5 (the rainfall chart needs NH + 6 grid rows), "
             "deck line 8"),
       1, 6},
      {"CN = 0 with SCS", "1 0\n" + s2(3, "1.00", 0, "") + kWorkedRatios, 100.0f, kDivideByZero,
       131, 0},
      {"TSTEP = 0", "0 0\n" + s2(3, "0.00", 0, "") + kWorkedRatios, 100.0f, kDivideByZero, 131, 0},
      {"TSTEP = 0, IDUR = 0", "0 0\n" + s2(0, "", 0, "") + kWorkedRatios, 100.0f, kInvalid, 129, 0},
      {"RAIN(1) = 0", "0 0\n" + s2(3, "1.00", 0, "") + kWorkedRatios, 0.0f, kInvalid, 129, 0},
  };
  for (const auto& c : cases) {
    test::MemoryRun m("0 0\n" + s2(3, "1.00", 0, "") + kWorkedRatios + c.cards);
    set_job(*m.run, {100.0f}, {10});
    storm(*m.run);
    const Records first = m.report.records;
    m.run->job.RAIN(1) = c.RAIN1;
    test::expect_run_error([&] { storm(*m.run); }, c.text, c.status, c.name);
    const Records& r = m.report.records;
    ASSERT_EQ(r.size(), first.size() + c.written) << c.name;
    EXPECT_EQ(Records(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(first.size())), first)
        << c.name;
  }
}

// The tallest chart the grid holds: 388 mm is level 194, 200 rows.
TEST_F(DesignStorm, TallestChartFillsTheGrid) {
  test::MemoryRun m("0 0\n" + s2(1, "1.00", 1, "") + "    1\n  388.00\n");
  set_job(*m.run, {100.0f}, {10});
  storm(*m.run);
  const Records& r = m.report.records;
  ASSERT_EQ(r.size(), 6u + 6u + 200u + 3u);
  EXPECT_EQ(r[12 + 5], "                 388   I * I");
  EXPECT_EQ(r[12 + 199], "                   0   -----");
}

}  // namespace
}  // namespace df
