// Refusals of basin cards whose values the unit-hydrograph arrays or the
// time axis cannot take.  They have the shape of the deck's other limit
// reports (F6900, the deck's name, the card's line).
#pragma once

#include <cstdint>
#include <string_view>

#include "arith/real.h"
#include "recio/unit.h"

namespace df {

// A count below its least value, e.g. "NA = 0 is below the limit of 1 (zones),
// deck line 7".
[[noreturn]] void refuse_count_below(const CardSource& deck, std::string_view quantity,
                                     std::int32_t value, std::int32_t least,
                                     std::string_view what);

// A negative time step would run the ordinate times and the convolution
// shift backwards.
void refuse_negative_step(const CardSource& deck, real DT);

}  // namespace df
