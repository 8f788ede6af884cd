// The report tables of the flood hydrograph: the convolution table of one
// return period (split into column blocks for long storms) and the summary
// table of all return periods.
#pragma once

#include <cstdint>

#include "recio/layout.h"
#include "run/run.h"

namespace df {

// One block of the convolution table: the rainfall steps first..first+count-1.
struct RainBlock {
  enum class Kind { Single, First, Middle, Last };
  Kind kind;
  std::int32_t first;  // first rainfall step of the block
  std::int32_t count;  // rainfall steps shown, never one beyond NRAIN
};

// The blocks of a storm of NRAIN steps, in order; returns how many (1..4).
int rain_blocks(std::int32_t NRAIN, RainBlock (&blocks)[4]);

// TUH, UH, REFF column IYR, QBLK, QSUM and QFL as they stand; the first
// return period continues the caller's page, every later one starts a page.
void write_convolution_table(Run& run, const std::int32_t& IYR, const Years& IYEAR,
                             const real& C);

// TUH and QHYD columns 1..NYEAR side by side, on a new page when asked.
void write_summary_table(Run& run, const std::int32_t& NYEAR, const Years& IYEAR,
                         bool new_page);

}  // namespace df
