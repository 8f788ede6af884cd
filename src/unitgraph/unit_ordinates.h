// What both unit-hydrograph methods hand over to the flood hydrograph: 50
// ordinates at the times DT, 2 DT, ..., 50 DT after the start of the unit
// rainfall.
#pragma once

#include <cstdint>

#include "arith/real.h"
#include "run/capacities.h"

namespace df {

inline real step_time(std::int32_t I, real DT) { return real(X(I) * DT); }

// TUH(1..50): the times of the ordinates.
inline void set_step_times(Ordinates& TUH, real DT) {
  for (std::int32_t I = 1; I <= kUnitOrdinates; ++I) TUH(I) = step_time(I, DT);
}

}  // namespace df
