// The records of the Nakayasu routine up to the hand-over.  Numbers are
// formatted by hand from values worked out in Python (float32 after each
// store) with the report's Fw.d rule.
#include <gtest/gtest.h>

#include "routine_run.h"
#include "unitgraph/nakayasu.h"

namespace df {
namespace {

using test::sp;

// XL = 5 km, AREA = 10 km2, DT = 0.25 h, C = 0.5; then the option card.
const char kShortStepDeck[] =
    "       5.0      10.0      0.25       0.5\n"
    "    0\n";

std::vector<std::string> expected_records(const std::vector<std::string>& ordinates,
                                          const std::string& VOL) {
  std::vector<std::string> r = {"1", "", sp(10) + "NAKAYASU UNIT HYDROGRAPH", "", ""};
  for (const auto& o : ordinates) r.push_back(sp(15) + o);
  for (const std::string& line : {std::string(), std::string(), sp(15) + VOL, std::string("1"),
                                  sp(10) + "FLOOD  HYDROGRAPH  BY  NAKAYASU",
                                  sp(10) + "UNIT-HYDROGRAPH  METHOD(C= .50)", std::string(),
                                  sp(10) + "BASIN  AREA     =   10.00SQ,KM",
                                  sp(10) + "BASIN  LENTH   =    5.00KM"})
    r.push_back(line);
  return r;
}

TEST(NakayasuRecords, ShortStepPrintsComputedOrdinatesAndTheConvertedVolume) {
  test::MemoryRun m(kShortStepDeck);
  const auto end = test::run_basin(m, NAKAYASU_UH);
  ASSERT_FALSE(end.failed) << end.text;

  const std::vector<std::string> ordinates = {
      "   .3760", "  1.9846", "  1.5598", "  1.2260", "   .9636", "   .7573", "   .5953",
      "   .5070", "   .4318", "   .3677", "   .3132", "   .2667", "   .2272", "   .1935",
      "   .1681", "   .1491", "   .1321", "   .1172", "   .1039", "   .0921", "   .0816",
      "   .0724", "   .0642", "   .0569", "   .0504", "   .0447", "   .0396", "   .0351",
      "   .0312", "   .0276", "   .0245", "   .0217", "   .0192", "   .0171", "   .0151",
      "   .0134", "   .0119", "   .0105", "   .0093", "   .0083", "   .0073", "   .0065",
      "   .0058", "   .0051", "   .0045", "   .0040", "   .0036", "   .0032", "   .0028",
      "   .0025"};
  const auto expected = expected_records(ordinates, "  4.042176");
  ASSERT_EQ(expected.size(), 64u);
  EXPECT_EQ(test::first(m.report.records, 64), expected);
  EXPECT_GT(m.report.records.size(), 64u);  // the flood-hydrograph report follows

  // Handed on: the four-step S-curve differences, at 0.25 h spacing.
  const df::Run& run = *m.run;
  EXPECT_FLOAT_EQ(run.UH(1).v, 0.37600565f);
  EXPECT_FLOAT_EQ(run.UH(2).v, 2.36057568f);
  EXPECT_FLOAT_EQ(run.UH(4).v, 5.14636803f);
  EXPECT_FLOAT_EQ(run.UH(5).v, 5.73394489f);
  EXPECT_FLOAT_EQ(run.UH(50).v, 0.0120143890f);
  EXPECT_EQ(run.TUH(1).v, 0.25f);
  EXPECT_EQ(run.TUH(50).v, 12.5f);
}

// Half an hour rounds TP and hands on the ordinates as computed.
TEST(NakayasuRecords, HalfHourStepHandsOnTheComputedOrdinates) {
  test::MemoryRun m("       5.0      10.0       0.5       0.5\n    0\n");
  const auto end = test::run_basin(m, NAKAYASU_UH);
  ASSERT_FALSE(end.failed) << end.text;
  ASSERT_GT(m.report.records.size(), 57u);
  EXPECT_EQ(m.report.records[6], sp(15) + "  1.7925");
  EXPECT_EQ(m.report.records[57], sp(15) + "  1.036483");
  EXPECT_FLOAT_EQ(m.run->UH(1).v, 0.339613289f);
  EXPECT_FLOAT_EQ(m.run->UH(2).v, 1.79248989f);
  EXPECT_FLOAT_EQ(m.run->UH(3).v, 1.10731626f);
  EXPECT_EQ(m.run->TUH(50).v, 25.0f);
}

struct FailureCase {
  const char* name;
  const char* deck;
  std::int32_t NYEAR;
  std::string text;
  int status;
  std::size_t records_before;
};

TEST(NakayasuRecords, FailuresEndTheRunAfterTheRecordsBeforeThem) {
  const FailureCase cases[] = {
      {"negative step", "       5.0      10.0     -0.25       0.5\n    0\n", 0,
       test::limit_report("DT = -0.25 is below the limit of 0 (unit-hydrograph time step, "
                          "hours), deck line 1"),
       1, 0},
      // TG = 0.21 puts TP at 0, and 0 / 0 is the first ratio.
      {"zero step, peak at 0", "       1.0      10.0       0.0       0.5\n    0\n", 0,
       test::kInvalid, 129, 0},
      // The ordinates are all zero and printed; the volume check is 0 / 0.
      {"zero step and area", "       5.0       0.0       0.0       0.5\n    0\n", 0,
       test::kInvalid, 129, 55},
      // T03 = 0: the recession exponent divides by zero at the second step.
      {"zero area", "       5.0       0.0       1.0       0.5\n    0\n", 0,
       test::kDivideByZero, 131, 0},
      // Everything is printed; the flood hydrograph divides by DT.
      {"zero step", "       5.0      10.0       0.0       0.5\n    0\n", 1,
       test::kDivideByZero, 131, 64},
  };
  for (const auto& c : cases) {
    test::MemoryRun m(c.deck);
    m.run->job.NYEAR = c.NYEAR;
    m.run->job.IYEAR(1) = 10;
    m.run->STORM.TSTEP = 1.0f;
    const auto end = test::run_basin(m, NAKAYASU_UH);
    test::expect_ending(end, m, c.text, c.status, c.records_before, c.name);
  }
}

}  // namespace
}  // namespace df
