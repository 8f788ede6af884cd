// What both unit-hydrograph methods hand over to the flood hydrograph: 50
// ordinates at the times DT, 2 DT, ..., 50 DT after the start of the unit
// rainfall.
#pragma once

#include <cstdint>

#include "arith/array.h"
#include "arith/real.h"

namespace df {

inline constexpr std::int32_t kUnitOrdinates = 50;

using Ordinates = Array<real, 100>;  // the shape of the UH block; 1..50 used

inline real step_time(std::int32_t I, real DT) { return real(X(I) * DT); }

}  // namespace df
