/*
 * Builds the expected records of the convolution table and the summary table field by field and
 * compares them with what the two writers put in an in-memory report. For the convolution table,
 * each case lists the blocks a storm length should be split into; add_block turns one into its
 * heading, rainfall values and 50 rows, so the case table holds the paging rules and the helpers
 * hold the columns. The data are whole numbers that name their own cell, which makes a misplaced
 * value easy to trace.
 */
#include "flood/flood_tables.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "expected_lines.h"
#include "records.h"

namespace df {
namespace {

using test::fixed;
using test::Line;
using test::right;
using test::rule;
using Records = std::vector<std::string>;
using Kind = RainBlock::Kind;

// Whole-number data that is easy to read in the table: TUH(K) = UH(K) = K,
// REFF(J) = J, QBLK(K, J) = 100 J + K, QSUM(K) = 1000 + K, QFL(K) = 2000 + K.
void fill_table(Run& run, std::int32_t NRAIN, std::int32_t IYR) {
  // Only NRAIN tells the table where the storm ends, since the arrays below are filled to step 50
  // whatever its value.
  run.STORM.NRAIN = NRAIN;
  for (int K = 1; K <= 50; ++K) {
    run.TUH(K) = static_cast<float>(K);
    run.UH(K) = static_cast<float>(K);
    run.QSUM(K) = static_cast<float>(1000 + K);
    run.QFL(K) = static_cast<float>(2000 + K);
    // Every column, so that a column beyond the storm would show.
    for (int J = 1; J <= 50; ++J) run.QBLK(K, J) = static_cast<float>(100 * J + K);
  }
  for (int J = 1; J <= 50; ++J) run.REFF(J, IYR) = static_cast<float>(J);
}

// The steps first to last are inclusive and count from 1 over the whole storm, not within the
// block.
struct ExpectedBlock {
  Kind kind;
  int first;
  int last;  // below first for a block without values
};

// Single and First take 4 records and continue the current page. Middle and Last take 13: the page
// eject, 9 empty records, a rule and 2 more.
void add_heading(Records& r, Kind kind) {
  const std::string c_caption = " .50)";
  switch (kind) {
    case Kind::Single:
      r.push_back("");
      r.push_back(rule());
      r.push_back(Line().at(3, "TIME UNIT-HYD").at(60, "HOURLY RAINFALL").at(114, "FLOOD DISCHARGE"));
      r.push_back(Line().at(8, "RO GRAPH").at(19, std::string(93, '-')).at(114, "TOTAL  (C=").then(c_caption));
      return;
    case Kind::First:
      r.push_back("");
      r.push_back(rule());
      r.push_back(Line().at(3, "TIME UNIT-HYD").at(60, "HOURLY RAINFALL"));
      r.push_back(Line().at(8, "RO GRAPH").at(19, std::string(111, '-')));
      return;
    case Kind::Middle:
    case Kind::Last:
      r.push_back("1");
      for (int i = 0; i < 9; ++i) r.push_back("");
      r.push_back(rule());
      if (kind == Kind::Middle) {
        r.push_back(Line().at(60, "HOURLY RAINFALL"));
        r.push_back(rule());
      } else {
        r.push_back(Line().at(50, "HOURLY RAINFALL").at(114, "FLOOD DISCHARGE"));
        r.push_back(Line().at(3, std::string(109, '-')).at(114, "TOTAL (C=").then(c_caption));
      }
      return;
  }
}

// Single is both the first and the last block, so it satisfies both predicates and carries the
// time and ordinate columns as well as the totals.
bool first_columns(Kind k) { return k == Kind::Single || k == Kind::First; }
bool total_columns(Kind k) { return k == Kind::Single || k == Kind::Last; }

void add_block(Records& r, const ExpectedBlock& b) {
  add_heading(r, b.kind);
  // Values: 8 characters per step, from column 16 in the first block and
  // from column 4 in the others.
  const std::size_t start = first_columns(b.kind) ? 16 : 4;
  std::string values;
  // Without steps the record is empty, not padded to the start column; the rule and the 50 rows
  // still follow.
  if (b.last >= b.first) {
    Line v;
    // Placing an empty string only pads with blanks up to the column before start, so that then()
    // continues from there.
    v.at(start, "");
    for (int J = b.first; J <= b.last; ++J) v.then("  ").then(fixed(J, 2, 6));
    values = v.str();
  }
  r.push_back(values);
  r.push_back(rule());
  for (int K = 1; K <= 50; ++K) {
    Line row;
    if (first_columns(b.kind))
      row.at(2, fixed(K, 1, 5)).at(8, fixed(K, 4, 8));
    else
      row.at(4, "");
    // Each step takes 8 columns here too, so a discharge ends in the same column as the rainfall
    // above it: step 1 of a first block ends in column 23 in both.
    for (int J = b.first; J <= b.last; ++J) row.then(" ").then(fixed(100 * J + K, 2, 7));
    // The steps must end before column 113, or the totals would overwrite them. Twelve steps after
    // the first columns end at 15 + 12 x 8 = 111, and 13 steps in a last block at 3 + 13 x 8 =
    // 107.
    if (total_columns(b.kind)) row.at(113, fixed(1000 + K, 2, 8)).at(122, fixed(2000 + K, 2, 8));
    r.push_back(row);
  }
}

struct TableCase {
  std::int32_t NRAIN;
  std::vector<ExpectedBlock> blocks;
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << "NRAIN " << c.NRAIN << ", " << c.blocks.size() << " block(s)";
}

class ConvolutionTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ConvolutionTable, BlocksPagesAndFields) {
  const TableCase& c = GetParam();
  test::MemoryRun m("");
  df::Run& run = *m.run;
  fill_table(run, c.NRAIN, 2);
  Years IYEAR;
  IYEAR(2) = 100;
  write_convolution_table(run, 2, IYEAR, 0.5f);

  // A later return period starts a page of its own.
  Records expected = {"1", "", Line().at(11, "FLOOD HYDROGRAPH(").then(right("100", 5)).then("-YR )")};
  for (const ExpectedBlock& b : c.blocks) add_block(expected, b);
  // This has to be fatal, because the loop below indexes the written records up to the expected
  // size.
  ASSERT_EQ(m.report.records.size(), expected.size()) << "NRAIN " << c.NRAIN;
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(m.report.records[i], expected[i]) << "NRAIN " << c.NRAIN << " record " << i;
}

// 12, 24, 36 and 48 fill every field; the others show only the storm's own
// steps, and the last block of 27 or 42 steps all of its 13.
INSTANTIATE_TEST_SUITE_P(
    Storms, ConvolutionTable,
    ::testing::Values(
        TableCase{0, {{Kind::Single, 1, 0}}}, TableCase{6, {{Kind::Single, 1, 6}}},
        TableCase{12, {{Kind::Single, 1, 12}}},
        TableCase{13, {{Kind::First, 1, 13}, {Kind::Last, 15, 14}}},
        TableCase{20, {{Kind::First, 1, 14}, {Kind::Last, 15, 20}}},
        TableCase{24, {{Kind::First, 1, 14}, {Kind::Last, 15, 24}}},
        TableCase{27, {{Kind::First, 1, 14}, {Kind::Last, 15, 27}}},
        TableCase{28, {{Kind::First, 1, 14}, {Kind::Middle, 15, 28}, {Kind::Last, 30, 29}}},
        TableCase{36, {{Kind::First, 1, 14}, {Kind::Middle, 15, 29}, {Kind::Last, 30, 36}}},
        TableCase{48,
                  {{Kind::First, 1, 14}, {Kind::Middle, 15, 29}, {Kind::Middle, 30, 44}, {Kind::Last, 45, 48}}},
        TableCase{50,
                  {{Kind::First, 1, 14}, {Kind::Middle, 15, 29}, {Kind::Middle, 30, 44}, {Kind::Last, 45, 50}}}));

TEST(ConvolutionTable, BlockCountsAndPageEjects) {
  // Records: the title (2), the first block (4 + 2 + 50), 65 for every
  // further block, which begins with its page eject.
  for (std::int32_t NRAIN : {12, 20, 24, 36, 48}) {
    test::MemoryRun m("");
    fill_table(*m.run, NRAIN, 1);
    Years IYEAR;
    write_convolution_table(*m.run, 1, IYEAR, 0.5f);
    // The limits add up the block capacities: 12 for a single block, 14 + 13 = 27 for two and 14 +
    // 15 + 13 = 42 for three.
    const std::size_t blocks = NRAIN <= 12 ? 1 : NRAIN <= 27 ? 2 : NRAIN <= 42 ? 3 : 4;
    const auto& r = m.report.records;
    ASSERT_EQ(r.size(), 2 + 56 + 65 * (blocks - 1)) << NRAIN;
    std::vector<std::size_t> ejects;
    for (std::size_t i = 0; i < r.size(); ++i)
      if (r[i] == "1") ejects.push_back(i);
    std::vector<std::size_t> expected;
    // Indexes count from 0, so the first eject follows the 2 + 56 opening records at 58. For 48
    // steps the four blocks give ejects at 58, 123 and 188.
    for (std::size_t b = 1; b < blocks; ++b) expected.push_back(58 + 65 * (b - 1));
    EXPECT_EQ(ejects, expected) << NRAIN;
  }
}

// Each year takes 10 characters, 7 for the number and 3 for the suffix, matching the blank and
// 9-character discharge in the rows below.
Records summary_heading(const std::vector<int>& years) {
  Line h;
  h.at(4, "TIME");
  for (int y : years) h.then(right(std::to_string(y), 7)).then("-YR");
  return {"", "", h};
}

TEST(SummaryTable, TwelveYearsEndWithAnEmptyRecord) {
  const std::vector<int> years = {1, 2, 3, 5, 10, 20, 30, 50, 80, 100, 200, 500};
  for (std::int32_t NYEAR : {12, 11, 1}) {
    test::MemoryRun m("");
    df::Run& run = *m.run;
    Years IYEAR;
    for (int I = 1; I <= 12; ++I) IYEAR(I) = years[static_cast<std::size_t>(I - 1)];
    for (int K = 1; K <= 50; ++K) {
      run.TUH(K) = static_cast<float>(K);
      // All 12 columns are filled even when NYEAR is smaller, so a column printed beyond NYEAR
      // would show up in the comparison.
      for (int I = 1; I <= 12; ++I) run.QHYD(K, I) = static_cast<float>(100 * I + K);
    }
    write_summary_table(run, NYEAR, IYEAR, false);

    Records expected = summary_heading(std::vector<int>(years.begin(), years.begin() + NYEAR));
    // Only the full 12 columns bring an extra empty record between heading and rows; 11 and 1
    // guard against it appearing in shorter tables.
    if (NYEAR == 12) expected.push_back("");
    for (int K = 1; K <= 50; ++K) {
      Line row;
      row.at(3, fixed(K, 1, 5));
      for (int I = 1; I <= NYEAR; ++I) row.then(" ").then(fixed(100 * I + K, 2, 9));
      expected.push_back(row);
    }
    EXPECT_EQ(m.report.records, expected) << NYEAR;
  }
}

TEST(SummaryTable, NewPageOnlyWhenAsked) {
  test::MemoryRun m("");
  Years IYEAR;
  IYEAR(1) = 50;
  write_summary_table(*m.run, 1, IYEAR, true);
  // The page eject, 3 heading records and 50 rows; without the eject there would be 53.
  ASSERT_EQ(m.report.records.size(), 54u);
  EXPECT_EQ(m.report.records[0], "1");
  EXPECT_EQ(m.report.records[3], Line().at(4, "TIME").then("     50-YR").str());
  EXPECT_EQ(m.report.records[4], Line().at(3, "   .0").at(9, "      .00").str());
}

}  // namespace
}  // namespace df
