// The arithmetic of the design storm: the number of rainfall steps, the
// hyetograph scaled from the first return period's daily rainfall, and its
// reduction to effective rainfall (constant loss, then the SCS excess).
// Pure arithmetic on stored single values; no cards, no records.
#pragma once

#include <cstdint>

#include "run/capacities.h"

namespace df {

using Ratios = Array<real, kMaxRatios>;          // RATIO: intensity ratios, per cent
using StormDepths = Array<real, kMaxRainSteps>;  // PCUM, PSTEP: mm by step

// NRAIN: IDUR divided by TSTEP at extended precision, truncated toward zero.
std::int32_t rain_steps(std::int32_t IDUR, real TSTEP);

// S, the potential maximum retention of curve number CN, in mm.
real retention(real CN);

// PCUM(I), the cumulative depth of the first return period's storm at the
// end of step I, and PSTEP(I), the depth of step I alone, for I = 1..NRATIO.
void storm_depths(const Ratios& RATIO, std::int32_t NRATIO, real TSTEP,
                  real RAIN1, StormDepths& PCUM, StormDepths& PSTEP);

// How the storm is reduced: the loss taken from every step and, when ISCS is
// not 0, the SCS excess with retention S.
struct Losses {
  real RLOSS;
  std::int32_t ISCS = 0;
  real S;
};

// Rewrites REFF(1..NRATIO, 1..NYEAR) with the effective rainfall of every
// return period; every other cell keeps what it held.
void effective_rainfall(RainfallTable& REFF, std::int32_t NYEAR,
                        std::int32_t NRATIO, const Rains& RAIN,
                        const StormDepths& PSTEP, const Losses& loss);

}  // namespace df
