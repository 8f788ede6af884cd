// The scale of the flood-hydrograph plot: 100 chart lines for the full scale
// TOP, a multiple of 200 m3/s, so that every tenth line carries an exact
// whole-number label.
#pragma once

#include <cstdint>

#include "run/run.h"

namespace df {

// QMAX: the highest of QHYD(1..100, IYR); a later equal value is taken, so
// the result is never below the zero rows 51..100.
real peak_discharge(const Run& run, const std::int32_t& IYR);

// TOP: the smallest multiple of 200 not below QMAX, at least 200.  Counted
// up by additions of 200, as the old program did, which is exact in single
// precision up to the largest plotted peak.
real full_scale(const real& QMAX);

// NPOS: the height of a discharge in chart lines of DQ each, rounded with
// halves up, without rounding the quotient to single precision first.
// Inline: the plot asks for every one of its 100 points.
inline std::int32_t point_height(const real& Q, const real& DQ) {
  return to_int(Q / DQ + 0.5f);
}

}  // namespace df
