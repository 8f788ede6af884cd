// The charts' files in their folder, chart_<job>_<basin>.svg, each written
// whole and then named (export/whole_file.h).  Just before a chart is
// written it is compared once more with every other output: a chart that
// has come to reach one of them during the run (a link made while the run
// waited for a card) is not written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "export/drawing_api.h"
#include "units/output_files.h"

namespace df {

class ChartFiles final : public ChartOutput {
 public:
  ChartFiles(const OutputFiles& files, std::string dir) : files_(files), dir_(std::move(dir)) {}

  void chart(std::int32_t job, std::int32_t basin, std::string_view svg) override;

  // The first chart that was refused or could not be written, as a line for
  // standard error; empty when every chart was written.
  const std::string& failure() const { return failure_; }

 private:
  void fail(std::string line);

  const OutputFiles& files_;
  std::string dir_;
  std::string failure_;
};

}  // namespace df
