// METHOD 1, 7 and 2 decks with IPRINT = 1 and IPLOT = 1, run end to end by
// the built executable.  The checks are the ones the report format fixes:
// the records of each part in their order, and the values that must agree
// between them (the unit hydrograph printed and the one convolved, the flood
// column of each convolution table and its summary column, the largest
// discharge and the plot's peak line).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program.h"
#include "storm_cards.h"

namespace df::test {
namespace {

std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string field(const std::string& rec, std::size_t from, std::size_t to) {  // columns, 1-based
  if (rec.size() < from) return "";
  return trim(rec.substr(from - 1, to - from + 1));
}

std::size_t find(const std::vector<std::string>& rec, const std::string& line, std::size_t from = 0) {
  for (std::size_t k = from; k < rec.size(); ++k)
    if (rec[k] == line) return k;
  return rec.size();
}

const std::string kJobCards =
    "    1\n"
    "    2\n"
    "    2    150.00\n"
    "   50    300.00\n";

const std::string& kStorm = kTwelveStepStorm;

std::string nakayasu_deck(int method) {
  return kJobCards + "    1" + std::string(4, ' ') + std::to_string(method) + "\n" + kStorm +
         "KAWA RIVER AT MINAMI BRIDGE\n"
         "    12.000    45.000     1.000     0.500\n"
         "    1\n";
}

const std::string kAreaRoutingDeck = kJobCards + "    1    2\n" + kStorm +
                                     "HIGASHI CREEK ABOVE THE WEIR\n"
                                     "    3      1.00      9.00      0.50      0.00      0.50\n"
                                     "       5.0       3.0      30.0\n"
                                     "       8.0       3.0      45.0\n"
                                     "      10.0       3.0      90.0\n"
                                     "    1\n";

// The flood-hydrograph report that both unit-hydrograph methods share, from
// the first convolution table on; `uh` is the unit hydrograph as handed over.
void check_flood_report(const std::vector<std::string>& rec, std::size_t from,
                        const std::vector<std::string>& uh) {
  const std::vector<std::string> years = {"2", "50"};
  std::vector<std::vector<std::string>> flood(2);
  std::size_t at = from;
  for (std::size_t y = 0; y < years.size(); ++y) {
    const std::string title = "          FLOOD HYDROGRAPH(" + std::string(5 - years[y].size(), ' ') + years[y] + "-YR )";
    at = find(rec, title, at);
    ASSERT_LT(at, rec.size()) << title;
    EXPECT_EQ(rec[at - 1], "");
    if (y > 0) {
      EXPECT_EQ(rec[at - 2], "1");  // later return periods start a new page
    }
    const std::size_t first_row = at + 7;    // heading of 4 records, values and rule
    for (std::size_t k = 0; k < 50; ++k) {
      const std::string& row = rec[first_row + k];
      ASSERT_EQ(row.size(), 129u) << row;
      EXPECT_EQ(field(row, 2, 6), std::to_string(k + 1) + ".0");  // TIME = K x DT
      EXPECT_EQ(field(row, 8, 15), uh[k]) << "row " << k + 1;    // the ordinate convolved
      flood[y].push_back(field(row, 122, 129));
    }
    at = first_row + 50;
  }
  // The summary table on a new page, its rows equal to the flood columns.
  at = find(rec, "   TIME      2-YR     50-YR", at);
  ASSERT_LT(at, rec.size());
  EXPECT_EQ(rec[at - 3], "1");
  for (std::size_t k = 0; k < 50; ++k) {
    const std::string& row = rec[at + 1 + k];
    EXPECT_EQ(field(row, 3, 7), std::to_string(k + 1) + ".0");
    EXPECT_EQ(field(row, 9, 17), flood[0][k]) << "row " << k + 1;
    EXPECT_EQ(field(row, 19, 27), flood[1][k]) << "row " << k + 1;
  }
  // One plot per return period, each with its peak line.
  for (std::size_t y = 0; y < years.size(); ++y) {
    at = find(rec, std::string(40, ' ') + "F L O O D   H Y D R O G R A P H ( C = .50 )", at);
    ASSERT_LT(at, rec.size());
    EXPECT_EQ(rec[at - 2], "1");
    const std::size_t grid = at + 4;
    EXPECT_EQ(rec[grid], std::string(17, ' ') + "I" + std::string(104, '-') + "I");
    EXPECT_EQ(rec[grid + 1].substr(0, 17), "       FLOOD     ");
    for (std::size_t line = 0; line < 126; ++line) EXPECT_EQ(rec[grid + line].size(), 123u);
    const std::string& bottom = rec[grid + 125];
    EXPECT_EQ(bottom.substr(16, 2), "-I");  // the zero label's tick, then the frame
    EXPECT_EQ(bottom.substr(70, 50), std::string(50, '*'));  // points 51..100 lie on the bottom line
    const std::string peak = *std::max_element(flood[y].begin(), flood[y].end(), [](const auto& a, const auto& b) {
      return std::stod("0" + a) < std::stod("0" + b);
    });
    const std::size_t q = find(rec, std::string(53, ' ') + "Q=" + std::string(9 - peak.size(), ' ') + peak + "(CMS)", grid);
    EXPECT_LT(q, rec.size()) << "peak line of " << years[y] << "-YR: " << peak;
    EXPECT_EQ(rec[q - 2], std::string(41, ' ') + std::string(5 - years[y].size(), ' ') + years[y] +
                              "-YR PEAK FLOOD DISCHARGE");
    at = q;
  }
}

TEST(Method1Deck, NakayasuUnitHydrographAndItsFloodReport) {
  const ProgramResult r = run_executable(nakayasu_deck(1));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rec = records(r.report);
  std::size_t at = find(rec, "          NAKAYASU UNIT HYDROGRAPH");
  ASSERT_LT(at, rec.size());
  EXPECT_EQ(rec[at - 2], "1");
  std::vector<std::string> uh;
  for (std::size_t k = 0; k < 50; ++k) {
    const std::string& line = rec[at + 3 + k];
    EXPECT_EQ(line.size(), 23u);
    uh.push_back(trim(line));
  }
  at += 3 + 50;
  EXPECT_EQ(rec[at], "");
  EXPECT_EQ(rec[at + 1], "");
  EXPECT_EQ(rec[at + 2].size(), 25u);  // the volume check, F10.6
  const std::vector<std::string> titles = {
      "1",
      "          FLOOD  HYDROGRAPH  BY  NAKAYASU",
      "          UNIT-HYDROGRAPH  METHOD(C= .50)",
      "",
      "          BASIN  AREA     =   45.00SQ,KM",
      "          BASIN  LENTH   =   12.00KM",
  };
  for (std::size_t k = 0; k < titles.size(); ++k) EXPECT_EQ(rec[at + 3 + k], titles[k]);
  check_flood_report(rec, at + 3 + titles.size(), uh);
}

TEST(Method7Deck, BehavesAsMethod1) {
  const ProgramResult one = run_executable(nakayasu_deck(1));
  const ProgramResult seven = run_executable(nakayasu_deck(7));
  ASSERT_EQ(seven.status, 0) << seven.err;
  EXPECT_EQ(seven.report, one.report);
  EXPECT_EQ(seven.out, one.out);
}

TEST(Method2Deck, AreaRoutingUnitHydrographAndItsFloodReport) {
  const ProgramResult r = run_executable(kAreaRoutingDeck);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rec = records(r.report);
  std::size_t at = find(rec, "        ( NA )   STRIP  NUMBER                  =    3");
  ASSERT_LT(at, rec.size());
  at = find(rec, std::string(30, ' ') + "AREA-ROUTING  UNIT-HYDROGRAPH", at);
  ASSERT_LT(at, rec.size());
  const std::size_t first_row = at + 7;  // two empty records, two caption lines, two empty
  std::vector<std::string> uh;
  for (std::size_t k = 0; k < 50; ++k) {
    const std::string& row = rec[first_row + k];
    EXPECT_EQ(field(row, 18, 22), std::to_string(k + 1) + ".0");
    uh.push_back(field(row, 90, 97));
  }
  at = first_row + 50;
  const std::vector<std::string> titles = {
      "1",
      "          FLOOD HYDROGRAPH BY AREA-ROUTING",
      "          UNIT-HYDROGRAPH   METHOD",
      "",
      "          BASIN  AREA    =   23.00SQ.KM",
      "          BASIN  LENGTH  =    9.00KM",
  };
  for (std::size_t k = 0; k < titles.size(); ++k) EXPECT_EQ(rec[at + k], titles[k]);
  check_flood_report(rec, at + titles.size(), uh);
}

}  // namespace
}  // namespace df::test
