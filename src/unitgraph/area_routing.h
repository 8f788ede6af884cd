// The area-routing unit hydrograph (METHOD 2).
#pragma once

#include "recio/layout.h"
#include "recio/deck_card.h"
#include "run/run.h"
#include "unitgraph/area_routing_formula.h"

namespace df {

// Card A1, the area-routing basin card.
struct StripCard {
  std::int32_t NA = 0;
  real DT, XL, COFF, UNUSED, BET;
};

// Reads card A1; NA below 1 or above 100 and a negative DT are refused
// (F6900) before any zone card is read.
StripCard read_strip_card(CardSource& deck);

// Reads the zone cards A2 of zones 1..NA, each followed by its width, slope
// and travel time.
void read_zones(CardSource& deck, Zones& zones);

// The zone cards alone, with nothing worked out after them: the deck taken
// as data, which reads whatever a run of it would compute.
void read_zone_cards(CardSource& deck, Zones& zones);

extern const DeckCard kAreaRoutingCard;  // A1
extern const DeckCard kZoneCard;         // A2

// C1 and C2, then NC and the time-area diagram; NC below 1 or above 50 is
// refused (F6900, at the last zone card).
void plan_diagram(CardSource& deck, Zones& zones, real DT, TimeArea& diagram, real& C1,
                  real& C2);

void AREA_ROUTING_UH(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                     const Years& IYEAR);

}  // namespace df
