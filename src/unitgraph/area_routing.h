// The area-routing unit hydrograph (METHOD 2).
#pragma once

#include "run/run.h"

namespace df {

void AREA_ROUTING_UH(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                     const Years& IYEAR);

}  // namespace df
