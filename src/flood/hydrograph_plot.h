// The line-printer plot of one flood hydrograph.
#pragma once

#include "recio/layout.h"
#include "run/run.h"

namespace df {

void HYDROGRAPH_PLOT(Run& run, const std::int32_t& IYR, const real& DT,
                     const real& C, const Years& IYEAR);

}  // namespace df
