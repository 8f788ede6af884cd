// The design storm of a job and its effective rainfall (cards S1 to S4).
#pragma once

#include "run/run.h"

namespace df {

// Reads the storm cards, sets STORM and REFF, prints the rainfall table and,
// on request, one bar chart per return period.
void DESIGN_STORM(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                  const Years& IYEAR);

}  // namespace df
