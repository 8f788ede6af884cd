// The Kajiyama peak-discharge formula:
//
//   QPK = CK x (RAIN + 310) x (AREA / XL^2 + 4) x AREA^EK  [x 1.886 above 42.9 km2]
//
// for five fixed coefficients CK.  Pure arithmetic: no card, no record.
#pragma once

#include <cstdint>

#include "run/capacities.h"
#include "arith/array.h"
#include "arith/real.h"

namespace df {

// The five coefficients, the columns of the peak table.
inline constexpr std::int32_t NCK = 5;
real CK(std::int32_t J);

// Peaks by return period (rows 1..NYEAR) and coefficient (columns 1..NCK).
using KajiyamaTable = Table<real, kMaxYears, NCK>;

// The area exponent and the final factor, chosen once by the basin area.
struct AreaExponent {
  real EK;
  real GK;        // 1.886 above the threshold
  bool factored;  // whether GK enters at all: only above 42.9 km2
};

// FK: the shape term of the basin.
real kajiyama_shape(real XL, real AREA);

// QK(I, J): the peaks before the area power.
void kajiyama_base_peaks(std::int32_t NYEAR, const Rains& RAIN, real FK,
                         KajiyamaTable& QK);

AreaExponent kajiyama_area_exponent(real AREA);

// QPK(I, J): the peak discharges of every return period and coefficient.
void kajiyama_peaks(std::int32_t NYEAR, const Rains& RAIN, real XL, real AREA,
                    KajiyamaTable& QPK);

}  // namespace df
