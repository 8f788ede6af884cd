// designflood --check: the deck read as the run reads it.  Every deck the
// run reads through gives 0 or 3, every deck it cannot read 1 with the run's
// own report; one suspicious value gives a warning at its line and columns.
#include <gtest/gtest.h>

#include <dirent.h>

#include <regex>
#include <string>
#include <vector>

#include "check_support.h"
#include "program.h"

namespace df::test {
namespace {

// The deck with the lines of `text` put in place of its lines from `number`
// (from 1) on.
std::string with_line(const std::string& deck, int number, const std::string& text) {
  std::vector<std::string> lines = lines_of(deck);
  int k = number - 1;
  for (const std::string& line : lines_of(text)) lines.at(k++) = line;
  return joined(lines);
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    ::closedir(d);
  }
  return names;
}

// `designflood OPTION deck.dat` in a fresh folder; the folder must hold
// nothing but the deck afterwards.
ProgramResult check(const std::string& deck, const std::string& option = "--check") {
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", deck);
  ProgramResult r = run_executable_args(dir, {option, "deck.dat"});
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"deck.dat"}) << "a check writes no file";
  return r;
}

// Every line of --check's output is one diagnostic.
void expect_diagnostic_lines(const std::string& out) {
  static const std::regex form(R"(deck\.dat:[0-9]+:[0-9]+(-[0-9]+)?: (error|warning|note): .+)");
  for (const std::string& line : lines_of(out)) EXPECT_TRUE(std::regex_match(line, form)) << line;
}

bool read_report(const std::string& err) { return err.find(": READ(") != std::string::npos; }

// The run's numbered report alone: its standard error ends with one more
// line, which says where in the deck it stopped.
std::string numbered_report(const std::string& err) {
  static const std::regex kWhere("- [^\r\n]* \\(run designflood --check [^\r\n]* for the cause\\)\r\n$");
  std::smatch m;
  if (!std::regex_search(err, m, kWhere)) {
    ADD_FAILURE() << "no line saying where the run stopped:\n" << err;
    return err;
  }
  return std::regex_replace(err.substr(0, static_cast<std::size_t>(m.position(0))),
                            std::regex("READ\\([^)]*\\)"), "READ(deck.dat)");
}

// With nothing to say, one line on standard error counts what was checked:
// the jobs of J1 and the basins of every J4.
TEST(DeckCheck, TheExampleDecksHaveNothingToSay) {
  const struct {
    const char* name;
    const char* counted;
  } decks[] = {{"sample.dat", "4 jobs, 5 basins"},
               {"methods/method1.dat", "1 job, 1 basin"},
               {"methods/method2.dat", "1 job, 1 basin"},
               {"methods/method3.dat", "1 job, 2 basins"},
               {"methods/method4.dat", "1 job, 1 basin"}};
  for (const auto& d : decks) {
    const ProgramResult r = check(example(d.name));
    EXPECT_EQ(r.status, 0) << d.name << "\n" << r.out;
    EXPECT_EQ(r.out, "") << d.name;
    EXPECT_EQ(r.err, std::string("deck.dat: ") + d.counted + "; no problems found\n") << d.name;
  }
}

struct Suspicious {
  const char* what;
  const char* deck;  // an example deck
  int line;          // the line changed
  const char* text;  // its new text
  const char* at;    // where the warning stands: "LINE:COL" or "LINE:COL-COL"
  const char* says;  // a part of its message
};

// One suspicious value in a deck that the run reads through: status 3, and
// a warning at that value's columns.
TEST(DeckCheck, OneSuspiciousValueGivesAWarningAtItsField) {
  const Suspicious cases[] = {
      {"Nakayasu DT of a quarter hour", "methods/method1.dat", 14,
       "    12.500    48.000     0.250     0.650", "14:21-30",
       "hold 3.84 times the unit volume (the volume check is 3.8385735)"},
      {"DT of 2 h with hourly rain", "methods/method1.dat", 14,
       "    12.500    48.000     2.000     0.650", "14:21-30",
       "DT = 2 h is longer than the rainfall step TSTEP = 1 h (S2, line 8): NS = 0"},
      {"TSTEP not a multiple of DT", "methods/method1.dat", 14,
       "    12.500    48.000     0.400     0.650", "14:21-30",
       "not a whole multiple of DT = 0.4 h: the rainfall steps start NS = 2 steps of DT (0.8 h)"},
      {"C of 1.5", "methods/method1.dat", 14, "    12.500    48.000     1.000     1.500",
       "14:31-40", "C = 1.5 is not a runoff coefficient between 0 and 1"},
      {"CN of 120 with the SCS excess", "methods/method2.dat", 6, "1 120", "6:3-5",
       "CN = 120 is outside 0 to 100 with the SCS excess on"},
      {"CN of 100 prints as asterisks", "methods/method2.dat", 6, "1 100", "6:3-5",
       "the heading of the rainfall table prints asterisks in 1 line (report line 13), written "
       "while the run computes the design storm: 100 does not fit its F5.2 field at columns "
       "56-60; it is CN = 100 of card S1, SCS option of job 1"},
      {"NRATIO not NRAIN", "methods/method1.dat", 8, "    0   10      1.00    1     2.000",
       "9:1-5", "NRATIO = 12 but the storm has NRAIN = IDUR / TSTEP = 10 steps"},
      {"ratios as fractions", "methods/method1.dat", 10,
       "    0.18    0.14  0.1167    0.10   0.088\n  0.0783  0.0714   0.065    0.06   0.056\n"
       "  0.0527    0.05",
       "10:1-8", "every ratio is at most 1 (the largest is 0.18): ratios are percentages"},
      {"a ratio list that falls", "methods/method1.dat", 10,
       "   18.00   14.00    9.00   10.00    8.80", "10:17-24",
       "RATIO(3) x 3 = 27 is less than RATIO(2) x 2 = 28"},
      {"COFF as a percentage", "methods/method2.dat", 13,
       "    3      0.50      6.50     70.                 0.50", "13:26-35",
       "COFF = 70 is not a runoff coefficient between 0 and 1"},
      {"AREA without its decimal point", "methods/method1.dat", 14,
       "    12.500       120     1.000     0.650", "14:11-20",
       "`120` has no decimal point, so its last 3 digits are decimals: AREA reads 0.12 km2"},
      {"RAIN without its decimal point", "methods/method3.dat", 3, "    2       150", "3:6-15",
       "RAIN reads 1.5 mm, which looks a hundred times too small"},
      {"NJOB of 0", "methods/method3.dat", 1, "    0", "1:1-5",
       "NJOB = 0: the deck is run as one job all the same"},
      {"NBASIN of 0", "methods/method4.dat", 6, "    0    4", "6:1-5",
       "NBASIN = 0: one basin is read and run all the same"},
      {"a zone of no area", "methods/method2.dat", 15, "       0.0       2.5      40.0", "15:1-10",
       "ZAREA = 0: a zone area of zero"},
      {"a Rational C as a percentage", "methods/method4.dat", 8, "    3      2.50       80.    2",
       "8:16-25", "C = 80 is not a runoff coefficient between 0 and 1; it multiplies every flood of "
                  "the basin (a percentage? 0.80, not 80)"},
      {"digits running into the next field", "methods/method2.dat", 9,
       "    0.20    0.18    0.1600  0.14    0.128", "9:25-32",
       "no blank between RATIO(3) (columns 17-24, `    0.16`) and RATIO(4) (columns 25-32, `00  0.14`)"},
      {"text beyond the card's last field", "methods/method3.dat", 6, "    2    3    1", "6:15",
       "text after the last field (METHOD, columns 6-10) is not read: `1`"},
      {"a tab in a card", "methods/method3.dat", 6, "    2\t3", "6:6", "a tab at column 6 counts as one column"},
      {"a daily rainfall too wide for its echo", "methods/method3.dat", 3, "    2 123456.00",
       "3:6-15",
       "the line of a return period and its daily rainfall prints asterisks in 1 line (report "
       "line 7): 123456 does not fit its F8.2 field at columns 25-32; it is RAIN = 123456 of card "
       "J3, return period 1 of job 1"},
      {"a Kajiyama basin too long to print", "methods/method3.dat", 8,
       "    123456.0      30.0", "8:1-10",
       "the basin's size prints asterisks in 1 line (report line 17), written while "
       "the run computes the Kajiyama peaks: 123456 does not fit its F9.3 field at columns 35-43; "
       "it is XL = 123456 of card K1"},
  };
  for (const Suspicious& c : cases) {
    const std::string deck = with_line(example(c.deck), c.line, c.text);
    const ProgramResult run = run_executable(deck);
    ASSERT_EQ(run.status, 0) << c.what << ": the run must read it through\n" << run.err;
    const ProgramResult r = check(deck);
    EXPECT_EQ(r.status, 3) << c.what << "\n" << r.out;
    EXPECT_EQ(r.err, "") << c.what;
    expect_diagnostic_lines(r.out);
    const std::string lead = std::string("deck.dat:") + c.at + ": warning: ";
    bool found = false;
    for (const std::string& line : lines_of(r.out))
      if (line.rfind(lead, 0) == 0 && line.find(c.says) != std::string::npos) found = true;
    EXPECT_TRUE(found) << c.what << ": no warning at " << c.at << " saying \"" << c.says << "\" in\n"
                       << r.out;
  }
}

// Each warning on both sides of its threshold, with the whole output of the
// check: nothing on the quiet side (status 0), exactly these lines on the
// other (status 3, or 1 with the error of a run that stops).  `expected` may hold one regular expression, for a
// value only the run's arithmetic gives (the volume check).
struct Threshold {
  const char* what;
  std::string deck;
  int line;
  std::string text;
  std::string expected;  // the whole standard output; "" for none
  bool pattern = false;
};

std::string times(const std::string& s, int n) {
  std::string all;
  for (int k = 0; k < n; ++k) all += s;
  return all;
}

TEST(DeckCheck, EveryWarningHoldsItsThreshold) {
  const std::string n1 = "methods/method1.dat";
  const char* n2 = "methods/method2.dat";
  const char* kNone = "";
  // Lines 9-14 of the Nakayasu deck, after its S2, with DT 0.5 h.
  const std::string kStorm =
      "\n   12\n   20.00   15.00   12.00   10.00    8.50\n    7.50    6.70    6.00    5.50    "
      "5.00\n    4.60    4.30\nASA RIVER AT THE RAILWAY BRIDGE\n    12.500    48.000     0.500 "
      "    0.650";
  const auto kShare = [](const std::string& percent, const std::string& hours) {
    return "deck.dat:12:9-16: warning: the ratios put " + percent +
           " % of the daily rainfall into the storm's " + hours +
           " h: RATIO(I) is the average intensity over the first I steps, in % of the daily "
           "rainfall per hour\n";
  };
  const std::string kDtOverTstep06 =
      "deck.dat:14:21-30: warning: DT = 1 h is longer than the rainfall step TSTEP = 0.6 h (S2, "
      "line 8): NS = 0, so every rainfall step starts at the first ordinate and the whole storm "
      "falls at once; choose DT = TSTEP or a whole fraction of it\n";
  const Threshold cases[] = {
      // The S-curve conversion: DT below 0.5 h.
      {"DT 0.5", n1.c_str(), 14, "    12.500    48.000     0.500     0.650", kNone},
      {"DT 0.49", n1.c_str(), 14, "    12.500    48.000     0.490     0.650",
       "deck\\.dat:14:21-30: warning: DT = 0\\.49 h is below 0\\.5 h: the ordinates handed on to "
       "the flood hydrograph are S-curve sums of four steps, not the unit hydrograph the report "
       "prints, and hold [0-9.]+ times the unit volume \\(the volume check is [0-9.]+\\): every "
       "flood hydrograph of this basin is about that many times too large; use DT = 0\\.5 or "
       "1\\.0\n"
       "deck\\.dat:14:21-30: warning: TSTEP = 1 h \\(S2, line 8\\) is not a whole multiple of DT = "
       "0\\.49 h: the rainfall steps start NS = 2 steps of DT \\(0\\.98 h\\) apart instead of every "
       "1 h, so the storm runs at the wrong pace; choose DT = TSTEP or a whole fraction of it\n",
       true},
      // DT longer than the rainfall step.
      {"DT 1", n1.c_str(), 14, "    12.500    48.000     1.000     0.650", kNone},
      {"DT 1.01", n1.c_str(), 14, "    12.500    48.000     1.010     0.650",
       "deck.dat:14:21-30: warning: DT = 1.01 h is longer than the rainfall step TSTEP = 1 h (S2, "
       "line 8): NS = 0, so every rainfall step starts at the first ordinate and the whole storm "
       "falls at once; choose DT = TSTEP or a whole fraction of it\n"},
      // The runoff coefficient: zero, blank, above 1, a percentage.
      {"C 0.01", n1.c_str(), 14, "    12.500    48.000     1.000     0.010", kNone},
      {"C 0", n1.c_str(), 14, "    12.500    48.000     1.000     0.000",
       "deck.dat:14:31-40: warning: C = 0: a runoff coefficient of zero makes every flood and "
       "peak of the basin 0\n"},
      {"C blank", n1.c_str(), 14, "    12.500    48.000     1.000",
       "deck.dat:14:31: warning: the line ends at column 30, before the field C (columns 31-40) "
       "of N1: it reads as 0; a value may be missing\n"
       "deck.dat:14:31-40: warning: C = 0 (its field is blank): a runoff coefficient of zero "
       "makes every flood and peak of the basin 0\n"},
      {"C 1", n1.c_str(), 14, "    12.500    48.000     1.000     1.000", kNone},
      {"C 1.01", n1.c_str(), 14, "    12.500    48.000     1.000     1.010",
       "deck.dat:14:31-40: warning: C = 1.01 is not a runoff coefficient between 0 and 1; it "
       "multiplies every flood of the basin\n"},
      {"C 9, no percentage", n1.c_str(), 14, "    12.500    48.000     1.000     9.000",
       "deck.dat:14:31-40: warning: C = 9 is not a runoff coefficient between 0 and 1; it "
       "multiplies every flood of the basin\n"},
      // ... and C too wide for the F4.2 of the titles that show it: one
      // warning for each layout, whatever the number of its records.
      {"C 65, a percentage", n1.c_str(), 14, "    12.500    48.000     1.000    65.000",
       "deck\\.dat:14:31-40: warning: C = 65 is not a runoff coefficient between 0 and 1; it "
       "multiplies every flood of the basin \\(a percentage\\? 0\\.65, not 65\\)\n"
       "deck\\.dat:14:31-40: warning: the title of the flood hydrographs prints asterisks in 1 "
       "line \\(report line [0-9]+\\), written while the run computes the Nakayasu unit "
       "hydrograph: 65 does not fit its F4\\.2 field at columns 37-40; it is C = 65 of card N1, "
       "Nakayasu basin card of basin 1 of job 1\n"
       "deck\\.dat:14:31-40: warning: the heading of the convolution table prints asterisks in 3 "
       "lines \\(report lines [0-9]+-[0-9]+\\), written while the run computes the flood "
       "hydrograph of the 2-year return period, the flood hydrograph of the 10-year return "
       "period and the flood hydrograph of the 100-year return period: 3 values do not fit their "
       "fields, the largest 65 in the F4\\.2 field at columns 124-127 of report line [0-9]+; it "
       "is C = 65 of card N1, Nakayasu basin card of basin 1 of job 1\n"
       "deck\\.dat:14:31-40: warning: the title of the hydrograph plot prints asterisks in 3 "
       "lines \\(report lines [0-9]+-[0-9]+\\), written while the run computes the hydrograph "
       "plot of the 2-year return period, the hydrograph plot of the 10-year return period and "
       "the hydrograph plot of the 100-year return period: 3 values do not fit their fields, the "
       "largest 65 in the F4\\.2 field at columns 78-81 of report line [0-9]+; it is C = 65 of "
       "card N1, Nakayasu basin card of basin 1 of job 1\n",
       true},
      // A line too short: each field missing, at its own columns.
      {"DT and C missing", n1.c_str(), 14, "    12.500    48.000",
       "deck.dat:14:1: error: the run stops with run-time error M6103 (floating-point error: "
       "divide by 0) computing the flood hydrograph of the 2-year return period from the values "
       "of card N1; the cards after it are not checked\n"
       "deck.dat:14:21: warning: the line ends at column 20, before the fields DT (columns "
       "21-30), C (columns 31-40) of N1: they read as 0; a value may be missing\n"
       "deck.dat:14:21-30: warning: DT = 0: a unit-hydrograph step of zero (the flood "
       "hydrograph divides by it)\n"
       "deck.dat:14:31-40: warning: C = 0 (its field is blank): a runoff coefficient of zero "
       "makes every flood and peak of the basin 0\n"},
      // A reach that falls more than its length.
      {"DELH = DELL", "methods/method4.dat", 9, "     800.0     800.0", kNone},
      {"DELH > DELL", "methods/method4.dat", 9, "     800.0     801.0",
       "deck.dat:9:11-20: warning: DELH = 801 m is more than the reach's length DELL = 800 m: "
       "the reaches are probably typed in km where m are meant, and the travel times and peaks "
       "come out far off\n"},
      // A field that does not read: its error alone, no note on its value.
      {"METHOD 3", "methods/method3.dat", 6, "    2    3", kNone},
      {"METHOD l", "methods/method3.dat", 6, "    2    l",
       "deck.dat:6:6-10: error: METHOD of J4, basin count and method of job 1: invalid integer "
       "\"l\" in line 6, columns 6-10 (run-time error F6101)\n"},
      // The volume check of a unit hydrograph handed on as it is: between 0.9
      // and 1.1 it is about 1.  A long basin is cut after 50 ordinates, a
      // small one overshoots.
      {"VOL 0.925, a long basin", n1.c_str(), 14, "   100.000   200.000     0.500     0.650", kNone},
      {"VOL 0.855, a longer one", n1.c_str(), 14, "   150.000   400.000     0.500     0.650",
       "deck\\.dat:14:21-30: warning: the unit hydrograph is cut after 50 ordinates \\(50 DT = "
       "25 h\\): its volume check is 0\\.8[0-9]+ instead of about 1, so the floods lose that "
       "share of the rain\n",
       true},
      {"VOL 1.098, a small basin", n1.c_str(), 14, "     2.000     1.500     1.000     0.650", kNone},
      {"VOL 1.117, a smaller one", n1.c_str(), 14, "     2.000     1.000     1.000     0.650",
       "deck\\.dat:14:21-30: warning: the volume check is 1\\.11[0-9]+ instead of about 1: the "
       "floods hold that many times the rain\n",
       true},
      // Below DT 0.5 h the S-curve sums are said to be too large only above
      // 1.1 times the unit volume, as a volume handed on as it is.
      {"S-curve VOL 1.087", n1.c_str(), 14, "    85.000   850.000     0.125     0.650",
       "deck\\.dat:14:21-30: warning: DT = 0\\.125 h is below 0\\.5 h: the ordinates handed on "
       "to the flood hydrograph are S-curve sums of four steps, not the unit hydrograph the "
       "report prints \\(the volume check is 1\\.08[0-9]+\\); use DT = 0\\.5 or 1\\.0\n"
       "deck\\.dat:14:21-30: note: rainfall steps 8-12 start after the 50th ordinate \\(50 DT = "
       "6\\.25 h\\) and do not reach the flood hydrograph\n",
       true},
      // A runoff coefficient from 10 to 100 looks like a percentage.
      {"COFF 9.99", n2, 13, "    3      0.50      6.50     9.99                0.50",
       "deck.dat:13:26-35: warning: COFF = 9.99 is not a runoff coefficient between 0 and 1; it "
       "multiplies every flood of the basin\n"},
      {"COFF 10", n2, 13, "    3      0.50      6.50     10.                 0.50",
       "deck.dat:13:26-35: warning: COFF = 10 is not a runoff coefficient between 0 and 1; it "
       "multiplies every flood of the basin (a percentage? 0.10, not 10)\n"},
      {"COFF 100", n2, 13, "    3      0.50      6.50    100.                 0.50",
       "deck.dat:13:26-35: warning: COFF = 100 is not a runoff coefficient between 0 and 1; it "
       "multiplies every flood of the basin (a percentage? 1.00, not 100)\n"},
      {"COFF 100.01", n2, 13, "    3      0.50      6.50    100.01               0.50",
       "deck.dat:13:26-35: warning: COFF = 100.01 is not a runoff coefficient between 0 and 1; "
       "it multiplies every flood of the basin\n"},
      // Ratios typed as fractions: every one at most 1.
      {"largest ratio 1.01", n1.c_str(), 8,
       "    0   12      1.00    1     0.000\n   12\n" + times("    1.01", 5) + "\n" +
           times("    1.01", 5) + "\n" + times("    1.01", 2),
       kNone},
      {"largest ratio 1", n1.c_str(), 8,
       "    0   12      1.00    1     0.000\n   12\n" + times("    1.00", 5) + "\n" +
           times("    1.00", 5) + "\n" + times("    1.00", 2),
       "deck.dat:10:1-8: warning: every ratio is at most 1 (the largest is 1): ratios are "
       "percentages of the daily rainfall per hour, 100 for 100 %; as fractions they make a storm "
       "a hundred times too small\n"},
      // Ratios whose depth from the start stays the same do not fall.
      {"RATIO x I the same", n1.c_str(), 10, "   18.00    9.00    6.00    4.50    3.60", kNone},
      // The storm's depth against the daily rainfall: RATIO(12) x 12 h at 100 %.
      {"99.96 % of the day", n1.c_str(), 12, "    5.10    8.33", kNone},
      {"100.08 % of the day", n1.c_str(), 12, "    5.10    8.34",
       "deck.dat:12:9-16: warning: the ratios put 100.1 % of the daily rainfall into the storm's "
       "12 h: RATIO(I) is the average intensity over the first I steps, in % of the daily "
       "rainfall per hour\n"},
      // IDUR / TSTEP: a quotient near a whole number, cut below it, against
      // one that is not near one.
      {"IDUR / TSTEP = 7 / 0.6", n1.c_str(), 8, "    0    7      0.60    0     2.000",
       "deck.dat:9:1-5: warning: NRATIO = 12 but the storm has NRAIN = IDUR / TSTEP = 11 steps "
       "(S2, line 8): the rainfall of the last 1 step(s) is printed in the rainfall table and "
       "never reaches a flood hydrograph\n" + kDtOverTstep06},
      {"IDUR / TSTEP = 12 / 1.0008, 11.99", n1.c_str(), 8, "    0   12    1.0008    0     2.000",
       "deck.dat:9:1-5: warning: NRATIO = 12 but the storm has NRAIN = IDUR / TSTEP = 11 steps "
       "(S2, line 8): the rainfall of the last 1 step(s) is printed in the rainfall table and "
       "never reaches a flood hydrograph\n"
       "deck.dat:14:21-30: warning: TSTEP = 1.0008 h (S2, line 8) is not a whole multiple of DT "
       "= 1 h: the rainfall steps start NS = 1 steps of DT (1 h) apart instead of every 1.0008 "
       "h, so the storm runs at the wrong pace; choose DT = TSTEP or a whole fraction of it\n"},
      {"IDUR / TSTEP = 6 / 0.6", n1.c_str(), 8, "    0    6      0.60    0     2.000",
       "deck.dat:8:11-20: warning: IDUR / TSTEP = 6 / 0.6 gives NRAIN = 9, not 10: 0.6 is held "
       "in binary as a little more and the quotient is cut; use a step such as 0.25, 0.5, 1.0 or "
       "1.5\n"
       "deck.dat:9:1-5: warning: NRATIO = 12 but the storm has NRAIN = IDUR / TSTEP = 9 steps "
       "(S2, line 8): the rainfall of the last 3 step(s) is printed in the rainfall table and "
       "never reaches a flood hydrograph\n" + kDtOverTstep06},
      // The constant loss: none left in any step, or a negative one.
      {"RLOSS 62 mm", n1.c_str(), 8, "    0   12      1.00    1    62.000", kNone},
      {"RLOSS 65 mm", n1.c_str(), 8, "    0   12      1.00    1    65.000",
       "deck.dat:8:26-35: warning: RLOSS = 65 mm is taken from every step and leaves no "
       "effective rainfall in any step or return period, so every flood of the job is zero\n"},
      {"RLOSS 0", n1.c_str(), 8, "    0   12      1.00    1     0.000", kNone},
      {"RLOSS -0.1", n1.c_str(), 8, "    0   12      1.00    1    -0.100",
       "deck.dat:8:26-35: warning: RLOSS = -0.1: a negative loss adds rain to every step\n"},
      // With DT 0.5 h the 50 ordinates last 25 h: rainfall steps of 2 h
      // start at ordinates 1, 5, ..., 45, steps of 2.5 h from ordinate 51 on
      // at the eleventh.  The charts' time labels name the hours of steps
      // of 1.0 or 0.5 h only.
      {"TSTEP 0.5 h, with charts", n1.c_str(), 8, "    0    6      0.50    1     2.000" + kStorm,
       kNone},
      {"TSTEP 2 h, with charts", n1.c_str(), 8, "    0   24      2.00    1     2.000" + kStorm,
       "deck.dat:8:21-25: note: the rainfall charts label their time axis for steps of 1.0 or "
       "0.5 h; with TSTEP = 2 h the labels do not name the hours of the bars\n" +
           kShare("103.2", "24")},
      {"TSTEP 2 h", n1.c_str(), 8, "    0   24      2.00    0     2.000" + kStorm,
       kShare("103.2", "24")},
      {"TSTEP 2.5 h", n1.c_str(), 8, "    0   30      2.50    0     2.000" + kStorm,
       kShare("129", "30") +
           "deck.dat:14:21-30: note: rainfall steps 11-12 start after the 50th ordinate (50 DT = "
           "25 h) and do not reach the flood hydrograph\n"},
      // A value without its decimal point takes implied decimals: RAIN
      // below 10 mm looks a hundred times too small.
      {"RAIN `1000`", n1.c_str(), 3, "    2      1000", kNone},
      {"RAIN `999`", n1.c_str(), 3, "    2       999",
       "deck.dat:3:6-15: warning: `999` has no decimal point, so its last 2 digits are decimals: "
       "RAIN reads 9.99 mm, which looks a hundred times too small; type `999.` for 999\n"},
      // The curve number with the SCS excess: at most 100, which is too
      // wide for the heading's F5.2 all the same.
      // A curve number whose retention takes the whole storm: the warning is
      // at CN, not at the loss.  S = 25400 / 1 - 254 = 25146 mm.
      {"CN 1 with the SCS excess", n2, 6, "1 1",
       "deck.dat:6:3: warning: CN = 1 leaves no effective rainfall in any step or return period: "
       "its retention S is 25146 mm, more than the storm can fill, so every flood of the job is "
       "zero\n"},
      {"CN 100", n2, 6, "1 100",
       "deck.dat:6:3-5: warning: the heading of the rainfall table prints asterisks in 1 line "
       "(report line 13), written while the run computes the design storm: 100 does not fit its "
       "F5.2 field at columns 56-60; it is CN = 100 of card S1, SCS option of job 1\n"},
      {"CN 100.5", n2, 6, "1 100.5",
       "deck.dat:6:3-7: warning: CN = 100.5 is outside 0 to 100 with the SCS excess on (ISCS = "
       "1): the retention is negative, so the excess comes out larger than the rain itself and "
       "the floods are meaningless (with IPLOT 1 the rainfall chart cannot hold it and the run "
       "stops); the curve number is at most 100\n"
       "deck.dat:6:3-7: warning: the heading of the rainfall table prints asterisks in 1 line "
       "(report line 13), written while the run computes the design storm: 100.5 does not fit "
       "its F5.2 field at columns 56-60; it is CN = 100.5 of card S1, SCS option of job 1\n"},
      // How the text stands in the columns: a tab separates the values of a
      // free list; a field ended by a comma leaves the next its own columns;
      // one character after the last field is not read.
      {"a tab in the free list", n2, 6, "1\t75.0", kNone},
      {"a comma-ended field beside another", "methods/method3.dat", 3, "   2,150.00", kNone},
      {"one character after the last field", "methods/method3.dat", 6, "    2    31",
       "deck.dat:6:11: warning: text after the last field (METHOD, columns 6-10) is not read: "
       "`1`\n"},
      // A tab in a card of columns is no blank between its fields, a comma or
      // a blank after the last field says nothing, nor does a field whose first
      // column is the line's last; after a slash the rest of a free list's line
      // is a comment; the first two fields run together as any other two do.
      {"a tab in a card of columns", "methods/method3.dat", 6, "    2\t3",
       "deck.dat:6:6: warning: a tab at column 6 counts as one column: the fields after it are "
       "not in the columns an editor shows; line the card up with spaces\n"},
      {"a comma after the last field", "methods/method3.dat", 6, "    2    3,", kNone},
      {"a field in the line's last column", "methods/method3.dat", 6, "   2 3", kNone},
      {"text after a slash", n1.c_str(), 7, "0 / no loss",
       "deck.dat:7:3: note: CN is not given (the slash ends the list): it keeps 0\n"},
      {"the first two fields run together", n1.c_str(), 14,
       "  12.5000048.0000000     1.000     0.650",
       "deck.dat:14:11-20: warning: no blank between XL (columns 1-10, `  12.50000`) and AREA "
       "(columns 11-20, `48.0000000`): one value may run across both fields; they read XL = 12.5 "
       "and AREA = 48\n"},
      {"a value after the last ratio", n1.c_str(), 12, "    5.27    5.00    4.80",
       "deck.dat:12:21-24: warning: not read: the card's values end with RATIO(12): `4.80`\n"},
      // Quantities below zero, or a return period of none.
      {"BET 0", n2, 13, "    3      0.50      6.50      0.70                0.00", kNone},
      {"BET -0.01", n2, 13, "    3      0.50      6.50      0.70               -0.01",
       "deck.dat:13:46-55: warning: BET = -0.01: a negative concentration time\n"},
      {"IYEAR 1", "methods/method3.dat", 3, "    1    150.00", kNone},
      {"IYEAR 0", "methods/method3.dat", 3, "    0    150.00",
       "deck.dat:3:1-5: warning: IYEAR = 0: a return period of no years\n"},
      // Counts below 1 that the loops run once all the same.
      {"NJOB 1", "methods/method3.dat", 1, "    1", kNone},
      {"NJOB 0", "methods/method3.dat", 1, "    0",
       "deck.dat:1:1-5: warning: NJOB = 0: the deck is run as one job all the same\n"},
  };
  for (const Threshold& c : cases) {
    const std::string deck = with_line(example(c.deck), c.line, c.text);
    const ProgramResult r = check(deck);
    const std::string expected = c.expected;
    const int status = expected.find(": error: ") != std::string::npos     ? 1
                       : expected.find(": warning: ") != std::string::npos ? 3
                                                                           : 0;
    EXPECT_EQ(r.status, status) << c.what << "\n" << r.out;
    if (c.pattern)
      EXPECT_TRUE(std::regex_match(r.out, std::regex(c.expected))) << c.what << "\n" << r.out;
    else
      EXPECT_EQ(r.out, c.expected) << c.what;
  }
}

// A value written without its decimal point takes the field's decimals;
// below the least that each quantity can mean, it looks 100 or 1000 times
// too small.  Each field at its least, and one last digit below it.
TEST(DeckCheck, ImpliedDecimalsBelowEachFieldsLeastAreWarnedOf) {
  const struct {
    const char* field;
    const char* deck;
    int line;
    const char* at_least;  // the line with the value at its least
    const char* below;     // and just below
    const char* at;        // the field's columns: "LINE:FIRST-LAST"
  } cases[] = {
      {"J3 RAIN 10 mm", "methods/method3.dat", 3, "    2      1000", "    2       999", "3:6-15"},
      {"N1 XL 0.5 km", "methods/method1.dat", 14, "       500    48.000     1.000     0.650",
       "       499    48.000     1.000     0.650", "14:1-10"},
      {"N1 AREA 0.5 km2", "methods/method1.dat", 14, "    12.500       500     1.000     0.650",
       "    12.500       499     1.000     0.650", "14:11-20"},
      {"N1 DT 0.05 h", "methods/method1.dat", 14, "    12.500    48.000        50     0.650",
       "    12.500    48.000        49     0.650", "14:21-30"},
      {"N1 C 0.1", "methods/method1.dat", 14, "    12.500    48.000     1.000       100",
       "    12.500    48.000     1.000        99", "14:31-40"},
      {"S2 TSTEP 0.1 h", "methods/method1.dat", 8, "    0   12        10    1     2.000",
       "    0   12         9    1     2.000", "8:11-20"},
      {"S2 RLOSS 0.1 mm", "methods/method1.dat", 8, "    0   12      1.00    1       100",
       "    0   12      1.00    1        99", "8:26-35"},
      {"S4 RATIO 1 %", "methods/method1.dat", 10, "     100   15.00   12.00   10.00    8.50",
       "      99   15.00   12.00   10.00    8.50", "10:1-8"},
      {"A1 DT 0.05 h", "methods/method2.dat", 13,
       "    3         5      6.50      0.70                0.50",
       "    3         4      6.50      0.70                0.50", "13:6-15"},
      {"A1 XL 0.5 km", "methods/method2.dat", 13,
       "    3      0.50        50      0.70                0.50",
       "    3      0.50        49      0.70                0.50", "13:16-25"},
      {"A1 COFF 0.1", "methods/method2.dat", 13,
       "    3      0.50      6.50        10                0.50",
       "    3      0.50      6.50         9                0.50", "13:26-35"},
      {"R1 AREA 0.05 km2", "methods/method4.dat", 8, "    3         5      0.80    2",
       "    3         4      0.80    2", "8:6-15"},
      {"R1 C 0.1", "methods/method4.dat", 8, "    3      2.50        10    2",
       "    3      2.50         9    2", "8:16-25"},
  };
  const auto warned = [](const std::string& deck, const std::string& at) {
    for (const std::string& line : lines_of(check(deck).out))
      if (line.rfind("deck.dat:" + at + ": warning: `", 0) == 0 &&
          line.find("has no decimal point") != std::string::npos)
        return true;
    return false;
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(warned(with_line(example(c.deck), c.line, c.at_least), c.at)) << c.field;
    EXPECT_TRUE(warned(with_line(example(c.deck), c.line, c.below), c.at)) << c.field;
  }
}

// A quantity of a basin or a channel is more than zero: each at a small
// value and at zero (which may also stop the run; the warning stays).
TEST(DeckCheck, EachQuantityOfZeroIsWarnedOf) {
  const struct {
    const char* field;
    const char* deck;
    int line;
    const char* small;
    const char* zero;
    const char* at;  // "LINE:FIRST-LAST: warning: NAME = "
    const char* what;
  } cases[] = {
      {"N1 XL", "methods/method1.dat", 14, "     0.010    48.000     1.000     0.650",
       "     0.000    48.000     1.000     0.650", "14:1-10: warning: XL = ", "a basin length"},
      {"N1 AREA", "methods/method1.dat", 14, "    12.500     0.010     1.000     0.650",
       "    12.500     0.000     1.000     0.650", "14:11-20: warning: AREA = ", "a basin area"},
      {"K1 XL", "methods/method3.dat", 8, "      0.01      30.0", "       0.0      30.0",
       "8:1-10: warning: XL = ", "a basin length"},
      {"K1 AREA", "methods/method3.dat", 8, "      10.0      0.01", "      10.0       0.0",
       "8:11-20: warning: AREA = ", "a basin area"},
      {"A2 ZAREA", "methods/method2.dat", 14, "       0.1       2.0      20.0",
       "       0.0       2.0      20.0", "14:1-10: warning: ZAREA = ", "a zone area"},
      {"A2 ZLEN", "methods/method2.dat", 14, "       4.0       0.1      20.0",
       "       4.0       0.0      20.0", "14:11-20: warning: ZLEN = ", "a zone length"},
      {"A2 ZFALL", "methods/method2.dat", 14, "       4.0       2.0       0.1",
       "       4.0       2.0       0.0", "14:21-30: warning: ZFALL = ", "a fall over the zone"},
      {"R1 AREA", "methods/method4.dat", 8, "    3      0.01      0.80    2",
       "    3      0.00      0.80    2", "8:6-15: warning: AREA = ", "a basin area"},
      {"R2 DELL", "methods/method4.dat", 9, "      13.0      12.0", "       0.0      12.0",
       "9:1-10: warning: DELL = ", "a reach length"},
      {"R2 DELH", "methods/method4.dat", 9, "     800.0       0.1", "     800.0       0.0",
       "9:11-20: warning: DELH = ", "a fall over the reach"},
  };
  // Whether the check warns at the field that the value is not more than 0.
  const auto warned = [](const std::string& deck, const std::string& at, const std::string& what) {
    for (const std::string& line : lines_of(check(deck).out))
      if (line.rfind("deck.dat:" + at, 0) == 0 && line.find(": " + what) != std::string::npos)
        return true;
    return false;
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(warned(with_line(example(c.deck), c.line, c.small), c.at, c.what)) << c.field;
    EXPECT_TRUE(warned(with_line(example(c.deck), c.line, c.zero), c.at + std::string("0"),
                       c.what + std::string(" of zero")))
        << c.field;
  }
}

// The error of a stop says why where the deck shows it: a count that stops
// at a capacity on a line that holds more (S3 deleted, so the ratios' line
// is read as S3), a chart too tall for the grid (which step, and what to
// do), a byte-order mark before the first card.
TEST(DeckCheck, AStopSaysWhatTheDeckShows) {
  std::vector<std::string> m1 = lines_of(example("methods/method1.dat"));
  std::vector<std::string> no_s3 = m1;
  no_s3.erase(no_s3.begin() + 8);  // line 9, S3: NRATIO 12
  const ProgramResult missing = check(joined(no_s3));
  EXPECT_EQ(missing.status, 1) << missing.out;
  EXPECT_NE(missing.out.find(
                "deck.dat:9:1-5: error: card S3, number of ratios of job 1: NRATIO = 18 exceeds "
                "the limit of 16 (intensity ratios), "
                "deck line 9 (run-time error F6900); the line holds more than card S3 reads, so "
                "a card may be missing before it\n"),
            std::string::npos)
      << missing.out;

  const ProgramResult tall = check(with_line(example("methods/method1.dat"), 7, "1 120"));
  EXPECT_EQ(tall.status, 1) << tall.out;
  const std::regex kTall(
      "deck\\.dat:10:1: error: card S4, intensity ratios of job 1: NH = [0-9]+ exceeds the limit of 194 \\(levels of the rainfall "
      "chart, 200 grid rows\\), deck line 12 \\(run-time error F6900\\): rainfall step [0-9]+ of "
      "the 2-year return period has [0-9.e+]+ mm of effective rainfall, more than the chart can "
      "hold; give IPLOT 0 on card S2 \\(no charts\\) or smaller ratios\n");
  EXPECT_TRUE(std::regex_search(tall.out, kTall)) << tall.out;

  const ProgramResult bom = check("\xEF\xBB\xBF" + example("methods/method3.dat"));
  EXPECT_EQ(bom.status, 1) << bom.out;
  EXPECT_EQ(bom.out.rfind("deck.dat:1:1-3: warning: the file starts with a byte-order mark (EF BB "
                          "BF); save it without one\n",
                          0),
            0u)
      << bom.out;
  const ProgramResult run = run_executable("\xEF\xBB\xBF" + example("methods/method3.dat"));
  EXPECT_EQ(bom.err, numbered_report(run.err)) << "the run's error stays as it is";
}

// A later job with fewer ratios than its NRAIN takes the rain an earlier
// job left in the rainfall table.
TEST(DeckCheck, ALaterStormWithFewerRatiosIsWarnedOfTheRainItTakes) {
  const std::vector<std::string> m1 = lines_of(example("methods/method1.dat"));
  std::vector<std::string> deck = {"    2", m1[1]};
  deck.insert(deck.end(), m1.begin() + 2, m1.end());  // job 1: 12 ratios
  deck.insert(deck.end(), m1.begin() + 2, m1.begin() + 8);  // job 2: J3 x 3, J4, S1, S2
  for (const char* line : {"    6", "   18.00   14.00   11.67   10.00    8.80", "    7.83",
                           "ASA RIVER, SECOND JOB", "    12.500    48.000     1.000     0.650", "    1"})
    deck.push_back(line);
  const ProgramResult r = check(joined(deck));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out,
            "deck.dat:22:1-5: warning: NRATIO = 6 but the storm has NRAIN = IDUR / TSTEP = 12 steps "
            "(S2, line 21): steps 7-12 have no ratio; steps 7-12 take the effective rainfall that job 1 "
            "left in those rows of the rainfall table, which enters every flood of this job without "
            "showing in its rainfall table\n");
}

// S1 with one value takes the next line for CN: the storm then reads one
// card late and the run stops on TSTEP = 0 (IDUR / TSTEP, 0 / 0); the check
// says why, and that the run stops there: an error at S2, status 1.
TEST(DeckCheck, AStormCardWithOneValueIsWarnedOfAndSoIsTheStop) {
  const std::string deck = with_line(example("methods/method1.dat"), 7, "0");
  const ProgramResult run = run_executable(deck);
  ASSERT_EQ(run.status, 129) << run.err;
  const ProgramResult r = check(deck);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n");
  EXPECT_NE(r.out.find("deck.dat:8:5: warning: the free list of S1 goes on to this line for CN (`0`)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\ndeck.dat:9:1: error: the run stops with run-time error M6101 "
                       "(floating-point error: invalid) computing the number of rainfall steps "
                       "from the values of card S2; the cards after it are not checked\n"),
            std::string::npos)
      << r.out;
}

// NYEAR of 0: no J3 card at all; the Kajiyama basins are still read.
TEST(DeckCheck, NoReturnPeriodIsWarnedOf) {
  const std::string deck =
      "    1\n    0\n    1    3\nKURO RIVER AT THE TOWN WEIR\n      10.0      30.0\n";
  ASSERT_EQ(run_executable(deck).status, 0);
  const ProgramResult r = check(deck);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out,
            "deck.dat:2:1-5: warning: NYEAR = 0: no return period, so no J3 card is read and the "
            "report has headings only\n");
}

// A CR that ends no line stays in the line; the diagnostic shows it as an
// escape and stays one line.
TEST(DeckCheck, AControlCharacterInTheDeckKeepsADiagnosticOnOneLine) {
  const ProgramResult r = check(example("methods/method3.dat") + "    2\r\n");
  ASSERT_EQ(r.status, 3);
  EXPECT_EQ(r.out,
            "deck.dat:11:1: warning: this line is not read: the deck's cards end at line 10 (check "
            "NJOB, NBASIN and the counts of the cards)\n");
  const ProgramResult cr = check(with_line(example("methods/method3.dat"), 6, "    2    3\r9"));
  EXPECT_EQ(cr.status, 3);
  EXPECT_EQ(cr.out, "deck.dat:6:11-12: warning: text after the last field (METHOD, columns 6-10) is not "
                    "read: `\\r9`\n");
}

TEST(DeckCheck, LinesAfterTheLastCardAreWarnedOf) {
  const ProgramResult r = check(example("methods/method3.dat") + "\nKURO RIVER AGAIN\n      10.0      30.0\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out,
            "deck.dat:12:1: warning: this line and 1 more after it are not read: the deck's cards end "
            "at line 10 (check NJOB, NBASIN and the counts of the cards)\n");
}

struct Unreadable {
  const char* what;
  const char* deck;
  int line;
  const char* text;  // nullptr: the line is taken away
  const char* error;  // the start of the error diagnostic
};

// A deck the run cannot read: the run's own report on standard error, one
// error at the card, status 1; what the check found before it stays.
TEST(DeckCheck, ADeckThatCannotBeReadGivesTheRunsReport) {
  const Unreadable cases[] = {
      {"letter O for zero", "methods/method1.dat", 14, "    12.500    48.OOO     1.000     0.650",
       "deck.dat:14:11-20: error: AREA of N1, Nakayasu basin card of basin 1 of job 1: invalid real "
       "\"48.OOO\" in line 14, columns 11-20 (run-time error F6103)"},
      {"a point in an integer field", "methods/method4.dat", 8, "  3.0      2.50      0.80    2",
       "deck.dat:8:1-5: error: NR of R1, Rational basin card of basin 1 of job 1: invalid integer "
       "\"3.0\" in line 8, columns 1-5 (run-time error F6101)"},
      {"a card short", "methods/method1.dat", 15, nullptr,
       "deck.dat:15:1: error: end of file: card P1, print option of basin 1 of job 1 is needed here "
       "(run-time error F6501)"},
      {"too many ratios", "methods/method1.dat", 9, "   17",
       "deck.dat:9:1-5: error: card S3, number of ratios of job 1: NRATIO = 17 exceeds the limit of "
       "16 (intensity ratios), deck line 9 "
       "(run-time error F6900)"},
      {"no zone", "methods/method2.dat", 13, "    0      0.50      6.50      0.70                0.50",
       "deck.dat:13:1-5: error: card A1, area-routing basin card of basin 1 of job 1: NA = 0 is "
       "below the limit of 1 (zones), deck line 13 (run-time error F6900)"},
      {"a negative DT", "methods/method1.dat", 14, "    12.500    48.000    -1.000     0.650",
       "deck.dat:14:21-30: error: card N1, Nakayasu basin card of basin 1 of job 1: DT = -1 is "
       "below the limit of 0"},
      {"a step typed without its point", "methods/method1.dat", 8, "    0   12         1    1     2.000",
       "deck.dat:8:1: error: card S2, storm duration, step, charts and loss of job 1: NRAIN = 1200 "
       "exceeds the limit of 50"},
      {"a chart too tall (CN above 100)", "methods/method1.dat", 7, "1 120",
       "deck.dat:10:1: error: card S4, intensity ratios of job 1: NH = 324 exceeds the limit of "
       "194"},
      {"a basin whose unit hydrograph needs too many steps", "methods/method2.dat", 13,
       "    3      0.01      6.50      0.70                0.50",
       "deck.dat:13:1: error: card A1, area-routing basin card of basin 1 of job 1: NC = 109 "
       "exceeds the limit of 50"},
  };
  for (const Unreadable& c : cases) {
    std::vector<std::string> lines = lines_of(example(c.deck));
    if (c.text) lines.at(c.line - 1) = c.text;
    else lines.erase(lines.begin() + (c.line - 1));
    const std::string deck = joined(lines);
    const ProgramResult run = run_executable(deck);
    ASSERT_EQ(run.status, 1) << c.what;
    ASSERT_TRUE(read_report(run.err)) << c.what << run.err;
    const ProgramResult r = check(deck);
    EXPECT_EQ(r.status, 1) << c.what;
    // The run ran in another folder: the deck's name is the only difference.
    EXPECT_EQ(r.err, numbered_report(run.err)) << c.what;
    expect_diagnostic_lines(r.out);
    int errors = 0;
    for (const std::string& line : lines_of(r.out))
      if (line.find(": error: ") != std::string::npos) {
        ++errors;
        EXPECT_EQ(line.rfind(c.error, 0), 0u) << c.what << "\n" << line;
      }
    EXPECT_EQ(errors, 1) << c.what << "\n" << r.out;
  }
}

// The card and line that the run's where line names after its report.
struct StopPlace {
  std::string card;
  long line = 0;
};
StopPlace where_stopped(const std::string& err) {
  static const std::regex kCard("card ([A-Z][0-9]) at line ([0-9]+) \\(run designflood --check ");
  std::smatch m;
  if (!std::regex_search(err, m, kCard)) return {};
  return {m[1].str(), std::stol(m[2].str())};
}

// The check's one error: the run stops, and it says so at the card whose
// values stopped it, the one the run's own where line names.
void expect_error_at_the_stop(const ProgramResult& run, const ProgramResult& r,
                              const std::string& what) {
  EXPECT_EQ(r.status, 1) << what << "\n" << r.out;
  EXPECT_EQ(r.err, numbered_report(run.err)) << what;
  const StopPlace at = where_stopped(run.err);
  ASSERT_FALSE(at.card.empty()) << what << "\n" << run.err;
  int errors = 0;
  for (const std::string& line : lines_of(r.out)) {
    if (line.find(": error: ") == std::string::npos) continue;
    ++errors;
    EXPECT_EQ(line.rfind("deck.dat:" + std::to_string(at.line) + ":", 0), 0u)
        << what << "\n" << line << "\n" << run.err;
  }
  EXPECT_EQ(errors, 1) << what << "\n" << r.out;
}

// Decks the run reads through and then stops in a computation: the run
// would not finish, so the check exits 1 with an error at the card whose
// values stop it, and the run's numbered report.
TEST(DeckCheck, ARunThatStopsInAComputationIsAnErrorAtItsCard) {
  const char* decks[] = {"area_routing_dt_zero.dat", "kajiyama_overflow.dat",
                         "kajiyama_xl_zero.dat", "rational_fall_zero.dat",
                         "storm_cn_zero.dat", "storm_tstep_zero.dat"};
  for (const char* name : decks) {
    const std::string deck = read_file(std::string(DF_SOURCE_DIR) + "/fuzz/corpus/whole_run/" + name);
    const ProgramResult run = run_executable(deck);
    ASSERT_NE(run.status, 0) << name;
    ASSERT_FALSE(read_report(run.err)) << name;
    const std::string number = run.err.substr(run.err.find("error ") + 6, 5);
    const ProgramResult r = check(deck);
    expect_diagnostic_lines(r.out);
    expect_error_at_the_stop(run, r, name);
    EXPECT_NE(r.out.find(": error: the run stops with run-time error " + number), std::string::npos)
        << name << "\n" << r.out;
  }
}

// A daily rainfall of 1.0E38 mm on a basin of 480 km2, without charts:
// every card reads, and the flood overflows the single range (M6104); the
// check says so, status 1.
TEST(DeckCheck, AFloodBeyondTheSingleRangeIsAnError) {
  std::vector<std::string> lines = lines_of(example("methods/method1.dat"));
  lines.at(2) = "    2    1.0E38";                            // J3: RAIN
  lines.at(7) = "    0   12      1.00    0     2.000";        // S2: no charts
  lines.at(13) = "    12.500   480.000     1.000     0.650";  // N1: AREA
  const std::string deck = joined(lines);
  const ProgramResult run = run_executable(deck);
  ASSERT_EQ(run.status, 132) << run.err;
  ASSERT_NE(run.err.find("run-time error M6104"), std::string::npos) << run.err;
  const ProgramResult r = check(deck);
  expect_error_at_the_stop(run, r, "RAIN 1.0E38, AREA 480");
}

// The sample's METHOD 1 job with AREA = 45000 and C = 1: the run goes
// through, and the convolution tables of its three return periods print 51
// rows with asterisks in the rainfall columns (F7.2, columns 17-23 of the
// first rainfall step).  One warning for the table, at the basin card whose
// values give the floods, status 3.
TEST(DeckCheck, TheTablesThatPrintAsterisksAreWarnedOf) {
  std::vector<std::string> lines = lines_of(example("sample.dat"));
  lines.resize(15);
  lines.at(0) = "    1";                                        // J1: this job alone
  lines.at(13) = "    12.000 45000.000     1.000     1.000";  // N1: AREA, C
  const std::string deck = joined(lines);
  ASSERT_EQ(run_executable(deck).status, 0);
  const ProgramResult r = check(deck);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "");
  const std::regex kTable(
      "deck\\.dat:14:1: warning: the convolution table prints asterisks in 51 lines \\(report "
      "lines [0-9]+-[0-9]+\\), written while the run computes the flood hydrograph of the 2-year "
      "return period, the flood hydrograph of the 10-year return period and the flood hydrograph "
      "of the 50-year return period: [0-9]+ values do not fit their fields, the largest [0-9.]+ in "
      "the F7\\.2 field at columns 17-23 of report line [0-9]+; it comes from the values of card "
      "N1, Nakayasu basin card of basin 1 of job 1");
  // The basin is far outside the world's envelopes too; those warnings stand
  // beside this one.
  int tables = 0;
  for (const std::string& line : lines_of(r.out)) tables += std::regex_match(line, kTable);
  EXPECT_EQ(tables, 1) << r.out;
  // C = 1 is no coefficient above 1: the peak's warning names no cause and
  // stands at AREA.
  int peaks = 0;
  for (const std::string& line : lines_of(r.out)) {
    if (line.find("is above the world's maximum observed floods") == std::string::npos) continue;
    ++peaks;
    EXPECT_EQ(line.rfind("deck.dat:14:11-20: warning: the flood peak QMAX", 0), 0u) << line;
    EXPECT_NE(line.find("; the deck shows no single cause"), std::string::npos) << line;
  }
  EXPECT_EQ(peaks, 1) << r.out;
}

// Blank lines of one card are each a line of their own: each says which of
// the card's fields it lacks.
TEST(DeckCheck, EachBlankLineOfACardIsWarnedOf) {
  const ProgramResult r =
      check(with_line(example("methods/method1.dat"), 11, "\n\n"));
  EXPECT_EQ(r.status, 3);
  std::vector<std::string> short_lines;
  for (const std::string& line : lines_of(r.out))
    if (line.find("the line ends at column 0") != std::string::npos) short_lines.push_back(line);
  EXPECT_EQ(short_lines,
            (std::vector<std::string>{
                "deck.dat:11:1: warning: the line ends at column 0, before the fields RATIO(6) "
                "(columns 1-8), RATIO(7) (columns 9-16), RATIO(8) (columns 17-24), RATIO(9) "
                "(columns 25-32), RATIO(10) (columns 33-40) of S4: they read as 0; a value may be "
                "missing",
                "deck.dat:12:1: warning: the line ends at column 0, before the fields RATIO(11) "
                "(columns 1-8), RATIO(12) (columns 9-16) of S4: they read as 0; a value may be "
                "missing"}))
      << r.out;
}

// Each warning of asterisks points into the run's own report: the line and
// columns it names hold asterisks, and so do the first and last lines of
// its block.
TEST(DeckCheck, TheAsterisksItNamesStandInTheReport) {
  std::vector<std::string> area = lines_of(example("sample.dat"));
  area.resize(15);
  area.at(0) = "    1";
  area.at(13) = "    12.000 45000.000     1.000     1.000";
  const std::string decks[] = {
      joined(area),
      with_line(example("methods/method1.dat"), 14, "    12.500    48.000     1.000    65.000"),
      with_line(example("methods/method2.dat"), 6, "1 100"),
      with_line(with_line(example("methods/method2.dat"), 13,
                          "    3      0.50      6.50     70.                 0.50"),
                17, "    1"),  // COFF 70 in the plots' titles
      with_line(example("methods/method3.dat"), 3, "    2 123456.00"),
      with_line(example("methods/method3.dat"), 8, "    123456.0      30.0"),
  };
  static const std::regex kBlock(
      "prints asterisks in [0-9]+ lines? \\(report lines? ([0-9]+)(?:-([0-9]+))?\\)");
  static const std::regex kField("field at columns ([0-9]+)-([0-9]+)(?: of report line ([0-9]+))?");
  int warnings = 0;
  for (const std::string& deck : decks) {
    const ProgramResult run = run_executable(deck);
    ASSERT_EQ(run.status, 0) << deck;
    const std::vector<std::string> report = records(run.report);
    const auto stars = [&](long line, std::size_t first, std::size_t last) {
      if (line < 1 || line > static_cast<long>(report.size())) return false;
      const std::string& r = report[static_cast<std::size_t>(line - 1)];
      return last <= r.size() && r.substr(first - 1, last - first + 1) ==
                                     std::string(last - first + 1, '*');
    };
    const auto has_stars = [&](long line) {
      return line >= 1 && line <= static_cast<long>(report.size()) &&
             report[static_cast<std::size_t>(line - 1)].find('*') != std::string::npos;
    };
    for (const std::string& line : lines_of(check(deck).out)) {
      std::smatch block;
      std::smatch field;
      if (!std::regex_search(line, block, kBlock)) continue;
      ASSERT_TRUE(std::regex_search(line, field, kField)) << line;
      ++warnings;
      const long first = std::stol(block[1]);
      const long last = block[2].matched ? std::stol(block[2]) : first;
      const long at = field[3].matched ? std::stol(field[3]) : first;
      EXPECT_TRUE(has_stars(first) && has_stars(last)) << line;
      EXPECT_TRUE(stars(at, std::stoul(field[1]), std::stoul(field[2]))) << line;
    }
  }
  EXPECT_GE(warnings, 8) << "a warning for each deck's asterisks";
}

// The variants of a deck: each line taken away, doubled, cut in half, a
// blank line put before it.
std::vector<std::string> variants(const std::string& deck) {
  const std::vector<std::string> lines = lines_of(deck);
  std::vector<std::string> out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::vector<std::string> v = lines;
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(k));
    out.push_back(joined(v));
    v = lines;
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(k), lines[k]);
    out.push_back(joined(v));
    v = lines;
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(k), "");
    out.push_back(joined(v));
    v = lines;
    v[k] = v[k].substr(0, v[k].size() / 2);
    out.push_back(joined(v));
  }
  return out;
}

// On every variant of every example deck the check exits 1 exactly when
// the run ends with a status other than 0, reading a card or computing, with
// the same numbered report and its one error at the card the run names; 0 or
// 3 exactly when the run ends with 0.
TEST(DeckCheck, AgreesWithTheRunOnEveryVariantOfTheExamples) {
  int read_errors = 0;
  int computed_stops = 0;
  int read_through = 0;
  for (const char* name : {"methods/method1.dat", "methods/method2.dat", "methods/method3.dat",
                           "methods/method4.dat", "sample.dat"}) {
    for (const std::string& deck : variants(example(name))) {
      const ProgramResult run = run_executable(deck);
      const ProgramResult r = check(deck);
      expect_diagnostic_lines(r.out);
      if (run.status != 0) {
        ++(read_report(run.err) ? read_errors : computed_stops);
        expect_error_at_the_stop(run, r, deck);
      } else {
        ++read_through;
        EXPECT_TRUE(r.status == 0 || r.status == 3) << r.status << "\n" << deck << r.out;
        if (r.status == 3) {
          EXPECT_EQ(r.err, "") << deck;
        }
      }
    }
  }
  // Every kind is there in numbers.
  EXPECT_GT(read_errors, 50);
  EXPECT_GT(computed_stops, 5);
  EXPECT_GT(read_through, 50);
}

}  // namespace
}  // namespace df::test

namespace df::test {
namespace {

// The envelopes of observed extremes (the peaks' Francou-Rodier K, Jennings'
// rainfalls, Hack's channel lengths) find nothing in any variant of the
// example decks.
TEST(DeckCheck, NoVariantOfTheExamplesMeetsAnEnvelope) {
  for (const char* name : {"methods/method1.dat", "methods/method2.dat", "methods/method3.dat",
                           "methods/method4.dat", "sample.dat"})
    for (const std::string& deck : variants(example(name))) {
      const std::string out = check(deck).out;
      for (const char* family : {"Francou-Rodier", "Jennings", "Hack's law"})
        EXPECT_EQ(out.find(family), std::string::npos) << name << "\n" << deck << out;
    }
}

}  // namespace
}  // namespace df::test
