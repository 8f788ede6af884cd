// The table of effective rainfall of every step and return period of a job.
#pragma once

#include <cstdint>

#include "rain/storm_formula.h"
#include "recio/layout.h"
#include "run/run.h"

namespace df {

// What the table shows: the heading names the SCS curve number when the
// excess was applied; the rows are the NRATIO steps that were computed.
struct RainfallTableData {
  std::int32_t ISCS = 0;
  real CN;
  std::int32_t NYEAR = 0;
  const Years& IYEAR;
  std::int32_t NRATIO = 0;
  real TSTEP;
  const RainfallTable& REFF;
};

void write_rainfall_table(Unit& out, const RainfallTableData& table);

// The time of row I: the end of the step, hours.
real step_end_time(real TSTEP, std::int32_t I);

}  // namespace df
