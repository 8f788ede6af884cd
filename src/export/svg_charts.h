// One SVG chart per basin, drawn with cairo's SVG surface: for METHOD 1 and 2
// the flood hydrographs of every return period (discharge in m3/s over time
// in hours) with the effective-rainfall hyetograph hanging from the top
// axis; for METHOD 3 and 4 the peak discharges as bars by return period.
// Files are chart_<job>_<basin>.svg (chart_name, export/basin_results.h).
// Each chart carries, in its metadata, the mapping from its data to its
// drawing, so that a reader can take the values back from the drawn lines.
#pragma once

#include <string>

#include "export/basin_results.h"
#include "export/drawing_api.h"

namespace df {

// The SVG text of a basin's chart.
std::string chart_svg(const BasinResults& b);

class SvgCharts final : public DrawnCharts {
 public:
  explicit SvgCharts(ChartOutput& out) : out_(out) {}

  void basin(std::int32_t job, std::int32_t basin, std::int32_t method,
             const Title& title) override {
    gathered_.basin(job, basin, method, title);
  }
  void input(const InputValue& value) override { gathered_.input(value); }
  void effective_rainfall(std::int32_t NYEAR, const Years& IYEAR, const RainfallTable& REFF,
                          std::int32_t NRAIN, const real& TSTEP) override {
    gathered_.effective_rainfall(NYEAR, IYEAR, REFF, NRAIN, TSTEP);
  }
  void flood(std::int32_t years, const Ordinates& TUH, const Hydrograph& QFL) override {
    gathered_.flood(years, TUH, QFL);
  }
  void kajiyama_peak(std::int32_t years, const real& CK, const real& QPK) override {
    gathered_.kajiyama_peak(years, CK, QPK);
  }
  void rational_peak(std::int32_t years, const real& C, const real& QR) override {
    gathered_.rational_peak(years, C, QR);
  }
  void basin_end() override;

 private:
  BasinGatherer gathered_;
  ChartOutput& out_;
};

}  // namespace df
