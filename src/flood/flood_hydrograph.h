// Flood hydrographs: the unit hydrograph UH convolved with REFF.
#pragma once

#include "run/run.h"

namespace df {

// Reads the option card, convolves, writes the tables and, on request, the
// plots.  C is the runoff coefficient, DT the unit-hydrograph step in hours.
void FLOOD_HYDROGRAPH(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                      const Years& IYEAR, const real& C, const real& DT);

}  // namespace df
