// Flood hydrographs: the unit hydrograph UH convolved with REFF.
#pragma once

#include "recio/deck_card.h"
#include "run/run.h"

namespace df {

// Reads the option card P1: IPRINT, 1 for the convolution tables and the
// plots.
std::int32_t read_option_card(CardSource& deck);
extern const DeckCard kOptionCard;  // P1

// Reads the option card, convolves, writes the tables and, on request, the
// plots.  C is the runoff coefficient, DT the unit-hydrograph step in hours.
// The callers have refused what the tables cannot take: the job loop NYEAR
// above 12, the design storm NRAIN above 50, the unit-hydrograph routines a
// negative DT.  RAIN is not used here; the call hands it on as the
// unit-hydrograph routines received it.
void FLOOD_HYDROGRAPH(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                      const Years& IYEAR, const real& C, const real& DT);

}  // namespace df
