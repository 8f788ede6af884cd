// Peak discharge by the Rational formula with travel time (METHOD 4).
#pragma once

#include "peak/rational_formula.h"
#include "recio/layout.h"
#include "recio/deck_card.h"
#include "run/run.h"

namespace df {

// Card R1 and the reach cards R2.
struct RationalBasin {
  std::int32_t NR = 0;
  real AREA;
  real C;
  std::int32_t KF = 0;
  Reaches DELL;  // m
  Reaches DELH;  // m
  CardPlace R1;  // where the basin card stands, for the report of a stop
};

struct RationalResults {
  Reaches DELT;  // h
  ChannelSums sums;
  real BL;   // km
  Rains RI;  // mm/h
  Rains QR;  // m3/s
};

// Reads R1, then its NR reach cards; NR above 20 is refused (F6900) before
// any reach card is read.
void read_rational_basin(CardSource& deck, RationalBasin& b);
extern const DeckCard kRationalCard;  // R1
extern const DeckCard kReachCard;     // R2

// The travel times, the concentration time, the peaks and the basin length.
void compute_rational_basin(std::int32_t NYEAR, const Rains& RAIN, const RationalBasin& b,
                            RationalResults& r);

void RATIONAL_PEAK(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                   const Years& IYEAR);

}  // namespace df
