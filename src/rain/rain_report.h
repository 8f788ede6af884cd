// The bar chart of one return period's effective rainfall.
#pragma once

#include "run/run.h"

namespace df {

// One chart page for return period J, drawn in PLOTGRID.
void RAIN_REPORT(Run& run, const std::int32_t& J, const Rains& RAIN,
                 const Years& IYEAR);

}  // namespace df
