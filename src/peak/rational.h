// Peak discharge by the Rational formula with travel time (METHOD 4).
#pragma once

#include "run/run.h"

namespace df {

void RATIONAL_PEAK(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                   const Years& IYEAR);

}  // namespace df
