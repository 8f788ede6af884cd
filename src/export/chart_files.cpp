/*
 * Writes each chart to its own file in the folder, once the outputs' refusal check comes back
 * empty. A refusal or a failed open or finish ends only that chart, and fail() keeps the first
 * such line for failure().
 */
#include "export/chart_files.h"

#include "errors/escaped.h"
#include "export/basin_results.h"
#include "export/whole_file.h"
#include "units/posix_file.h"

namespace df {

void ChartFiles::chart(std::int32_t job, std::int32_t basin, std::string_view svg) {
  const std::string path = dir_ + "/" + chart_name(job, basin);
  // A chart that has come to reach another output is lost, and named so.
  std::string refused = files_.refusal(Role::Chart, path);
  if (!refused.empty()) {
    // Put in before the refusal's last character, so that its ending still closes the line.
    refused.insert(refused.size() - 1, "; the chart " + escaped(path) + " is not written");
    return fail(refused);
  }
  const std::string lead = "designflood: cannot write the chart file " + escaped(path) + ": ";
  WholeFile file;
  if (const int err = file.open(path)) return fail(lead + std::string(reason(err)) + "\n");
  file.write(svg.data(), svg.size());
  if (const int err = file.finish())
    fail(lead + std::string(reason(err)) + "; " + file.left_behind() + "\n");
}

void ChartFiles::fail(std::string line) {
  if (failure_.empty()) failure_ = std::move(line);
}

}  // namespace df
