/*
 * Checks where records with a carriage control in column one land on the paper, as sheet, line and
 * printed text. Each test passes its records in order through one PrinterPaper, because a record's
 * place depends on those before it. Sheets and lines count from 1, and a sheet takes 66 lines
 * before the next begins.
 */
#include "export/printer_paper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace df {
namespace {

struct Printed {
  int sheet;
  int line;
  std::string text;
};

std::vector<Printed> print(const std::vector<std::string>& records) {
  PrinterPaper paper;
  std::vector<Printed> out;
  for (const std::string& r : records) {
    const Placement p = paper.place(r);
    out.push_back({p.sheet, p.line, std::string(p.text)});
  }
  return out;
}

// Each place is a pair of sheet and line, one for every record.
void expect_places(const std::vector<std::string>& records,
                   const std::vector<std::pair<int, int>>& places) {
  const auto printed = print(records);
  // Ends the check on a length mismatch, since the loop below indexes both lists.
  ASSERT_EQ(printed.size(), places.size());
  for (std::size_t k = 0; k < places.size(); ++k) {
    EXPECT_EQ(printed[k].sheet, places[k].first) << "record " << k;
    EXPECT_EQ(printed[k].line, places[k].second) << "record " << k;
  }
}

TEST(PrinterPaper, ColumnOneIsTheCarriageControlAndIsNotPrinted) {
  // The empty record has no column one, yet still yields an entry with empty text, so "+D" stays
  // at index 4.
  const auto printed = print({" A", "0B", "", "1C", "+D"});
  EXPECT_EQ(printed[0].text, "A");
  EXPECT_EQ(printed[2].text, "");
  EXPECT_EQ(printed[4].text, "D");
}

TEST(PrinterPaper, EachControlMovesThePaperItsWay) {
  // blank: next line; 0: one blank line first; +: the same line; 1: new sheet.
  expect_places({" ", " ", "0", "+", "1", " ", "0"},
                {{1, 1}, {1, 2}, {1, 4}, {1, 4}, {2, 1}, {2, 2}, {2, 4}});
}

TEST(PrinterPaper, TheJobHeaderBeginsTheSecondSheet) {
  // Two empty records, then the page eject of the header.
  expect_places({"", "", "1         RETURN"}, {{1, 1}, {1, 2}, {2, 1}});
}

TEST(PrinterPaper, AFirstRecordWithANewPageStaysOnTheFirstSheet) {
  expect_places({"1", "1"}, {{1, 1}, {2, 1}});
}

TEST(PrinterPaper, OverprintingAtTheTopOfTheFirstSheetUsesLineOne) {
  expect_places({"+X"}, {{1, 1}});
}

TEST(PrinterPaper, ASheetRunsOverTheFoldOntoTheNext) {
  std::vector<std::string> records(70, " ");
  records.front() = "1";
  const auto printed = print(records);
  EXPECT_EQ(printed[65].sheet, 1);
  EXPECT_EQ(printed[65].line, 66);
  EXPECT_EQ(printed[66].sheet, 2);
  EXPECT_EQ(printed[66].line, 1);
  EXPECT_EQ(printed[69].line, 4);
}

TEST(PrinterPaper, ABlankLineBeforeTheFoldPutsTheRecordOnTheNextSheetsSecondLine) {
  std::vector<std::string> records(66, " ");
  records.push_back("0X");
  const auto printed = print(records);
  EXPECT_EQ(printed.back().sheet, 2);
  EXPECT_EQ(printed.back().line, 2);
}

TEST(PrinterPaper, APrinterLineHolds132Columns) {
  // One control character, 132 printed columns and two more that must be cut off.
  const std::string record = " " + std::string(132, 'x') + "yz";
  EXPECT_EQ(print({record})[0].text, std::string(132, 'x'));
}

}  // namespace
}  // namespace df
