// The Nakayasu synthetic unit hydrograph (METHOD 1).
#pragma once

#include "run/run.h"

namespace df {

void NAKAYASU_UH(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                 const Years& IYEAR);

}  // namespace df
