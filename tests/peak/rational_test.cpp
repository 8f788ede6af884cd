// RATIONAL_PEAK: its cards and its records, exactly as the report shows them.
// The times and peaks are the hand-worked values of rational_formula_test.cpp
// (AREA 25, C 0.6), written with F20.2 and F10.2 (seven significant digits of
// the exact single, the next digit deciding).
#include "peak/rational.h"

#include <gtest/gtest.h>

#include "peak_support.h"

namespace df::test {
namespace {

using RationalRecords = PeakTest;

// Seven records, a number the index arithmetic in TwentyReachesFillTheTable relies on. The gap
// inside RATION      AL is part of the expected text and must stay.
Records travel_heading() {
  return {"1", "", "", "",
          blanks(10) + "** TRAVELING TIME CAL. RESULT IN RATION      AL FORMULA **", "",
          blanks(19) + "N" + blanks(11) + "DEL.L (M)" + blanks(11) + "DEL.H (M)" + blanks(11) +
              "DEL.T (HR)"};
}

// Reach rows and the TOTAL row: carriage control 0, then 14 blanks.
std::string reach_row(const std::string& n, const std::string& l, const std::string& h,
                      const std::string& t) {
  // The arguments arrive already laid out: n is 5 characters wide, the other three 20 each. TOTAL
  // also has 5 letters, so its row keeps the same columns.
  return std::string("0") + blanks(14) + n + l + h + t;
}

// Four records. Both values are 8 characters wide, and the unit is written with a comma, SQ,KM,
// unlike the Kajiyama report.
Records basin_size(const std::string& area, const std::string& length) {
  return {"", "", blanks(14) + "BASIN    AREA  =" + area + "(SQ,KM)",
          blanks(14) + "BASIN  LENGTH  =" + length + "(KM)"};
}

// Ten records, written once per basin even when there is no return period. The coefficient is 4
// characters wide and prints without a leading zero, as in \" .60\".
Records peak_heading(const std::string& c) {
  return {"1", "", "", blanks(15) + "PEAK BY RATIONAL", blanks(15) + "FORMULA (C=" + c + ")",
          "", "", blanks(12) + "REYEAR" + blanks(9) + "PEAK", "", ""};
}

// Three records for each return period, since two empty ones come before the line with the year
// and its peak.
Records peak_row(const std::string& year, const std::string& peak) {
  return {"", "", blanks(13) + year + blanks(4) + peak};
}

// The rains are the 200 and 100 mm of the worked channels, so their peaks can be used here rounded
// to two decimals.
JobYears two_years() {
  JobYears job;
  job.add(10, 200.0f);
  job.add(100, 100.0f);
  return job;
}

TEST_F(RationalRecords, TwoReachesByTheVelocityForm) {
  // Card 1 holds the number of reaches, the area, C and the formula number in fields of 5, 10, 10
  // and 5 columns. The last line belongs to no reach and must be left unread.
  MemoryRun m(
      "    2     25.00      0.60    1\n"
      "      2000        50\n"
      "      1500        15\n"
      "next basin\n");
  const JobYears job = two_years();
  RATIONAL_PEAK(*m.run, job.NYEAR, job.RAIN, job.IYEAR);

  // The expected order is reach table, TOTAL row, basin size, peak heading, peak rows. Comparing
  // the whole list also catches an extra or missing empty record.
  Records want = travel_heading();
  want.push_back(reach_row("    1", "             2000.00", "               50.00", "                 .25"));
  want.push_back(reach_row("    2", "             1500.00", "               15.00", "                 .33"));
  want.push_back(std::string("0") + blanks(14) + "TOTAL" + "             3500.00" + "               65.00" +
                 "                 .58");
  append(want, basin_size("   25.00", "    3.50"));
  append(want, peak_heading(" .60"));
  append(want, peak_row("   10", "   1426.46"));
  append(want, peak_row("  100", "    713.23"));
  EXPECT_EQ(m.report.records, want);
  EXPECT_EQ(m.run->in().line_number(), 3);  // card 1 and the two reaches
  EXPECT_TRUE(m.screen.records.empty());
}

struct Worked {
  const char* name;
  // Kept as the 5 characters of the card and not as a number, so that a blank field can be tried
  // as well.
  const char* KF;
  // Serves the reach row and the TOTAL row alike, because with a single reach the two times are
  // the same.
  const char* time;
  const char* peaks[2];
};

// One reach of 1000 m falling 10 m under each formula; implied decimals on
// card 1 (2500 is 25.00, 60 is .60).
TEST_F(RationalRecords, EachTravelTimeFormula) {
  const Worked cases[] = {
      {"Kirpich", "    2", "                 .39", {"   2136.00", "   1068.00"}},
      {"slope power", "    3", "                 .08", {"  10510.46", "   5255.23"}},
      {"Rziha", "    1", "                 .22", {"   3786.05", "   1893.02"}},
      {"blank is Rziha", "     ", "                 .22", {"   3786.05", "   1893.02"}},
      {"4 is Rziha", "    4", "                 .22", {"   3786.05", "   1893.02"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // KF completes card 1 in columns 26 to 30. On the reach card 1000 and 10 are read as they
    // stand, without the two implied decimals of card 1.
    MemoryRun m(std::string("    1      2500        60") + c.KF + "\n      1000        10\n");
    const JobYears job = two_years();
    RATIONAL_PEAK(*m.run, job.NYEAR, job.RAIN, job.IYEAR);

    Records want = travel_heading();
    want.push_back(reach_row("    1", "             1000.00", "               10.00", c.time));
    want.push_back(std::string("0") + blanks(14) + "TOTAL" + "             1000.00" + "               10.00" +
                   c.time);
    append(want, basin_size("   25.00", "    1.00"));
    append(want, peak_heading(" .60"));
    append(want, peak_row("   10", c.peaks[0]));
    append(want, peak_row("  100", c.peaks[1]));
    EXPECT_EQ(m.report.records, want);
  }
}

// The reach arrays hold 20: a channel of 20 reaches is taken whole.
TEST_F(RationalRecords, TwentyReachesFillTheTable) {
  std::string deck = "   20     25.00      0.60    1\n";
  for (int i = 0; i < 20; ++i) deck += "      1000        10\n";
  MemoryRun m(deck);
  // Without return periods the report ends at the peak heading, which keeps the record count below
  // to the reach table and fixed parts.
  JobYears none;
  RATIONAL_PEAK(*m.run, none.NYEAR, none.RAIN, none.IYEAR);

  // Heading, reach rows, TOTAL, basin size and peak heading make 42 records. This is an ASSERT
  // because the lines after it index into the list.
  ASSERT_EQ(m.report.records.size(), 7u + 20u + 1u + 4u + 10u);
  // Records count from 0, so 7 + 19 is the row of reach 20 and 7 + 20 the TOTAL row.
  EXPECT_EQ(m.report.records[7 + 19], reach_row("   20", "             1000.00",
                                                "               10.00", "                 .22"));
  // 20 x 0.22012408 summed in single precision is 4.4024816.
  EXPECT_EQ(m.report.records[7 + 20], std::string("0") + blanks(14) + "TOTAL" + "            20000.00" +
                                          "              200.00" + "                4.40");
  // One basin card and twenty reach cards.
  EXPECT_EQ(m.run->in().line_number(), 21);
}

TEST_F(RationalRecords, NoReturnPeriodGivesBothHeadingsAndNoPeakRow) {
  MemoryRun m("    1     12.50      0.45    2\n      1000        10\n");
  JobYears none;
  RATIONAL_PEAK(*m.run, none.NYEAR, none.RAIN, none.IYEAR);

  Records want = travel_heading();
  want.push_back(reach_row("    1", "             1000.00", "               10.00", "                 .39"));
  want.push_back(std::string("0") + blanks(14) + "TOTAL" + "             1000.00" + "               10.00" +
                 "                 .39");
  append(want, basin_size("   12.50", "    1.00"));
  append(want, peak_heading(" .45"));
  EXPECT_EQ(m.report.records, want);
}

TEST_F(RationalRecords, MoreThanTwentyReachesAreRefusedAtTheBasinCard) {
  // Only one reach card follows, so a routine that read on before checking the count would run out
  // of deck instead of reporting the limit.
  MemoryRun m("   21     25.00      0.60    1\n      1000        10\n");
  const JobYears job = two_years();
  const RunError e = failure_of(m, job, RATIONAL_PEAK);
  // The message gives the count, the limit and the deck line of the basin card, and the stop comes
  // before any record is written.
  EXPECT_EQ(e.text,
            "\r\nrun-time error F6900: READ(deck.dat)\r\n"
            "- NR = 21 exceeds the limit of 20 (reaches), deck line 1\r\n");
  EXPECT_EQ(e.status, 1);
  EXPECT_TRUE(m.report.records.empty());
  EXPECT_EQ(m.run->in().line_number(), 1);  // no reach card read
}

struct Failure {
  const char* name;
  const char* deck;
  const char* text;
  int status;
};

const char kDivide[] = "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n";

// Nothing of the basin is written when its arithmetic fails.
TEST_F(RationalRecords, UnguardedReachesEndTheRunBeforeAnyRecord) {
  // In the first two cases reach 1 is sound, yet not even its row is expected: all the times must
  // be worked out before writing starts. With no reach the time is 0 and the failure comes from
  // 200 / 0 in the intensity, so the peaks must come before the first record too.
  const Failure cases[] = {
      {"no length", "    2     25.00      0.60    1\n      1000        10\n         0        10\n",
       kDivide, 131},
      {"no fall", "    2     25.00      0.60    2\n      1000        10\n      1000         0\n",
       kDivide, 131},
      {"no reach", "    0     25.00      0.60    3\n", kDivide, 131},
      {"rising reach", "    1     25.00      0.60    1\n      1000        -4\n",
       "\r\nrun-time error M6201: MATH\r\n- pow: DOMAIN error\r\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRun m(c.deck);
    const JobYears job = two_years();
    const RunError e = failure_of(m, job, RATIONAL_PEAK);
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(e.status, c.status);
    // failure_of leaves the report in m, so what was written up to the error can still be checked
    // here.
    EXPECT_TRUE(m.report.records.empty());
  }
}

}  // namespace
}  // namespace df::test
