/*
 * Checks how a flood plot too long for one printer sheet is split over several. plot_cuts() is
 * tested alone on where the parts end; PlotSheets is then fed whole reports, record by record,
 * through through(), and its output is laid on a PrinterPaper to see what lands on each sheet.
 * Records that do not make up a whole plot must come out unchanged.
 */
#include "export/plot_sheets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/printer_paper.h"

namespace df {
namespace {

// The cuts are the numbers, from 1, of the last line of each part, so the final cut equals lines.
// last_room is the room on the last sheet, room that on the sheets before it.
struct CutCase {
  const char* what;
  std::size_t lines;
  std::size_t first_scale, scale_every;  // 0: no scale lines
  std::size_t room, last_room;
  std::vector<std::size_t> cuts;
};

// Worked by hand: as many parts as the rooms need, each ended at the scale
// line nearest to an equal share of what is left.
TEST(PlotCuts, PartsOfAboutEqualHeightEndedAtScaleLines) {
  const CutCase cases[] = {
      {"the plot's grid: 126 lines, scale lines from 26 every 10", 126, 26, 10, 56, 50,
       {46, 86, 126}},
      {"no scale lines: equal shares", 126, 0, 0, 56, 50, {42, 84, 126}},
      {"a grid that fits one sheet", 40, 26, 10, 56, 50, {40}},
      {"two parts: the first as long as the last needs", 100, 26, 10, 56, 50, {56, 100}},
      {"two parts that the rooms hold exactly", 10, 0, 0, 6, 4, {6, 10}},
      {"two scale lines as near to the share: the first", 20, 9, 2, 12, 12, {9, 20}},
  };
  for (const CutCase& c : cases) {
    std::vector<bool> scale(c.lines, false);
    // With scale_every 0 the loop must not start: k would begin at 0, index before the vector and
    // never advance.
    for (std::size_t k = c.first_scale; c.scale_every && k <= c.lines; k += c.scale_every)
      scale[k - 1] = true;
    EXPECT_EQ(plot_cuts(scale, c.room, c.last_room), c.cuts) << c.what;
  }
}

// The records of a plot as the report writes them: its page eject, the
// title and blank lines, 126 grid lines (the discharge scale every tenth
// from line 26), the time axis and its caption, the peak.
std::vector<std::string> plot_records(const std::string& title) {
  std::vector<std::string> r = {"1", "", std::string(40, ' ') + title, "", "", ""};
  for (int line = 1; line <= 126; ++line) {
    const bool scale = line >= 26 && (line - 26) % 10 == 0;
    std::string text = scale ? std::string(9, ' ') + "  100.0-" : std::string(17, ' ');
    text += 'I' + std::string(104, line == 1 || line == 126 ? '-' : ' ') + 'I';
    r.push_back(text);
  }
  for (const char* t : {"", "                    .0      10.0", "",
                        "                                    TIME IN HOURS", "", "", "",
                        "                    2-YR PEAK FLOOD DISCHARGE", "",
                        "                         Q=    80.45(CMS)"})
    r.emplace_back(t);
  return r;
}

// take() may hold records back and hand them out later, several at once; flush() gives what is
// still held when the report ends.
std::vector<std::string> through(const std::vector<std::string>& records) {
  PlotSheets plots;
  std::vector<std::string> out;
  for (const std::string& r : records)
    for (std::string& placed : plots.take(r)) out.push_back(std::move(placed));
  for (std::string& held : plots.flush()) out.push_back(std::move(held));
  return out;
}

const std::string kTitle = "F L O O D   H Y D R O G R A P H ( C = .60 )";

TEST(PlotSheets, APlotGoesOnThreeSheetsEachWithItsTitleAndTimeAxis) {
  std::vector<std::string> records = {"1 SUMMARY", " TABLE"};
  const std::vector<std::string> plot = plot_records(kTitle);
  records.insert(records.end(), plot.begin(), plot.end());
  records.push_back("1 NEXT BASIN");
  const std::vector<std::string> out = through(records);

  // Around the plot the records pass as they came.
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 2),
            (std::vector<std::string>{"1 SUMMARY", " TABLE"}));
  EXPECT_EQ(out.back(), "1 NEXT BASIN");
  // Three sheets: 6 + 46 + 4, 6 + 40 + 4, 6 + 40 + 4 + 6 records, one line each.
  PrinterPaper paper;
  std::vector<std::vector<std::string>> sheets;
  // The two records before the plot and the one after it are left out. Sheets are numbered from 1,
  // so a number above the groups made so far opens a new one.
  for (std::size_t k = 2; k + 1 < out.size(); ++k) {
    const Placement p = paper.place(out[k]);
    if (sheets.size() < static_cast<std::size_t>(p.sheet)) sheets.emplace_back();
    sheets.back().push_back(out[k]);
    EXPECT_LE(p.line, kSheetLines);
  }
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].size(), 56u);
  EXPECT_EQ(sheets[1].size(), 50u);
  EXPECT_EQ(sheets[2].size(), 56u);
  for (std::size_t n = 0; n < sheets.size(); ++n) {
    const std::vector<std::string>& s = sheets[n];
    EXPECT_EQ(s[2], std::string(40, ' ') + kTitle + (n ? " (CONTINUED)" : "")) << n;
    EXPECT_EQ(s[6], plot[6 + (n == 0 ? 0 : n == 1 ? 46 : 86)]) << "the part's first grid line";
    // Under each part come a blank, the axis, a blank and the caption, 4 records; the last sheet
    // has the 6 records of the peak besides. So axis is the index of the first blank, and the
    // record before it is the part's last grid line.
    const std::size_t axis = s.size() - (n == 2 ? 10 : 4);
    EXPECT_NE(s[axis - 1].find("-I"), std::string::npos) << "a part ends at a scale line";
    EXPECT_EQ(s[axis + 1], plot[133]) << "the time axis under every part";
    EXPECT_EQ(s[axis + 3], plot[135]);
  }
  EXPECT_EQ(sheets[2].back(), plot.back()) << "the peak on the last sheet";
}

TEST(PlotSheets, WhatIsNotAWholePlotPassesAsItCame) {
  std::vector<std::string> cut_short = plot_records(kTitle);
  cut_short.resize(80);  // the report ended inside the grid
  std::vector<std::string> two_pages = {"1", "", " TABLE", "1", " ANOTHER"};
  std::vector<std::string> other_title = plot_records("RAINFALL CHART");
  // Comparing whole lists shows that nothing held back was lost, repeated or moved.
  for (const auto& records : {cut_short, two_pages, other_title})
    EXPECT_EQ(through(records), records);
}

}  // namespace
}  // namespace df
