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
//
// For the plot's own scale only: DQ is a whole number from 2 to 500 and no
// discharge lies above 100 lines of it.  Then the quotient of two finite
// values by DQ raises nothing, so no flag is read, and it is worked out in
// double precision, which gives the same integer part as the extended
// precision of a formula: Q / DQ + 0.5 is either a whole number, exact in
// both, or at least 2^-24 of its size away from one, far beyond the
// rounding of either.  Only a discharge so far below zero that its height
// leaves the 32-bit range can fail (M6101 invalid).
inline std::int32_t point_height(const real& Q, const real& DQ) {
  const double lines = static_cast<double>(Q.v) / static_cast<double>(DQ.v) + 0.5f;
  if (!(lines > -2147483649.0)) fp_detail::raise_out_of_range();
  return static_cast<std::int32_t>(lines);
}

}  // namespace df
