// Refusals of basin cards whose values the unit-hydrograph arrays or the
// time axis cannot take.  They have the shape of the deck's other limit
// reports (F6900, the deck's name, the card's line); a count below its
// least is raise_below_limit's.
#pragma once

#include "arith/real.h"
#include "recio/unit.h"

namespace df {

// A negative time step would run the ordinate times and the convolution
// shift backwards.
void refuse_negative_step(const CardSource& deck, real DT);

}  // namespace df
