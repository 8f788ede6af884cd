// The block layouts of the convolution table with their group of rainfall
// fields fitted to the block.
//
// A block of the table shows a run of rainfall steps, one field per step, in
// a repeated group such as "12(1X,F7.2)".  A block with fewer steps than the
// group's count leaves the remaining fields out and goes on after the group,
// so that the rule line under the values and the TOTAL and C x TOTAL columns
// at position 112 are still written; the last block of a long storm may show
// more steps than its group's count, one field each in the same width.  Every
// count a block can need is compiled once, from the layout as it stands in
// the report format, with the count of its first repeated group replaced.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "recio/layout.h"

namespace df {

class RainfallFields {
 public:
  static constexpr std::size_t kMaxFields = 15;  // a middle block

  explicit RainfallFields(std::string_view layout);

  // The layout with n rainfall fields (n = 0 leaves the group out).
  const Layout& with(std::size_t n) const;

  // The text of that layout, for the tests of the table.
  static std::string fitted(std::string_view layout, std::size_t n);

 private:
  std::array<Layout, kMaxFields + 1> variants_;
};

}  // namespace df
