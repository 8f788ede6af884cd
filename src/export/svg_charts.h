// One SVG chart per basin, drawn with cairo's SVG surface: for METHOD 1 and 2
// the flood hydrographs of every return period (discharge in m3/s over time
// in hours) with the effective-rainfall hyetograph hanging from the top
// axis; for METHOD 3 and 4 the peak discharges as bars by return period.
// Files are chart_<job>_<basin>.svg.  Each chart carries, in its metadata,
// the mapping from its data to its drawing, so that a reader can take the
// values back from the drawn lines.
#pragma once

#include <string>

#include "export/basin_results.h"

namespace df {

// The file name of a basin's chart.
std::string chart_name(std::int32_t job, std::int32_t basin);

// The SVG text of a basin's chart.
std::string chart_svg(const BasinResults& b);

class SvgCharts : public BasinGatherer {
 public:
  explicit SvgCharts(std::string dir) : dir_(std::move(dir)) {}
  bool ok() const { return ok_; }
  void basin_end() override;

 private:
  std::string dir_;
  bool ok_ = true;
};

}  // namespace df
