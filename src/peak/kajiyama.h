// Peak discharge by the Kajiyama formula (METHOD 3).
#pragma once

#include "run/run.h"

namespace df {

void KAJIYAMA_PEAK(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                   const Years& IYEAR);

}  // namespace df
