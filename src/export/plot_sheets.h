// The hydrograph plot on sheets of paper.  The plot is 126 grid lines under
// its title, with the time axis, its caption and the peak after them: 142
// lines, longer than a 66-line sheet.  On the printer it runs over two folds
// and leaves the time axis and the peak alone on a third sheet.  For the
// sheets of the PDF it is cut instead at lines of its discharge scale into
// parts of about equal height, each part on a sheet of its own with the
// title (marked as continued on the sheets after the first) and the time
// axis under it; the last sheet keeps the peak.  Every other record passes
// as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace df {

// The title of a continued part: the plot's title with "(CONTINUED)".
inline constexpr std::string_view kContinued = " (CONTINUED)";

class PlotSheets {
 public:
  // The records to place for this one, in order: none while a plot is
  // being gathered, the whole plot laid out on its sheets once its last
  // record (the peak's Q=) has come, the record itself otherwise.
  std::vector<std::string> take(std::string_view record);
  // What is held back when the report ends (a plot cut short), unchanged.
  std::vector<std::string> flush();

 private:
  enum class State { Passing, Opening, Grid, Tail };
  std::vector<std::string> lay_out() const;

  // The plot's head is six records and its tail ten: a page that holds
  // more before its grid or after it is not the plot.
  static constexpr std::size_t kMostHead = 8;
  static constexpr std::size_t kMostTail = 12;

  State state_ = State::Passing;
  bool titled_ = false;  // the head holds the plot's title
  std::vector<std::string> head_;  // from the page eject to the last line before the grid
  std::vector<std::string> grid_;
  std::vector<std::string> tail_;  // the time axis, its caption and the peak
};

// The grid lines that end each sheet's part (counted from 1), the last one
// the grid's last: parts of about equal height, each ending at a line of
// the discharge scale where that keeps every part within its room.
std::vector<std::size_t> plot_cuts(const std::vector<bool>& scale_lines, std::size_t room,
                                   std::size_t last_room);

}  // namespace df
