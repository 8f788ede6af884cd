// The records of the area-routing routine up to the hand-over.  Numbers are
// formatted by hand from values worked out in Python (float32 after each
// store) with the report's Fw.d rule.
#include <gtest/gtest.h>

#include "routine_run.h"
#include "unitgraph/area_routing.h"

namespace df {
namespace {

using test::sp;

// One zone of 12 km2, 6 km and 60 m fall; DT = 0.5 h, XL = 6 km,
// COFF = 0.6, BET = 0.3; then the option card.
const char kOneZoneDeck[] =
    "    1       0.5       6.0       0.6       0.0       0.3\n"
    "      12.0       6.0      60.0\n"
    "    0\n";

void append(std::vector<std::string>& r, std::initializer_list<std::string> lines) {
  r.insert(r.end(), lines);
}

std::vector<std::string> empties(int n) { return std::vector<std::string>(n); }

// The first 21 records: 11 from the "1" to the last input, 6 blank ones, two heading lines, the
// row of zone 1 and a closing blank. That puts the zone row at index 19, where the failure test
// looks for it. Its width is area over length, 12 / 6 = 2 km.
std::vector<std::string> basin_and_zone_records() {
  std::vector<std::string> r;
  append(r, {"1", "", sp(8) + "( NA )" + sp(3) + "STRIP  NUMBER" + sp(18) + "=" + "    1", "",
             sp(8) + "( DT )" + sp(3) + "UNIT TIME OF UNIT-GRAPH(HOUR)  =" + "     .50", "",
             sp(8) + "( XL )" + sp(3) + "BASIN-LENGTH(KM)" + sp(15) + "=" + "    6.00", "",
             sp(8) + "(COFF)" + sp(3) + "RUNOFF COEFFICIENT" + sp(13) + "=" + "     .60", "",
             sp(8) + "(BET )" + sp(3) + "INITIAL CONCENTRATION TIME" + sp(5) + "=" + "     .30"});
  // Held in a named vector because both iterators of the insert must come from one object; two
  // calls of empties would give iterators into different vectors.
  const auto six = empties(6);
  r.insert(r.end(), six.begin(), six.end());
  append(r, {sp(10) + "ZONING" + sp(9) + "LENGTH" + sp(8) + "AREA(I)" + sp(8) + "ACCUMU." +
                 sp(8) + "WIDTH" + sp(10) + "TIME",
             sp(10) + "NUMBER" + sp(10) + "(KM)" + sp(9) + "(SQ.KM)" + sp(8) + "AREA(I)" +
                 sp(9) + "(KM)" + sp(11) + "(HR)",
             sp(7) + "    1" + sp(7) + "      6.00" + sp(5) + "    12.000" + sp(5) +
                 "    12.000" + sp(5) + "     2.000" + sp(5) + "     1.320",
             ""});
  return r;
}

// The next 32 records: the time-area diagram, the two coefficients and the heading of the routing
// table. The table's own 50 rows are left to the test, which checks a few of them by index.
std::vector<std::string> diagram_records() {
  std::vector<std::string> r;
  append(r, {"1", "", sp(17) + "CONCENTRATED  LENGTH  AND  AREA", "", "",
             sp(18) + "TIME" + sp(10) + "LENGTH" + sp(7) + "AREA",
             sp(17) + "(HOUR)" + sp(10) + "(KM)" + sp(7) + "(SQ.KM)", ""});
  // At 0.5 h the length reached is 6 x 0.5 / 1.3202 = 2.27 km, and a width of 2 km makes that
  // 4.545 km2. The third step ends at 1.5 h, past the travel time, so the length stops at 6 km and
  // the area is what remains: 12 - 2 x 4.5447 = 2.911.
  append(r, {sp(17) + "   .5" + sp(9) + "  2.27" + sp(4) + "   4.545", "",
             sp(17) + "  1.0" + sp(9) + "  4.54" + sp(4) + "   4.545", "",
             sp(17) + "  1.5" + sp(9) + "  6.00" + sp(4) + "   2.911", ""});
  const auto six = empties(6);
  r.insert(r.end(), six.begin(), six.end());
  append(r, {sp(20) + "C1  =" + "  .318", "", sp(20) + "C2  =" + "  .682"});
  append(r, {"1", "", sp(30) + "AREA-ROUTING  UNIT-HYDROGRAPH", "", "",
             sp(17) + "TIME" + sp(5) + "AREA" + sp(7) + "I=" + " .5556" + sp(4) + "(I1 + I2)/2" +
                 sp(4) + "C1 * (1)" + sp(4) + "C2 * (4)" + sp(4) + "(2) + (3)",
             sp(17) + "(HR.)" + sp(3) + "(KM**2)" + sp(6) + "* AREA" + sp(7) + "= (1)" + sp(9) +
                 "= (2)" + sp(7) + "= (3)" + sp(8) + "= (4)",
             "", ""});
  return r;
}

// Adds only the gaps between columns. Each cell must arrive already padded to its full field
// width, or the whole row fails to match.
std::string routing_row(const char* t, const char* area, const char* in, const char* av,
                        const char* c1, const char* c2, const char* uh) {
  return sp(17) + t + sp(2) + area + sp(4) + in + sp(7) + av + sp(5) + c1 + sp(4) + c2 +
         sp(5) + uh;
}

TEST(AreaRoutingRecords, EveryStageUpToTheHandOver) {
  test::MemoryRun m(kOneZoneDeck);
  const auto end = test::run_basin(m, AREA_ROUTING_UH);
  ASSERT_FALSE(end.failed) << end.text;
  const auto& rec = m.report.records;

  auto expected = basin_and_zone_records();
  ASSERT_EQ(expected.size(), 21u);
  const auto diagram = diagram_records();
  expected.insert(expected.end(), diagram.begin(), diagram.end());
  // The row indexes below start from this count, so a record added to or dropped from the
  // hand-made lists stops the test here.
  ASSERT_EQ(expected.size(), 53u);
  EXPECT_EQ(test::first(rec, 53), expected);

  // Fatal, because the checks below index the records up to 108 and would run past the end of a
  // shorter report.
  ASSERT_GT(rec.size(), 109u);  // the flood-hydrograph report follows
  // Row J stands at index 52 + J. Here the inflow is .5556 x 4.545 = 2.525, and its average with
  // the zero before it is 1.263. C1 times that gives .402, and with no earlier ordinate the C2
  // term is zero. In the next row the C2 term is .682 x .4020 = .274, so the ordinate is .804 +
  // .274 = 1.078.
  EXPECT_EQ(rec[53], routing_row("   .5", "   4.545", "   2.525", "   1.263", "    .402", "    .000", "   .4020"));
  EXPECT_EQ(rec[54], routing_row("  1.0", "   4.545", "   2.525", "   2.525", "    .804", "    .274", "  1.0780"));
  EXPECT_EQ(rec[55], routing_row("  1.5", "   2.911", "   1.617", "   2.071", "    .659", "    .735", "  1.3943"));
  // The area is used up, but the average still holds half of the last inflow, 1.617 / 2 = .809.
  // From the next row on only the C2 term is left: .682 x 1.2078 = .823.
  EXPECT_EQ(rec[56], routing_row("  2.0", "    .000", "    .000", "    .809", "    .257", "    .950", "  1.2078"));
  EXPECT_EQ(rec[57], routing_row("  2.5", "    .000", "    .000", "    .000", "    .000", "    .823", "   .8232"));
  // The 50th and last row, at 50 x 0.5 = 25 h; the title of the flood hydrograph follows directly.
  EXPECT_EQ(rec[102], routing_row(" 25.0", "    .000", "    .000", "    .000", "    .000", "    .000", "   .0000"));

  const std::vector<std::string> title = {
      "1", sp(10) + "FLOOD HYDROGRAPH BY AREA-ROUTING", sp(10) + "UNIT-HYDROGRAPH   METHOD", "",
      sp(10) + "BASIN  AREA    =   12.00SQ.KM", sp(10) + "BASIN  LENGTH  =    6.00KM"};
  EXPECT_EQ(std::vector<std::string>(rec.begin() + 103, rec.begin() + 109), title);

  const df::Run& run = *m.run;
  // The stored ordinates keep full float precision, so they are compared with unrounded values and
  // not with the four decimals printed.
  EXPECT_FLOAT_EQ(run.UH(1).v, 0.402021229f);
  EXPECT_FLOAT_EQ(run.UH(3).v, 1.39425731f);
  EXPECT_EQ(run.TUH(1).v, 0.5f);
  EXPECT_EQ(run.TUH(50).v, 25.0f);
}

struct FailureCase {
  const char* name;
  std::string deck;
  std::string text;
  int status;
  // How many records the report holds when the run ends: 0 when it stops before printing, 21 when
  // the zone table is out.
  std::size_t records_before;
};

// The card is read by columns, so NA must come 5 characters wide and DT 10, leading blanks
// included.
std::string strip_card(const char* NA, const char* DT) {
  return std::string(NA) + DT + "       6.0       0.6       0.0       0.3\n";
}

TEST(AreaRoutingRecords, LimitsAndFailuresEndTheRunAfterTheRecordsBeforeThem) {
  const std::string zone = "      12.0       6.0      60.0\n";
  const std::string option = "    0\n";
  // A negative DT is refused before anything is printed, while a DT of zero passes that check and
  // fails only when the travel time is divided by it, after the zone table. A zero zone length
  // already fails while the zones are being built, so no record precedes it. In the case of too
  // many steps, 1.3202 / 0.02 = 66.01 rounds up to 67.
  const FailureCase cases[] = {
      {"no zones", strip_card("    0", "       0.5") + option,
       test::limit_report("NA = 0 is below the limit of 1 (zones), deck line 1"), 1, 0},
      {"too many zones", strip_card("  101", "       0.5") + zone,
       test::limit_report("NA = 101 exceeds the limit of 100 (zones), deck line 1"), 1, 0},
      {"negative step", strip_card("    1", "      -0.5") + zone + option,
       test::limit_report("DT = -0.5 is below the limit of 0 (unit-hydrograph time step, "
                          "hours), deck line 1"),
       1, 0},
      // 1.3202 h in steps of 0.02 h.
      {"too many steps", strip_card("    1", "      0.02") + zone + option,
       test::limit_report("NC = 67 exceeds the limit of 50 (steps of the time-area diagram), "
                          "deck line 2"),
       1, 21},
      // A zone so short that its travel time is below the smallest real.
      {"no travel time", strip_card("    1", "       0.5") + "       1.0     1E-30       1.0\n" + option,
       test::limit_report("NC = 0 is below the limit of 1 (steps of the time-area diagram), "
                          "deck line 2"),
       1, 21},
      {"zero step", strip_card("    1", "       0.0") + zone + option, test::kDivideByZero, 131, 21},
      {"zero zone length", strip_card("    1", "       0.5") + "      12.0       0.0      60.0\n" + option,
       test::kDivideByZero, 131, 0},
  };
  for (const auto& c : cases) {
    // A new run for each case, so that neither records nor state carry over from the one before.
    test::MemoryRun m(c.deck);
    const auto end = test::run_basin(m, AREA_ROUTING_UH);
    test::expect_ending(end, m, c.text, c.status, c.records_before, c.name);
    if (c.records_before > 0) {  // the zone table is complete
      EXPECT_EQ(m.report.records[19].substr(0, 12), sp(7) + "    1") << c.name;
    }
  }
}

}  // namespace
}  // namespace df
