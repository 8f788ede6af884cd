#include "export/plot_sheets.h"

#include <algorithm>

#include "export/printer_paper.h"

namespace df {
namespace {

constexpr std::string_view kPlotTitle = "F L O O D   H Y D R O G R A P H";
// The time axis and its caption: the records of the tail up to "TIME IN
// HOURS", which every part takes under its grid.
constexpr std::string_view kTimeCaption = "TIME IN HOURS";

std::string_view text_of(std::string_view record) {
  return record.empty() ? record : record.substr(1);
}

bool blank(std::string_view record) {
  return text_of(record).find_first_not_of(' ') == std::string_view::npos;
}

// A line of the grid has the frame's side in the record's column 18.
bool grid_line(std::string_view record) {
  const std::string_view t = text_of(record);
  return t.size() > 16 && t[16] == 'I';
}

// A line of the discharge scale carries its tick in column 17.
bool scale_line(std::string_view record) {
  const std::string_view t = text_of(record);
  return t.size() > 16 && t[15] == '-' && t[16] == 'I';
}

bool peak_line(std::string_view record) {
  const std::string_view t = text_of(record);
  return t.find("Q=") != std::string_view::npos && t.find("(CMS)") != std::string_view::npos;
}

}  // namespace

std::vector<std::size_t> plot_cuts(const std::vector<bool>& scale_lines, std::size_t room,
                                   std::size_t last_room) {
  const std::size_t lines = scale_lines.size();
  std::size_t parts = 1;
  while ((parts - 1) * room + last_room < lines) ++parts;
  std::vector<std::size_t> cuts;
  std::size_t from = 0;  // the lines of the parts before
  for (std::size_t k = 1; k < parts; ++k) {
    const std::size_t rest = parts - k + 1;  // this part and those after it
    const std::size_t after = (rest - 2) * room + last_room;  // what the parts after hold
    const std::size_t even = from + (lines - from + rest / 2) / rest;
    const std::size_t lowest = std::max(from + 1, lines > after ? lines - after : 0);
    const std::size_t highest = std::min(from + room, lines - 1);
    std::size_t cut = std::clamp(even, lowest, highest);
    bool on_scale = false;
    for (std::size_t end = lowest; end <= highest; ++end) {
      const auto off = [&](std::size_t e) { return e > even ? e - even : even - e; };
      if (scale_lines[end - 1] && (!on_scale || off(end) < off(cut))) {
        cut = end;
        on_scale = true;
      }
    }
    cuts.push_back(cut);
    from = cut;
  }
  cuts.push_back(lines);
  return cuts;
}

std::vector<std::string> PlotSheets::take(std::string_view record) {
  std::vector<std::string> out;
  const char control = record.empty() ? ' ' : record.front();
  switch (state_) {
    case State::Passing:
      if (control != '1') return {std::string(record)};
      head_ = {std::string(record)};
      titled_ = false;
      state_ = State::Opening;
      return {};
    case State::Opening:
      if (grid_line(record) && titled_) {
        grid_.emplace_back(record);
        state_ = State::Grid;
        return {};
      }
      if (control == '1' || grid_line(record) || head_.size() >= kMostHead) break;
      titled_ = titled_ || text_of(record).find(kPlotTitle) != std::string_view::npos;
      if (!blank(record) && !titled_) break;  // a page of another table
      head_.emplace_back(record);
      return {};
    case State::Grid:
      if (grid_line(record)) {
        grid_.emplace_back(record);
        return {};
      }
      state_ = State::Tail;
      [[fallthrough]];
    case State::Tail:
      if (control == '1' || tail_.size() >= kMostTail) break;
      tail_.emplace_back(record);
      if (!peak_line(record)) return {};
      out = lay_out();
      head_.clear();
      grid_.clear();
      tail_.clear();
      state_ = State::Passing;
      return out;
  }
  // Not a plot after all: what was held goes as it came, and the record
  // after it.
  out = flush();
  for (std::string& r : take(record)) out.push_back(std::move(r));
  return out;
}

std::vector<std::string> PlotSheets::flush() {
  std::vector<std::string> held = std::move(head_);
  held.insert(held.end(), grid_.begin(), grid_.end());
  held.insert(held.end(), tail_.begin(), tail_.end());
  head_.clear();
  grid_.clear();
  tail_.clear();
  state_ = State::Passing;
  return held;
}

std::vector<std::string> PlotSheets::lay_out() const {
  std::vector<std::string> whole = head_;
  whole.insert(whole.end(), grid_.begin(), grid_.end());
  whole.insert(whole.end(), tail_.begin(), tail_.end());
  // Each record of the plot after its page eject takes one line.
  for (std::size_t k = 1; k < whole.size(); ++k) {
    const char control = whole[k].empty() ? ' ' : whole[k].front();
    if (control == '0' || control == '1' || control == '+') return whole;
  }
  if (whole.size() <= static_cast<std::size_t>(kSheetLines)) return whole;
  std::size_t axis = 0;  // the tail's records up to the caption of the time axis
  while (axis < tail_.size() && text_of(tail_[axis]).find(kTimeCaption) == std::string_view::npos)
    ++axis;
  axis = axis < tail_.size() ? axis + 1 : 0;
  const std::size_t peak = tail_.size() - axis;
  const std::size_t frame = head_.size() + axis;
  if (frame + peak + 1 >= static_cast<std::size_t>(kSheetLines)) return whole;
  const std::size_t room = kSheetLines - frame;

  std::vector<bool> scale;
  for (const std::string& line : grid_) scale.push_back(scale_line(line));
  std::vector<std::string> sheets;
  std::size_t from = 0;
  const std::vector<std::size_t> cuts = plot_cuts(scale, room, room - peak);
  for (std::size_t part = 0; part < cuts.size(); ++part) {
    for (const std::string& r : head_) {
      sheets.push_back(r);
      if (part > 0 && text_of(r).find(kPlotTitle) != std::string_view::npos)
        sheets.back() += kContinued;
    }
    sheets.insert(sheets.end(), grid_.begin() + from, grid_.begin() + cuts[part]);
    sheets.insert(sheets.end(), tail_.begin(), tail_.begin() + axis);
    from = cuts[part];
  }
  sheets.insert(sheets.end(), tail_.begin() + axis, tail_.end());
  return sheets;
}

}  // namespace df
