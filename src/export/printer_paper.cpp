#include "export/printer_paper.h"

namespace df {

Placement PrinterPaper::place(std::string_view record) {
  const char control = record.empty() ? ' ' : record.front();
  std::string_view text = record.empty() ? record : record.substr(1);
  if (text.size() > static_cast<std::size_t>(kSheetColumns)) text = text.substr(0, kSheetColumns);

  switch (control) {
    case '1':
      // The very first record finds the paper at the top of a sheet already.
      if (printed_) ++sheet_;
      line_ = 1;
      break;
    case '+':
      if (line_ == 0) line_ = 1;
      break;
    case '0': line_ += 2; break;
    default: line_ += 1; break;
  }
  while (line_ > kSheetLines) {
    ++sheet_;
    line_ -= kSheetLines;
  }
  printed_ = true;
  return {sheet_, line_, text};
}

}  // namespace df
