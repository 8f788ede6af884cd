// The bar chart of one return period's effective rainfall.
#pragma once

#include <cstdint>

#include "run/run.h"

namespace df {

// The sizes of one chart: its grid columns and rows, the levels of its
// tallest bar, the height of each bar and the time labels.
struct Chart {
  std::int32_t NCOL = 0;
  std::int32_t NH = 0;
  std::int32_t NROW = 0;
  std::int32_t NLAB = 0;
  Array<std::int32_t, kMaxTimeLabels> labels;
  Array<std::int32_t, kMaxRainSteps> heights;  // levels of the bars 1..NRAIN
};

// Sizes the chart of return period J from STORM and REFF: a chart beyond
// the grid, or with more time labels than it holds, is refused (F6900, at
// the deck's last card).  RAIN_REPORT draws what this plans.
void plan_chart(Run& run, const std::int32_t& J, Chart& chart);

// Whether label k of the time axis, under the bar of step 4 x k, names that
// bar's hour: with steps of 1 and 0.5 hours only.
bool labels_name_the_hours(real TSTEP);

// One chart page for return period J, drawn in PLOTGRID.
void RAIN_REPORT(Run& run, const std::int32_t& J, const Rains& RAIN,
                 const Years& IYEAR);

}  // namespace df
