// Every floating-point and mathematical-function error that a deck can
// cause, one deck per path: the run ends with the report of the operation
// that fails and the line that says where in the deck it happened, its exit
// status, and a report file that ends with the last record written before
// the failure.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "program.h"

namespace df::test {
namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

std::string fp_report(const std::string& number, const std::string& kind) {
  return "\r\nrun-time error " + number + ": MATH\r\n- floating-point error: " + kind + "\r\n";
}
std::string math_report(const std::string& number, const std::string& function,
                        const std::string& kind) {
  return "\r\nrun-time error " + number + ": MATH\r\n- " + function + ": " + kind + " error\r\n";
}
const std::string kInvalid = fp_report("M6101", "invalid");
const std::string kDivideByZero = fp_report("M6103", "divide by 0");
const std::string kOverflow = fp_report("M6104", "overflow");

// The job cards: one job, two return periods, the rainfall of each.
std::string job(const std::string& method, const std::string& rain1 = "    100.00",
                const std::string& rain2 = "    200.00") {
  return "    1\n    2\n   10" + rain1 + "\n   50" + rain2 + "\n    1" + method + "\n";
}
// The storm cards (S1, S2, S3, S4) with twelve hours of one-hour steps.
std::string storm(const std::string& s1 = "0 0", const std::string& tstep = "      1.00",
                  const std::string& idur = "   12") {
  return s1 + "\n    0" + idur + tstep + "    0     0.000\n    3\n   20.00   15.00   12.00\n";
}
const std::string kTitle = "TEST BASIN";
const std::string kTitleRecord = blanks(10) + kTitle + blanks(80 - 10) + "\r\n";
// The echo of the second return period's rainfall: its line and an empty one.
const std::string kRainfallEcho = blanks(10) + "   50" + blanks(9) + "  200.00\r\n\r\n";

std::string nakayasu(const std::string& card) {
  return job("    1") + storm() + kTitle + "\n" + card + "\n    0\n";
}
std::string area_routing(const std::string& basin_card, const std::string& zones) {
  return job("    2") + storm() + kTitle + "\n" + basin_card + "\n" + zones + "    0\n";
}
std::string kajiyama(const std::string& card, const std::string& rain2 = "    200.00") {
  return job("    3", "    100.00", rain2) + kTitle + "\n" + card + "\n";
}
std::string rational(const std::string& card, const std::string& reaches) {
  return job("    4") + kTitle + "\n" + card + "\n" + reaches;
}

// Record 1 of the Kajiyama report, written before the arithmetic.
std::string kajiyama_area_line(const std::string& area) {
  return blanks(20) + "BASIN   AREA =" + area + "(SQ.KM)\r\n";
}

struct Case {
  const char* name;
  std::string deck;
  std::string err;
  int status;
  std::string report_ends_with;  // the last records written before the failure
  std::string where;             // the where line without its deck name and line end
};

// Where the stop happened, and what the job and basin cards of the decks
// above name: one job, the basin "TEST BASIN".
std::string in_job(const std::string& doing) { return "- in job 1, " + doing; }
std::string in_basin(const std::string& doing) {
  return in_job("basin 1 \"" + kTitle + "\", " + doing);
}

const Case kCases[] = {
    // Design storm: S = 25400 / CN.
    {"StormCurveNumberZero", job("    1") + storm("1 0"), kDivideByZero, 131, kRainfallEcho,
     in_job("computing the retention of the curve number from card S1 at line 6")},
    // NRAIN = IDUR / TSTEP.
    {"StormStepZero", job("    1") + storm("0 0", "      0.00"), kDivideByZero, 131, kRainfallEcho,
     in_job("computing the number of rainfall steps from card S2 at line 7")},
    {"StormStepAndDurationZero", job("    1") + storm("0 0", "      0.00", "    0"), kInvalid,
     129, kRainfallEcho,
     in_job("computing the number of rainfall steps from card S2 at line 7")},
    // RAIN(1) x PSTEP / RAIN(1) with RAIN(1) = 0: zero divided by zero.
    {"StormFirstRainfallZero", job("    1", "      0.00") + storm(), kInvalid, 129,
     kRainfallEcho,
     in_job("computing the design storm from card S4 at line 9")},
    // Kajiyama: FK = AREA / XL**2, then log10(AREA), after record 1.
    {"KajiyamaLengthZero", kajiyama("       0.0      30.0"), kDivideByZero, 131,
     kajiyama_area_line("   30.000"),
     in_basin("computing the Kajiyama peaks from card K1 at line 7")},
    {"KajiyamaAreaZero", kajiyama("      10.0       0.0"), math_report("M6202", "log10", "SING"),
     1, kajiyama_area_line("     .000"),
     in_basin("computing the Kajiyama peaks from card K1 at line 7")},
    {"KajiyamaAreaNegative", kajiyama("      10.0      -5.0"),
     math_report("M6201", "log10", "DOMAIN"), 1, kajiyama_area_line("   -5.000"),
     in_basin("computing the Kajiyama peaks from card K1 at line 7")},
    // (RAIN + 310) x CK x FK beyond the single-precision range when stored.
    {"KajiyamaPeakBeyondSinglePrecision", kajiyama("     0.001    1000.0", "    3.0E38"),
     kOverflow, 132, kajiyama_area_line(" 1000.000"),
     in_basin("computing the Kajiyama peaks from card K1 at line 7")},
    // Rational: SLOPE = DELH / DELL, W = 72 x SLOPE**0.6, RAIN / TC; before any record.
    {"RationalReachLengthZero", rational("    1     20.00      0.70    1", "       0.0      40.0\n"),
     kDivideByZero, 131, kTitleRecord,
     in_basin("computing the Rational peaks from card R1 at line 7")},
    {"RationalReachFallZero", rational("    1     20.00      0.70    1", "    2000.0       0.0\n"),
     kDivideByZero, 131, kTitleRecord,
     in_basin("computing the Rational peaks from card R1 at line 7")},
    {"RationalReachFallNegative",
     rational("    1     20.00      0.70    1", "    2000.0     -40.0\n"),
     math_report("M6201", "pow", "DOMAIN"), 1, kTitleRecord,
     in_basin("computing the Rational peaks from card R1 at line 7")},
    {"RationalNoReach", rational("    0     20.00      0.70    1", ""), kDivideByZero, 131,
     kTitleRecord,
     in_basin("computing the Rational peaks from card R1 at line 7")},
    // Nakayasu: T03 = 0.47 x (AREA x XL)**0.25; the recession exponents divide by T03.
    {"NakayasuAreaTimesLengthNegative", nakayasu("    12.000   -45.000     1.000     0.600"),
     math_report("M6201", "pow", "DOMAIN"), 1, kTitleRecord,
     in_basin("computing the Nakayasu unit hydrograph from card N1 at line 11")},
    {"NakayasuLengthZero", nakayasu("     0.000    45.000     1.000     0.600"), kDivideByZero,
     131, kTitleRecord,
     in_basin("computing the Nakayasu unit hydrograph from card N1 at line 11")},
    // Flood hydrograph: NS = 1 / DT, after the whole unit-hydrograph report.
    {"FloodStepZero", nakayasu("    12.000    45.000     0.000     0.600"), kDivideByZero, 131,
     blanks(10) + "BASIN  LENTH   =   12.00KM\r\n",
     in_basin("computing the flood hydrograph of the 10-year return period from card N1 at line 11")},
    // Area routing: ZWID = ZAREA / ZLEN while the zones are read; NC = TTOT / DT
    // after the zone table.
    {"AreaRoutingZoneLengthZero",
     area_routing("    1      1.00      9.00      0.70      0.00      0.50",
                  "       5.0       0.0      30.0\n"),
     kDivideByZero, 131, kTitleRecord,
     in_basin("with the values of card A2 at line 12")},
    {"AreaRoutingStepZero",
     area_routing("    1      0.00      9.00      0.70      0.00      0.50",
                  "       5.0       3.0      30.0\n"),
     kDivideByZero, 131,
     blanks(7) + "    1" + blanks(7) + "      3.00" + blanks(5) + "     5.000" + blanks(5) +
         "     5.000" + blanks(5) + "     1.667" + blanks(5) + "      .660\r\n\r\n",
     in_basin("computing the area-routing unit hydrograph from card A1 at line 11")},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FpErrors : public ::testing::TestWithParam<Case> {};

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_P(FpErrors, EndTheRunWithTheReportOfTheFailingOperation) {
  const Case& c = GetParam();
  const ProgramResult r = run_executable(c.deck);
  EXPECT_EQ(r.err, c.err + c.where + " (run designflood --check " + r.dir +
                       "/deck.dat for the cause)\r\n");
  EXPECT_EQ(r.status, c.status);
  EXPECT_TRUE(ends_with(r.report, c.report_ends_with));
}

INSTANTIATE_TEST_SUITE_P(Paths, FpErrors, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace df::test
