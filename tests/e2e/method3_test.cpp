// A two-job METHOD 3 deck with odd field forms, run by the built executable:
// the whole report, the screen, standard error and the exit status.
//
// The peaks were worked out apart from the program: exact rational
// arithmetic rounded to single precision at every store, log10 and the power
// to 200 bits, and the F10.2 rule (seven significant digits, the next digit
// decides) applied to the exact decimal value of each single.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"

namespace df::test {
namespace {

std::string title(const std::string& t) { return t + std::string(80 - t.size(), ' '); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

void job_header(std::vector<std::string>& r) {
  r.insert(r.end(), {"", "", "1         RETURN        INTENSITY",
                     "          PERIOD        RAINFALL", "", ""});
}

void rainfall_line(std::vector<std::string>& r, const std::string& year, const std::string& rain) {
  r.push_back(blanks(10) + year + blanks(9) + rain);
  r.push_back("");
}

void basin_title(std::vector<std::string>& r, const std::string& t) {
  r.insert(r.end(), {"1", "", blanks(10) + title(t)});
}

void kajiyama(std::vector<std::string>& r, const std::string& xl, const std::string& area,
              const std::vector<std::pair<std::string, std::vector<std::string>>>& rows) {
  r.insert(r.end(), {"1", blanks(20) + "BASIN LENGTH =" + xl + "(KM)",
                     blanks(20) + "BASIN   AREA =" + area + "(SQ.KM)"});
  r.insert(r.end(), {"1", "", "", blanks(34) + "** PEAK BY KAJIYAMA METHOD **", "", "",
                     blanks(9) + "REYEAR      C(0.0072)      C(0.0080)" + blanks(6) +
                         "C(0.0088)      C(0.0096)      C(0.0104)",
                     "", ""});
  for (const auto& [year, peaks] : rows) {
    std::string line = blanks(10) + year + blanks(5);
    for (std::size_t k = 0; k < peaks.size(); ++k) {
      line += peaks[k];
      if (k + 1 < peaks.size()) line += blanks(5);
    }
    r.insert(r.end(), {"", "", line});
  }
}

const char* kDeck =
    "    2\n"
    "2\n"                    // NYEAR left-justified, cut off by the line end
    "   10 1 5 0 0 0\n"      // blanks inside the number; implied decimals: 150.00
    "50,2.3E2\n"             // a comma ends the year; an exponent
    "    1    3\n"
    "NISHI BROOK\n"
    "1.0E1,30\n"             // XL 10, AREA 30 (F10.0)
    "    2     31000\r\n"    // CR LF line end; 310.00
    "  100       0.0\r\n"
    "    2    3\n"
    "KITA RIVER AT THE GAUGE\n"
    "      25.0     120.0\n"
    "SMALL CATCHMENT ON THE THRESHOLD\n"
    "        5.    429D-1";  // 42.9 exactly: the lower branch; no final line end

TEST(Method3Deck, TwoJobsGiveTheWholeReport) {
  std::vector<std::string> want;
  job_header(want);
  rainfall_line(want, "   10", "  150.00");
  rainfall_line(want, "   50", "  230.00");
  basin_title(want, "NISHI BROOK");
  kajiyama(want, "   10.000", "   30.000",
           {{"   10", {"    255.08", "    283.42", "    311.76", "    340.10", "    368.44"}},
            {"   50", {"    299.44", "    332.71", "    365.98", "    399.25", "    432.52"}}});
  job_header(want);
  rainfall_line(want, "    2", "  310.00");
  rainfall_line(want, "  100", "     .00");
  basin_title(want, "KITA RIVER AT THE GAUGE");
  kajiyama(want, "   25.000", "  120.000",
           {{"    2", {"    821.37", "    912.64", "   1003.90", "   1095.17", "   1186.43"}},
            {"  100", {"    410.69", "    456.32", "    501.95", "    547.58", "    593.22"}}});
  basin_title(want, "SMALL CATCHMENT ON THE THRESHOLD");
  kajiyama(want, "    5.000", "   42.900",
           {{"    2", {"    579.33", "    643.70", "    708.07", "    772.44", "    836.81"}},
            {"  100", {"    289.66", "    321.85", "    354.03", "    386.22", "    418.40"}}});

  std::string report;
  for (const auto& rec : want) report += rec + "\r\n";

  std::string screen;
  for (const char* t : {"NISHI BROOK", "KITA RIVER AT THE GAUGE", "SMALL CATCHMENT ON THE THRESHOLD"})
    screen += std::string("\r\n\f\b \r") + "\r\n" + "\r\n" + blanks(9) + title(t);
  screen += "\r\nStop - Program terminated.\r\n\r\n";

  const ProgramResult r = run_executable(kDeck);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, screen);
  EXPECT_EQ(r.report, report);
}


// Twelve return periods fill every row; none leaves only the headings.
TEST(Method3Deck, TwelveReturnPeriodsAndNone) {
  const std::vector<std::pair<std::string, std::string>> years = {
      {"    1", "   80.00"}, {"    2", "  100.00"}, {"    3", "  120.50"}, {"    5", "  150.00"},
      {"   10", "  175.25"}, {"   20", "  200.00"}, {"   25", "  225.00"}, {"   30", "  250.00"},
      {"   50", "  300.00"}, {"   80", "  350.00"}, {"  100", "  400.00"}, {"  200", "  500.00"}};
  const std::vector<std::vector<std::string>> peaks = {
      {"    151.49", "    168.33", "    185.16", "    201.99", "    218.82"},
      {"    159.26", "    176.96", "    194.65", "    212.35", "    230.05"},
      {"    167.23", "    185.81", "    204.39", "    222.97", "    241.55"},
      {"    178.68", "    198.54", "    218.39", "    238.25", "    258.10"},
      {"    188.49", "    209.44", "    230.38", "    251.32", "    272.27"},
      {"    198.11", "    220.12", "    242.13", "    264.14", "    286.15"},
      {"    207.82", "    230.91", "    254.00", "    277.09", "    300.18"},
      {"    217.53", "    241.70", "    265.87", "    290.04", "    314.21"},
      {"    236.95", "    263.28", "    289.61", "    315.94", "    342.26"},
      {"    256.37", "    284.86", "    313.35", "    341.83", "    370.32"},
      {"    275.80", "    306.44", "    337.08", "    367.73", "    398.37"},
      {"    314.64", "    349.60", "    384.56", "    419.52", "    454.48"}};
  std::string deck = "    1\n   12\n";
  std::vector<std::string> want;
  job_header(want);
  std::vector<std::pair<std::string, std::vector<std::string>>> rows;
  for (std::size_t i = 0; i < years.size(); ++i) {
    deck += years[i].first + "  " + years[i].second + "\n";
    rainfall_line(want, years[i].first, years[i].second);
    rows.push_back({years[i].first, peaks[i]});
  }
  deck += "    1    3\nBASIN\n       7.5      18.0\n";
  basin_title(want, "BASIN");
  kajiyama(want, "    7.500", "   18.000", rows);
  std::string report;
  for (const auto& rec : want) report += rec + "\r\n";
  const ProgramResult twelve = run_executable(deck);
  EXPECT_EQ(twelve.status, 0) << twelve.err;
  EXPECT_EQ(twelve.report, report);

  // NYEAR = 0: no rainfall card, and the peak table has its headings only.
  want.clear();
  for (int job = 0; job < 2; ++job) {
    job_header(want);
    basin_title(want, "BASIN");
    kajiyama(want, "    7.500", "   18.000", {});
  }
  report.clear();
  for (const auto& rec : want) report += rec + "\r\n";
  const ProgramResult none = run_executable("    2\n    0\n    1    3\nBASIN\n       7.5      18.0\n"
                                            "    1    3\nBASIN\n       7.5      18.0\n");
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.report, report);
}

}  // namespace
}  // namespace df::test
