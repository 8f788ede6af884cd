// The charts of a library run, kept in memory by file name
// (chart_<job>_<basin>.svg), each drawn when its basin ends.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "export/basin_results.h"
#include "export/drawing_api.h"

namespace df {

class ChartKeeper : public BasinGatherer {
 public:
  explicit ChartKeeper(const df_drawing_api& drawing) : drawing_(drawing) {}

  void basin_end() override;
  std::vector<std::pair<std::string, std::string>> take() { return std::move(charts_); }

 private:
  const df_drawing_api& drawing_;
  std::vector<std::pair<std::string, std::string>> charts_;
};

}  // namespace df
