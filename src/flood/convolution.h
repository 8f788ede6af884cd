// The flood hydrograph of one return period: the unit hydrograph laid under
// every rainfall step of the design storm, scaled by the step's effective
// rainfall, summed, and multiplied by the runoff coefficient.  Arithmetic on
// the run's tables only; the report is written elsewhere.
#pragma once

#include <cstdint>

#include "run/run.h"

namespace df {

// NS, the number of unit-hydrograph steps in one rainfall step: the
// reciprocal of DT times TSTEP, truncated.  Held at extended precision, so
// that DT = 0.2 gives 4 as the old program did (0.2 in single precision is
// a little above 0.2).
std::int32_t steps_per_rain_step(const real& DT, const real& TSTEP);

// The ordinate at which rainfall step J starts, NS ordinates after the one
// before; and whether it starts within the 50 ordinates, and so reaches the
// flood hydrograph at all.
std::int64_t start_row(std::int32_t J, std::int32_t NS);
bool reaches_hydrograph(std::int32_t J, std::int32_t NS);

// QBLK columns 1..NRAIN: the response to each rainfall step of return period
// IYR, starting NS rows after the previous step's.  Columns beyond NRAIN are
// left as they are.
void convolve_rain_steps(Run& run, const std::int32_t& IYR, const std::int32_t& NS);

// TUH(K) = DT x K, QSUM as the row sums of QBLK in rainfall-step order, and
// QFL = C x QSUM, for the 50 rows of the hydrograph.
void sum_responses(Run& run, const real& C, const real& DT);

// QHYD column IYR takes QFL; rows 51..100 are never written.
void keep_hydrograph(Run& run, const std::int32_t& IYR);

}  // namespace df
