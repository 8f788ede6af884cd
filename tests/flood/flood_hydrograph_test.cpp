#include "flood/flood_hydrograph.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "expected_lines.h"
#include "errors/error.h"
#include "recio/writer.h"
#include "records.h"

namespace df {
namespace {

using test::fixed;
using test::Line;
using test::rule;
using Records = std::vector<std::string>;

const Layout kCallerTitle("'CALLER TITLE'");

// The worked example (UH 1, 2, 1; REFF 10 and 20 mm; C = 0.5) with one
// rainfall step per unit-hydrograph step, for NYEAR return periods; return
// period I has the rainfall of the first times I.
struct Basin {
  explicit Basin(std::string option_card, std::int32_t nyear = 1) : m(std::move(option_card)), NYEAR(nyear) {
    df::Run& run = *m.run;
    run.UH(1) = 1.0f;
    run.UH(2) = 2.0f;
    run.UH(3) = 1.0f;
    run.STORM.NRAIN = 2;
    run.STORM.TSTEP = 1.0f;
    for (int I = 1; I <= 12; ++I) {
      run.REFF(1, I) = static_cast<float>(10 * I);
      run.REFF(2, I) = static_cast<float>(20 * I);
      IYEAR(I) = 10 * I;
    }
  }
  const Records& flood(float DT = 1.0f, float C = 0.5f) {
    FLOOD_HYDROGRAPH(*m.run, NYEAR, RAIN, IYEAR, C, DT);
    return m.report.records;
  }
  // Runs, expecting the run to end with this report.
  void expect_error(float DT, const std::string& text, int status, float C = 0.5f) {
    LAYOUT_WRITE(m.run->out(), kCallerTitle);
    try {
      flood(DT, C);
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.text, text);
      EXPECT_EQ(e.status, status);
    }
    EXPECT_EQ(m.report.records, Records{"CALLER TITLE"});
  }
  test::MemoryRun m;
  std::int32_t NYEAR;
  Years IYEAR;
  Rains RAIN;
};

std::vector<std::size_t> page_ejects(const Records& r) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < r.size(); ++i)
    if (r[i] == "1") at.push_back(i);
  return at;
}

// Row K of the one-block table for two rainfall steps: the time in 2-6, the
// ordinate in 8-15, the responses in 17-23 and 25-31, the total in 113-120
// and the flood discharge in 122-129.
std::string two_step_row(int K, int uh, int q1, int q2, int total, int flood) {
  return Line()
      .at(2, fixed(K, 1, 5))
      .at(8, fixed(uh, 4, 8))
      .at(17, fixed(q1, 2, 7))
      .at(25, fixed(q2, 2, 7))
      .at(113, fixed(total, 2, 8))
      .at(122, fixed(flood, 2, 8));
}

TEST(FloodHydrograph, FullReportForTwoRainfallSteps) {
  Basin b("    1");
  const Records& r = b.flood();
  // Table 2 + 4 + 2 + 50, summary 1 + 3 + 50, plot 6 + 126 + 2 + 8.
  ASSERT_EQ(r.size(), 58u + 54u + 142u);
  EXPECT_EQ(r[0], "");
  EXPECT_EQ(r[1], Line().at(11, "FLOOD HYDROGRAPH(").then("   10-YR )").str());
  EXPECT_EQ(r[6], Line().at(18, " 10.00").at(26, " 20.00").str());  // values in 18-23 and 26-31
  EXPECT_EQ(r[7], rule());
  EXPECT_EQ(r[8], two_step_row(1, 1, 10, 0, 10, 5));
  EXPECT_EQ(r[9], two_step_row(2, 2, 20, 20, 40, 20));
  EXPECT_EQ(r[10], two_step_row(3, 1, 10, 40, 50, 25));
  EXPECT_EQ(r[11], two_step_row(4, 0, 0, 20, 20, 10));
  EXPECT_EQ(r[57], two_step_row(50, 0, 0, 0, 0, 0));
  // The summary on a new page, then the plot.
  EXPECT_EQ(page_ejects(r), (std::vector<std::size_t>{58, 112}));
  EXPECT_EQ(r[61], Line().at(4, "TIME").then("     10-YR").str());
  EXPECT_EQ(r[64], Line().at(3, "  3.0").at(9, "    25.00").str());
  EXPECT_EQ(r[253], Line().at(54, "Q=").then("    25.00(CMS)").str());
}

TEST(FloodHydrograph, EveryReturnPeriodOnItsOwnPageThenOnePlotEach) {
  Basin b("    1", 2);
  const Records& r = b.flood();
  ASSERT_EQ(r.size(), 58u + 59u + 54u + 2 * 142u);
  EXPECT_EQ(page_ejects(r), (std::vector<std::size_t>{58, 117, 171, 313}));
  EXPECT_EQ(r[60], Line().at(11, "FLOOD HYDROGRAPH(").then("   20-YR )").str());
  EXPECT_EQ(r[69], two_step_row(3, 1, 20, 80, 100, 50));
  EXPECT_EQ(r[120], Line().at(4, "TIME").then("     10-YR     20-YR").str());
  EXPECT_EQ(r[123], Line().at(3, "  3.0").at(9, "    25.00").at(19, "    50.00").str());
  EXPECT_EQ(r[312], Line().at(54, "Q=").then("    25.00(CMS)").str());
  EXPECT_EQ(r[454], Line().at(54, "Q=").then("    50.00(CMS)").str());
}

TEST(FloodHydrograph, OtherOptionsGiveOnlyTheSummaryOnTheCallersPage) {
  for (const char* card : {"    2", "    0", "     ", "   -1"}) {
    Basin b(card);
    const Records& r = b.flood();
    ASSERT_EQ(r.size(), 53u) << '"' << card << '"';
    EXPECT_TRUE(page_ejects(r).empty()) << card;
    EXPECT_EQ(r[0], "");
    EXPECT_EQ(r[2], Line().at(4, "TIME").then("     10-YR").str());
    EXPECT_EQ(r[5], Line().at(3, "  3.0").at(9, "    25.00").str());
  }
}

TEST(FloodHydrograph, HydrographsAndTimesAreKept) {
  Basin b("    0", 2);
  df::Run& run = *b.m.run;
  run.QHYD(3, 5) = 7.0f;  // an earlier basin's column
  b.flood(0.5f);          // two unit-hydrograph steps per rainfall step
  const float qfl[] = {5, 10, 15, 20, 10, 0};
  for (int K = 1; K <= 6; ++K) {
    EXPECT_EQ(run.QHYD(K, 1).v, qfl[K - 1]) << K;
    EXPECT_EQ(run.QHYD(K, 2).v, 2 * qfl[K - 1]) << K;
  }
  for (int K = 1; K <= 50; ++K) EXPECT_EQ(run.TUH(K).v, 0.5f * static_cast<float>(K)) << K;
  EXPECT_EQ(run.QHYD(3, 5).v, 7.0f);
  EXPECT_EQ(run.UH(2).v, 2.0f);
}

TEST(FloodHydrograph, NoReturnPeriodsLeavesTheTimesAndReadsTheCard) {
  Basin b("    1", 0);
  df::Run& run = *b.m.run;
  for (int K = 1; K <= 50; ++K) run.TUH(K) = 3.0f;
  const Records& r = b.flood(0.0f);  // no step is computed, so no division
  ASSERT_EQ(r.size(), 54u);
  EXPECT_EQ(r[0], "1");
  EXPECT_EQ(r[3], Line().at(4, "TIME").str());
  EXPECT_EQ(r[4], "    3.0");
  EXPECT_EQ(b.m.cards.line_number(), 1);
}

TEST(FloodHydrograph, ZeroStepIsADivisionByZero) {
  Basin b("    1");
  clear_fp();
  b.expect_error(0.0f, "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n", 131);
}

// A failure in the sums of the last row ends the run before the table that
// would show it: nothing of the flood hydrograph is written.  An overflow
// outranks the invalid operation that a zero coefficient times the
// infinite total makes after it.
struct LastRowFailure {
  const char* name;
  float uh49;  // UH(49) and UH(50), with one-hour steps of 1 mm each
  float uh50;
  float DT;
  float C;
};

void PrintTo(const LastRowFailure& c, std::ostream* os) { *os << c.name; }

class LastRow : public ::testing::TestWithParam<LastRowFailure> {};

TEST_P(LastRow, FailsBeforeTheTableThatWouldShowIt) {
  const LastRowFailure& c = GetParam();
  Basin b("    1");
  df::Run& run = *b.m.run;
  run.REFF(1, 1) = 1.0f;
  run.REFF(2, 1) = 1.0f;
  run.UH(49) = c.uh49;
  run.UH(50) = c.uh50;
  clear_fp();
  b.expect_error(c.DT, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n",
                 132, c.C);
  clear_fp();
}

// 2e38 + 2e38 in row 50 alone; 50 x 6.9e36 beyond the single range while
// 49 x 6.9e36 is not (a step that long puts every rainfall step at row 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, LastRow,
    ::testing::Values(LastRowFailure{"total", 2e38f, 2e38f, 1.0f, 0.5f},
                      LastRowFailure{"total times a zero coefficient", 2e38f, 2e38f, 1.0f, 0.0f},
                      LastRowFailure{"time", 0.0f, 0.0f, 6.9e36f, 0.5f}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(FloodHydrograph, MissingOptionCardEndsTheRun) {
  Basin b("");
  b.m.cards = TextDeck("");
  LAYOUT_WRITE(b.m.run->out(), kCallerTitle);
  try {
    b.flood();
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.text.rfind("\r\nrun-time error F6501: READ(deck.dat)\r\n", 0), 0u) << e.text;
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_EQ(b.m.report.records, Records{"CALLER TITLE"});
}

}  // namespace
}  // namespace df
