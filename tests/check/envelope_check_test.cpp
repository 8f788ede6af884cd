// designflood --check against the envelopes of observed extremes: a peak
// above the world's maximum observed floods, rain above the world's greatest
// point rainfalls, a channel outside Hack's law.  Each threshold on both
// sides, with the numbers worked by hand from the formulas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_support.h"
#include "program.h"

namespace df::test {
namespace {

ProgramResult check(const std::string& deck) {
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", deck);
  return run_executable_args(dir, {"--check", "deck.dat"});
}

std::string with_line(const std::string& deck, int number, const std::string& text) {
  std::vector<std::string> lines = lines_of(deck);
  lines.at(number - 1) = text;
  return joined(lines);
}

// The diagnostics of the check whose message holds `part`.
std::vector<std::string> saying(const ProgramResult& r, const std::string& part) {
  std::vector<std::string> found;
  for (const std::string& line : lines_of(r.out))
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

bool holds(const std::string& line, std::initializer_list<const char*> parts) {
  for (const char* p : parts)
    if (line.find(p) == std::string::npos) return false;
  return true;
}

const char kPeakAbove[] = "is above the world's maximum observed floods";
const char kDailyRain[] = "Jennings' envelope, 422 x 24^0.475";
const char kStormStep[] = "Jennings' envelope, 422 x D^0.475";
const char kHack[] = "Hack's law";

// A basin of the regional example (examples/python/regional_basins.csv,
// basin 8), its deck as the METHOD 4 template of the regional study
// (examples/python/regional_templates/method4.json) makes it: one reach of 953 m
// falling 15.6 m, Rziha's formula (KF 1), C 0.61, 8.13 km2.
//   SLOPE = 15.6 / 953 = 0.0163694; W = 72 x SLOPE^0.6 = 72 x 0.0848072 =
//   6.10612 km/h; TC = 0.953 / 6.10612 = 0.15607 h.
//   QR(100) = 350 / 0.15607 x 0.61 x 8.13 x 0.2778 = 3089.4 m3/s.
//   K = 10 x (1 - (log10 3089.4 - 6) / (log10 8.13 - 8))
//     = 10 x (1 - (-2.51013) / (-7.08991)) = 6.46.
//   The envelope: 1e6 x (8.13e-8)^0.4 = 10^(6 - 0.4 x 7.08991) = 1458.9 m3/s.
//   Jennings at TC: 422 x 0.15607^0.475 = 174.6 mm, less than the 350 mm
//   that the formula spreads over TC.
const char kRegionalBasin8[] =
    "    1\n    3\n    2    150.00\n   10    230.00\n  100    350.00\n    1    4\n"
    "STUDY BASIN 008\n"
    "    1      8.13      0.61    1\n"
    "     953.0      15.6\n";

TEST(EnvelopeCheck, TheRegionalRationalBasinAboveTheEnvelopeNamesItsShortConcentrationTime) {
  const ProgramResult r = check(kRegionalBasin8);
  EXPECT_EQ(r.status, 3) << r.out;
  const auto peaks = saying(r, kPeakAbove);
  ASSERT_EQ(peaks.size(), 1u) << r.out;
  EXPECT_TRUE(holds(peaks[0], {"deck.dat:9:1-10: warning: the Rational peak QR of the 100-year",
                               "from AREA = 8.13 km2 (card R1, line 8)",
                               "Francou-Rodier K is 6.46", "K = 6 gives 1458.9",
                               "likely cause: the concentration time TC = 0.1560",
                               "(card R2, line 9) is short", "350 mm of the 100-year",
                               "Jennings' envelope, 422 x TC^0.475 = 174.6"}))
      << peaks[0];
}

// The hectare deck: 22 km2 typed as 2200 with its 8.5 km channel; the metre
// deck: the 8.5 km channel typed as 8500.
//   Hack at 2200: 1.27 x 2200^0.6 = 1.27 x 101.2637 = 128.6048 km, and XL 8.5
//   is 0.0661 of it, below 1/5; at 22 km2: 1.27 x 22^0.6 = 8.114417 km,
//   8.5 / 8.114417 = 1.048, which fits.
//   XL 8500 with 22 km2: 8500 / 8.114417 = 1047.5, above 5; 8.5 km fits.
TEST(EnvelopeCheck, AnAreaInHectaresAndALengthInMetresNameTheirSlip) {
  struct Case {
    const char* what;
    const char* deck;
    int line;
    const char* text;
    const char* at;
    const char* slip;
  } cases[] = {
      {"N1 in hectares", "methods/method1.dat", 14, "     8.500  2200.000     1.000     0.650",
       "deck.dat:14:11-20: warning: XL = 8.5 km (card N1, line 14) is 0.0660", "AREA = 2200 looks typed in hectares"},
      {"K1 in hectares", "methods/method3.dat", 8, "       8.5    2200.0",
       "deck.dat:8:11-20: warning: XL = 8.5 km (card K1, line 8) is 0.0660", "AREA = 2200 looks typed in hectares"},
      {"N1 in metres", "methods/method1.dat", 14, "  8500.000    22.000     1.000     0.650",
       "deck.dat:14:1-10: warning: XL = 8500 km (card N1, line 14) is 1047", "XL = 8500 looks typed in metres"},
      {"K1 in metres", "methods/method3.dat", 8, "    8500.0      22.0",
       "deck.dat:8:1-10: warning: XL = 8500 km (card K1, line 8) is 1047", "XL = 8500 looks typed in metres"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = check(with_line(example(c.deck), c.line, c.text));
    EXPECT_EQ(r.status, 3) << c.what;
    const auto hack = saying(r, kHack);
    ASSERT_EQ(hack.size(), 1u) << c.what << "\n" << r.out;
    EXPECT_TRUE(holds(hack[0], {c.at, "1.27 x AREA^0.6", c.slip})) << hack[0];
  }
  // The hectares make peaks no river has seen, and the peak's warning says so.
  const ProgramResult r =
      check(with_line(example("methods/method3.dat"), 8, "       8.5    2200.0"));
  const auto peaks = saying(r, kPeakAbove);
  ASSERT_EQ(peaks.size(), 1u) << r.out;
  EXPECT_TRUE(holds(peaks[0], {"deck.dat:8:11-20: warning: the Kajiyama peak QPK",
                               "(card K1, line 8)", "likely cause: AREA = 2200 looks typed in "
                                                    "hectares"}))
      << peaks[0];
}

struct Side {
  const char* what;
  const char* deck;
  int line;
  const char* text;
  const char* family;
  const char* at;  // where the warning stands, and its start; empty: none
};

void expect_sides(const std::vector<Side>& sides) {
  for (const Side& s : sides) {
    const ProgramResult r = check(with_line(example(s.deck), s.line, s.text));
    const auto found = saying(r, s.family);
    if (std::string(s.at).empty()) {
      EXPECT_TRUE(found.empty()) << s.what << "\n" << r.out;
    } else {
      ASSERT_EQ(found.size(), 1u) << s.what << "\n" << r.out;
      EXPECT_EQ(found[0].substr(0, std::string(s.at).size()), s.at) << s.what;
    }
  }
}

// An envelope is a line over scattered records: a value counts as beyond it
// above 1.05 times it.
TEST(EnvelopeCheck, TheDailyRainfallAndTheStormStepsAgainstJennings) {
  // At 24 h: 422 x 24^0.475 = 422 x 4.524810 = 1909.470 mm; x 1.05 = 2004.94.
  // A storm step of TSTEP = 1 h: 422 mm; x 1.05 = 443.1.  Step 1 of the
  // 100-year storm is RATIO(1) x 1 h x 350 / 100: RATIO(1) 126 gives 441 mm,
  // 127 gives 444.5 mm.
  expect_sides({
      {"RAIN 2000", "methods/method3.dat", 5, "  100   2000.00", kDailyRain, ""},
      {"RAIN 2010", "methods/method3.dat", 5, "  100   2010.00", kDailyRain,
       "deck.dat:5:6-15: warning: RAIN = 2010 mm in a day for the 100-year"},
      {"RATIO(1) 126", "methods/method1.dat", 10, "  126.00   14.00   11.67   10.00    8.80",
       kStormStep, ""},
      {"RATIO(1) 127", "methods/method1.dat", 10, "  127.00   14.00   11.67   10.00    8.80",
       kStormStep, "deck.dat:10:1-8: warning: step 1 of the 100-year storm holds 444.5 mm"},
  });
  // Two steps beyond it: the deeper is named.  RATIO(2) 130 makes step 2
  // (130 x 2 - 127) x 3.5 = 465.5 mm against step 1's 444.5 (no charts: the
  // bars would not fit their grid).
  const ProgramResult two = check(
      with_line(with_line(example("methods/method1.dat"), 8, "    0   12      1.00    0     2.000"),
                10, "  127.00  130.00   11.67   10.00    8.80"));
  const auto steps = saying(two, kStormStep);
  ASSERT_EQ(steps.size(), 1u) << two.out;
  EXPECT_EQ(steps[0].rfind("deck.dat:10:9-16: warning: step 2 of the 100-year storm holds 465.5 mm", 0),
            0u)
      << steps[0];
}

TEST(EnvelopeCheck, ThePeakAgainstTheWorldsFloods) {
  // One reach of 1000 m falling 10 m: SLOPE 0.01, W = 72 x 0.01^0.6 =
  // 72 x 0.0630957 = 4.542893 km/h, TC = 1 / 4.542893 = 0.2201241 h.
  // QR(100) = 350 / 0.2201241 x C x 100 x 0.2778 = 44170.55 x C m3/s.
  // The envelope at 100 km2: 10^3.6 = 3981.072 m3/s; x 1.05 = 4180.13.
  //   C 0.094: 4152.03 m3/s (K 6.03), on the envelope: none.
  //   C 0.095: 4196.20 m3/s, above it.
  const std::string deck = "    1\n    3\n    2    150.00\n   10    230.00\n  100    350.00\n"
                           "    1    4\nTEST BASIN\n";
  const std::string reach = "    1000.0      10.0\n";
  for (const auto& [C, above] : {std::pair{"0.094", false}, std::pair{"0.095", true}}) {
    const ProgramResult r =
        check(deck + "    1    100.00     " + C + "    1\n" + reach);
    const auto peaks = saying(r, kPeakAbove);
    if (!above) {
      EXPECT_TRUE(peaks.empty()) << r.out;
      continue;
    }
    ASSERT_EQ(peaks.size(), 1u) << r.out;
    EXPECT_TRUE(holds(peaks[0], {"deck.dat:9:1-10: warning: the Rational peak QR of the 100-year "
                                 "return period, 4196.2",
                                 "K = 6 gives 3981.07", "(1 of the basin's 3 peaks is above it)",
                                 "likely cause: the concentration time TC = 0.22"}))
        << peaks[0];
  }
  // The count of the basin's peaks is told where it has more than one.
  const struct {
    const char* periods;  // NYEAR and the J3 cards
    const char* told;
  } counts[] = {{"    1\n  100    350.00\n", ""},
                {"    2\n   10    230.00\n  100    350.00\n",
                 " (1 of the basin's 2 peaks is above it)"}};
  for (const auto& c : counts) {
    const ProgramResult r = check(std::string("    1\n") + c.periods +
                                  "    1    4\nTEST BASIN\n    1    100.00     0.095    1\n" + reach);
    const auto peaks = saying(r, kPeakAbove);
    ASSERT_EQ(peaks.size(), 1u) << r.out;
    EXPECT_NE(peaks[0].find(std::string("3981.07 m3/s for 100 km2") + c.told + "; likely cause"),
              std::string::npos)
        << peaks[0];
  }
}

// A slip is named only where undoing it brings the channel within a factor
// of 2 of Hack's length: at 22 km2, 2 x 8.114417 = 16.22883 km, so XL 16000
// (16 km, 1.972 times) is metres, and XL 17000 (17 km, 2.095 times) is not
// said to be.
TEST(EnvelopeCheck, ASlipIsNamedWhereItFitsWithinAFactorOfTwo) {
  expect_sides({
      {"XL 16000", "methods/method3.dat", 8, "   16000.0      22.0", "looks typed in metres",
       "deck.dat:8:1-10: warning: XL = 16000 km (card K1, line 8) is 1971"},
      {"XL 17000", "methods/method3.dat", 8, "   17000.0      22.0", "looks typed in metres", ""},
      {"XL 17000, neither", "methods/method3.dat", 8, "   17000.0      22.0",
       "neither an area in hectares nor a length in metres",
       "deck.dat:8:1-10: warning: XL = 17000 km (card K1, line 8) is 2095"},
  });
}

// A field that another check warned of already gets no envelope's warning:
// a tab in XL's last column (10) is at XL, one after AREA (column 21) is not.
TEST(EnvelopeCheck, AFieldWarnedOfAlreadyIsLeftToThatWarning) {
  expect_sides({
      {"a tab at column 10", "methods/method3.dat", 8, "   8500.0\t      22.0", kHack, ""},
      {"a tab at column 21", "methods/method3.dat", 8, "    8500.0      22.0\t", kHack,
       "deck.dat:8:1-10: warning: XL = 8500 km (card K1, line 8) is 1047"},
  });
}

TEST(EnvelopeCheck, TheChannelAgainstHacksLaw) {
  // AREA 100: 1.27 x 100^0.6 = 1.27 x 15.84893 = 20.12814 km; within a
  // factor of 5: 4.025628 to 100.6407 km.
  expect_sides({
      {"XL 100", "methods/method3.dat", 8, "     100.0     100.0", kHack, ""},
      {"XL 101", "methods/method3.dat", 8, "     101.0     100.0", kHack,
       "deck.dat:8:1-10: warning: XL = 101 km (card K1, line 8) is 5.01"},
      {"XL 4.05", "methods/method3.dat", 8, "      4.05     100.0", kHack, ""},
      {"XL 4", "methods/method3.dat", 8, "       4.0     100.0", kHack,
       "deck.dat:8:1-10: warning: XL = 4 km (card K1, line 8) is 0.198"},
  });
}

// A coefficient above 1 has its own warning at its field; the peaks it makes
// add none.
TEST(EnvelopeCheck, ACoefficientAboveOneIsWarnedOnce) {
  const ProgramResult r = check(
      with_line(example("methods/method1.dat"), 14, "    12.500    48.000     1.000    65.000"));
  EXPECT_TRUE(saying(r, kPeakAbove).empty()) << r.out;
  EXPECT_EQ(saying(r, "is not a runoff coefficient between 0 and 1").size(), 1u) << r.out;
}

// The bundled decks stay as quiet as they were: no envelope's warning on any
// of them.
TEST(EnvelopeCheck, NoBundledDeckMeetsAnEnvelope) {
  for (const char* name : {"sample.dat", "methods/method1.dat", "methods/method2.dat",
                           "methods/method3.dat", "methods/method4.dat",
                           "batch/decks/area_routing.dat", "batch/decks/kajiyama.dat",
                           "batch/decks/nakayasu.dat", "batch/decks/rational.dat",
                           "batch/decks/one_card_short.dat"}) {
    const ProgramResult r = check(example(name));
    for (const char* family : {kPeakAbove, "Jennings", kHack})
      EXPECT_TRUE(saying(r, family).empty()) << name << "\n" << r.out;
  }
}

// Realistic basins of every method, written from the deck reference: areas
// of 3 to 500 km2 with channels near Hack's length, the example's storm.
TEST(EnvelopeCheck, RealisticBasinsMeetNoEnvelope) {
  const std::string job = "    1\n    3\n    2    150.00\n   10    230.00\n  100    350.00\n";
  const std::string storm =
      "0 0\n    0   12      1.00    0     2.000\n   12\n"
      "   18.00   14.00   11.67   10.00    8.80\n    7.83    7.14    6.50    6.00    5.60\n"
      "    5.27    5.00\n";
  const std::string decks[] = {
      // Nakayasu: 250 km2 with 30 km (Hack 34.6 km), 12 km2 with 6 km (5.0 km).
      job + "    2    1\n" + storm +
          "NORTH RIVER\n    30.000   250.000     1.000     0.600\n    0\n"
          "EAST BROOK\n     6.000    12.000     0.500     0.500\n    0\n",
      // Area routing: three zones, 15 km2, with SCS excess.
      "    1\n    2\n   10    230.00\n  100    350.00\n    1    2\n1 75.0\n"
      "    0   12      1.00    0     2.000\n   12\n"
      "   18.00   14.00   11.67   10.00    8.80\n    7.83    7.14    6.50    6.00    5.60\n"
      "    5.27    5.00\nZONED CREEK\n    3      1.00      6.50      0.70                0.50\n"
      "       4.0       2.0      20.0\n       6.0       2.5      40.0\n"
      "       5.0       2.0      60.0\n    0\n",
      // Kajiyama: 500 km2 with 45 km (Hack 52.5 km), 5 km2 with 3.5 km (3.3 km).
      job + "    2    3\nWIDE RIVER\n      45.0     500.0\nSMALL RIVER\n       3.5       5.0\n",
      // Rational: 3 km2, 2.5 km of reaches at about 2 % (Hack 2.4 km), Kirpich
      // and Rziha.
      job + "    2    4\nHILL DRAIN\n    4      3.00      0.50    2\n     800.0      20.0\n"
            "     700.0      14.0\n     600.0      10.0\n     400.0       6.0\n"
            "TOWN DRAIN\n    2      1.20      0.80    1\n     900.0       9.0\n"
            "     800.0       6.0\n",
  };
  for (const std::string& deck : decks) {
    const ProgramResult r = check(deck);
    EXPECT_EQ(r.status, 0) << deck << r.out << r.err;
    EXPECT_EQ(r.out, "") << deck;
  }
}

}  // namespace
}  // namespace df::test
