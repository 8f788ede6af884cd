// The storm cards S1 to S4 of a job, read once per job of METHOD 1 and 2 by
// the design storm, and by a check of the deck through the same function.
#pragma once

#include <cstdint>

#include "rain/storm_formula.h"
#include "recio/deck_card.h"
#include "run/run.h"

namespace df {

// What the cards give besides STORM and the S1 values in Run.
struct StormRequest {
  std::int32_t IPLOT = 0;
  std::int32_t NRATIO = 0;
  Ratios RATIO;
  Losses loss;
};

// Reads S1 (a free list into run.S1: a value it leaves empty keeps the
// previous job's), S2 into STORM (with NRAIN), S3 and the S4 lines.  What
// the run does between them goes with them: the retention S once S1 has
// asked for the SCS excess (CN = 0 ends the run there), NRAIN and its
// capacity at S2, the capacity of NRATIO at S3.
void read_storm_cards(Run& run, StormRequest& request);

// The same cards with nothing worked out between them (no retention, no
// NRAIN): the deck taken as data, which reads whatever a run of it would
// compute.  The capacity of NRATIO is still kept, as the ratios are stored.
void read_storm_cards_only(Run& run, StormRequest& request);

// The storm cards as the deck reference names them.
extern const DeckCard kScsCard;         // S1
extern const DeckCard kDurationCard;    // S2
extern const DeckCard kRatioCountCard;  // S3
extern const DeckCard kRatioCards;      // S4

// The storm of the first return period (PCUM, PSTEP) and REFF rows
// 1..NRATIO of every return period.
// The values of the storm cards, handed on to the results.
void report_storm_cards(Run& run, const StormRequest& request);

void build_storm(Run& run, const StormRequest& request, std::int32_t NYEAR,
                 const Rains& RAIN, StormDepths& PCUM, StormDepths& PSTEP);

}  // namespace df
