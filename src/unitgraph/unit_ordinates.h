// What both unit-hydrograph methods hand over to the flood hydrograph: 50
// ordinates at the times DT, 2 DT, ..., 50 DT after the start of the unit
// rainfall.
#pragma once

#include <cstdint>

#include "arith/real.h"
#include "run/capacities.h"

namespace df {

inline real step_time(std::int32_t I, real DT) { return real(X(I) * DT); }

}  // namespace df
