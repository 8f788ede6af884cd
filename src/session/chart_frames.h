// The frame of each basin's hydrograph chart, as the SVG charts draw it,
// without drawing it: for a page that draws the run's results itself in
// the same frame.  One JSON text of all basins with floods:
//
//   [{"job": 1, "basin": 1, "end_h": 25, "time_ticks": [0, 5, ...],
//     "flood_ticks": [0, 100, ...], "rain_ticks": [0, 50, ...],
//     "colours": {"2": "#1f78b5", "10": "#ff800d", ...}}, ...]
//
// end_h is where the time axis ends (every flood below 1 % of its peak for
// good); the colours are the return periods' lines and bars.
#pragma once

#include <string>

#include "export/basin_results.h"

namespace df {

class ChartFrames : public BasinGatherer {
 public:
  void basin_end() override;
  std::string take() { return out_ + "]"; }

 private:
  std::string out_ = "[";
};

}  // namespace df
