// Report writes of the shapes the program makes, for the units that keep the
// calls and write them later: plain fields, Iw/Fw.d/Aw, text words, single
// characters, runs of characters (empty, over several descriptors, over a
// re-use of the layout), group counts (0, negative, above the layout's own)
// and finished records.  Each round varies the values, so that a long
// sequence of rounds gives records that differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recio/item.h"
#include "recio/layout.h"
#include "recio/unit.h"
#include "recio/writer.h"

namespace df::test {

// The layouts live as long as the program, as the program's own do: a unit
// that keeps calls keeps only a pointer to the layout.
inline const Layout kHeadingRow("10X,I5,9X,F8.2,/");
inline const Layout kYearRow("12(I7,'-YR')");
inline const Layout kTitlePage("'1',/,/,10X,20A4");
inline const Layout kChartCells("1X,5A1");
inline const Layout kTwoCellGroups("3X,5A1,2X,5A1");
inline const Layout kTwoCells("2A1");
inline const Layout kBarRow("'|',4A1");
inline const Layout kRainRow("1X,F5.1,1X,F8.4,12(1X,F7.2),T112,2(1X,F8.2)");
inline const Layout kValuesLine("15X,12(2X,F6.2),/,T3,127('-')");
inline const Layout kTwoGroups("2(I2),2(I3)");
inline const Layout kIntRow("25X,20I4");
inline const Layout kRealRow("5F8.2");
inline const Layout kMixedFields("I5,1X,F8.4,1X,F7.2,1X,A6,A2");
inline const Layout kPlotLine("17X,106A1");
inline const Layout kMarkThenInt("'X',/,I2");
inline const Layout kIntCellsReal("I3,6A1,F5.1");
inline const Layout kJobHeader(
    "/,/,'1',9X,'RETURN',8X,'INTENSITY',/,10X,'PERIOD',8X,'RAINFALL',/,/");
inline const Layout kHeadThenInt("'HEAD',/,I5");

// One call: LAYOUT_WRITE_GROUPS with the layout, or a finished record when
// the layout is null.
struct ReportCall {
  const Layout* layout;
  std::vector<Item> items;
  std::vector<int> group_counts;
  std::string record;
};

inline Word word(const char* four) {
  Word w;
  for (int c = 0; c < 4 && four[c] != '\0'; ++c) w.c[c] = four[c];
  return w;
}

// The 80 characters of a title as twenty text words.
inline std::vector<Item> title_words(const std::string& title) {
  const std::string t = title + std::string(80 - title.size(), ' ');
  std::vector<Item> words;
  for (std::size_t k = 0; k < 20; ++k) words.emplace_back(word(t.substr(4 * k, 4).c_str()));
  return words;
}

inline std::vector<Item> ints(int first, int last) {
  std::vector<Item> v;
  for (int k = first; k <= last; ++k) v.emplace_back(static_cast<std::int32_t>(k));
  return v;
}

// Cells of a chart's grid: the runs point into this text, which stays.
inline const std::string kCells =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ*+-.0123456789abcdefghijklmnopqrstuvwxyz "
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ*+-.0123456789abcdefghijklmnopqrstuvwxyz ";

inline Item cells(std::size_t from, std::uint32_t n) { return CharRun{kCells.data() + from, n}; }
inline Item no_cells() { return CharRun{kCells.data(), 0}; }

// The calls of round `k`.
inline std::vector<ReportCall> report_calls(int k) {
  const float f = static_cast<float>(k);
  const std::size_t shift = static_cast<std::size_t>(k % 7);
  std::vector<Item> twelve_values;
  for (int v = 1; v <= 14; ++v) twelve_values.emplace_back(static_cast<float>(v) + 0.25f * f);
  return {
      {&kHeadingRow, {static_cast<std::int32_t>(k), 123.45f + f}, {}, ""},
      {&kYearRow, {2, 5, 10 + k}, {}, ""},
      {&kTitlePage, title_words("BASIN " + std::to_string(k)), {}, ""},
      {&kChartCells, {'a', 'b', '*', ' ', static_cast<char>('a' + k % 26)}, {}, ""},
      {&kTwoCellGroups, {cells(shift, 10)}, {}, ""},
      {&kTwoCells, {no_cells(), 'a', no_cells(), 'b', no_cells()}, {}, ""},
      {&kBarRow, {cells(shift, 10)}, {}, ""},
      {&kRainRow, {1.0f, 0.1234f, 12.5f + f, 3.25f, 15.75f, 12.6f}, {2}, ""},
      {&kRainRow, {1.0f + f, 0.5f, 0.0f, 0.0f}, {0}, ""},
      {&kValuesLine, twelve_values, {14}, ""},
      {&kValuesLine, {0.5f, 1.25f}, {}, ""},
      {&kTwoGroups, ints(1, 5), {-1, 1}, ""},
      {&kIntRow, ints(k, k + 20), {}, ""},
      {&kRealRow, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f + f}, {}, ""},
      {nullptr, {}, {}, "0 A FINISHED RECORD " + std::to_string(k)},
      {nullptr, {}, {}, ""},
      {&kMixedFields,
       {static_cast<std::int32_t>(-12345 + k), -0.0625f * f, -1234.5f, word("ABCD"), word("WXYZ")},
       {},
       ""},
      {&kPlotLine, {cells(shift, 106)}, {}, ""},
      {&kMarkThenInt, {no_cells()}, {}, ""},
      {&kIntCellsReal, {7, 'x', cells(shift, 4), 'y', 2.5f}, {}, ""},
      {&kJobHeader, {}, {}, ""},
  };
}

// The calls of rounds 0 to n - 1, one after another.
inline std::vector<ReportCall> rounds_of_calls(int n) {
  std::vector<ReportCall> all;
  for (int k = 0; k < n; ++k)
    for (ReportCall& call : report_calls(k)) all.push_back(std::move(call));
  return all;
}

// The call made on the unit as the program makes it.
inline void write_call(Unit& unit, const ReportCall& call) {
  if (call.layout == nullptr) return unit.put_record(call.record);
  LAYOUT_WRITE_GROUPS(unit, *call.layout, Items(call.items),
                      std::span<const int>(call.group_counts.data(), call.group_counts.size()));
}

}  // namespace df::test
