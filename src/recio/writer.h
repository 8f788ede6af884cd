// LAYOUT_WRITE: every line of the report and of the screen is made here.
#pragma once

#include <initializer_list>
#include <span>

#include "recio/item.h"
#include "recio/layout.h"
#include "recio/unit.h"

namespace df {

// Writes the items with the layout, beginning a new record; the call ends by
// ending the record under construction.  See the layout walker for the rules
// (pending blanks, the end of the item list, re-use of the layout).
//
// A program fault ends the run with report F6903 instead of a wrong line: an
// item whose kind does not suit its field, items left over for a layout that
// cannot be re-used, a record longer than 1024 characters.
void LAYOUT_WRITE(Unit& unit, const Layout& layout, Items items);

// The tables of the report write row after row of reals: each row is one
// LAYOUT_WRITE_GROUPS call, whose items are the row's value of each column in
// turn.  A column is its first row's value and the distance, in reals, from
// one row to the next.  The caller has made sure that every row of every
// column lies inside its array.
struct RealColumn {
  const real* first;
  std::ptrdiff_t stride;
  const real& at(std::size_t row) const {
    return first[static_cast<std::ptrdiff_t>(row) * stride];
  }
};

// The most columns a row may have.
inline constexpr std::size_t kMostColumns = 64;

void LAYOUT_WRITE_ROWS(Unit& unit, const Layout& layout, std::span<const RealColumn> columns,
                       std::size_t rows, std::span<const int> group_counts);

inline void LAYOUT_WRITE(Unit& unit, const Layout& layout,
                         std::initializer_list<Item> items = {}) {
  LAYOUT_WRITE(unit, layout, Items(items.begin(), items.size()));
}

// The convolution table of a flood hydrograph shows one rainfall column per
// rainfall step of a block, through a layout whose group of rainfall fields
// has a fixed count ("12(1X,F7.2)").  A block with fewer steps leaves the
// rest of the group out and goes on after it, so that the rule under the
// rainfall values and the two discharge columns at position 112 stay where
// they are.  Under the plain rules the walk would instead put the totals into
// the unused rainfall fields, or stop before the rule.
//
// LAYOUT_WRITE_GROUPS writes like LAYOUT_WRITE, except that the k-th group at
// the outermost level of the layout (k counted from 0, left to right) runs
// group_counts[k] times in this call instead of its own count: 0 leaves the
// group out, and a count above the group's own runs it further, for a block
// with more values than the layout has fields.  A negative entry, and every
// group beyond the end of group_counts, keeps its own count.  Nested groups
// keep theirs.  When the layout is re-used within the call, the re-used
// group runs by the same rule.
//
//   // NRAIN = 2: time, ordinate, two responses, then the totals at 112
//   LAYOUT_WRITE_GROUPS(out, kRow, {TUH(K), UH(K), Q1, Q2, QSUM(K), QFL(K)}, {2});
void LAYOUT_WRITE_GROUPS(Unit& unit, const Layout& layout, Items items,
                         std::span<const int> group_counts);

inline void LAYOUT_WRITE_GROUPS(Unit& unit, const Layout& layout, Items items,
                                std::initializer_list<int> group_counts) {
  LAYOUT_WRITE_GROUPS(unit, layout, items,
                      std::span<const int>(group_counts.begin(), group_counts.size()));
}

inline void LAYOUT_WRITE_GROUPS(Unit& unit, const Layout& layout,
                                std::initializer_list<Item> items,
                                std::initializer_list<int> group_counts) {
  LAYOUT_WRITE_GROUPS(unit, layout, Items(items.begin(), items.size()), group_counts);
}

}  // namespace df
