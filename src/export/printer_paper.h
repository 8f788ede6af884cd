// Where a line printer puts each record on fanfold paper: 66 lines to an
// 11-inch sheet at 6 lines per inch, 132 columns.  Column 1 of a record is
// the carriage control: "1" a new sheet, "0" one blank line first, "+" the
// same line again (overprinting), anything else the next line.  A sheet that
// runs past 66 lines goes on over the fold on the next sheet.
//
// The same sheets can be printed on office paper, landscape: every sheet
// keeps its 132 columns and 66 lines, set smaller.
#pragma once

#include <string_view>

namespace df {

inline constexpr int kSheetLines = 66;
inline constexpr int kSheetColumns = 132;

// A paper that a sheet is printed on, landscape, its size in points (1/72
// inch).
struct Paper {
  std::string_view name;  // as --paper takes it
  double width;
  double height;
};

inline constexpr double kPointsPerMm = 72.0 / 25.4;

// Fanfold, the line printer's own 14 7/8 by 11 inches, comes first: it is
// the default.
inline constexpr Paper kPapers[] = {
    {"fanfold", (14.0 + 7.0 / 8.0) * 72.0, 11.0 * 72.0},
    {"a4", 297.0 * kPointsPerMm, 210.0 * kPointsPerMm},
    {"letter", 11.0 * 72.0, 8.5 * 72.0},
};

// The paper of that name; null when there is none.
constexpr const Paper* find_paper(std::string_view name) {
  for (const Paper& p : kPapers)
    if (p.name == name) return &p;
  return nullptr;
}

struct Placement {
  int sheet;              // from 1
  int line;               // 1..kSheetLines
  std::string_view text;  // the printed columns, at most kSheetColumns
};

class PrinterPaper {
 public:
  Placement place(std::string_view record);
  int sheets() const { return sheet_; }

 private:
  int sheet_ = 1;
  int line_ = 0;  // the line last printed on, 0 at the top of a fresh sheet
  bool printed_ = false;
};

}  // namespace df
