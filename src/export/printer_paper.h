// Where a line printer puts each record on fanfold paper: 66 lines to an
// 11-inch sheet at 6 lines per inch, 132 columns.  Column 1 of a record is
// the carriage control: "1" a new sheet, "0" one blank line first, "+" the
// same line again (overprinting), anything else the next line.  A sheet that
// runs past 66 lines goes on over the fold on the next sheet.
#pragma once

#include <string_view>

namespace df {

inline constexpr int kSheetLines = 66;
inline constexpr int kSheetColumns = 132;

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
