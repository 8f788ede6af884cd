// Peak discharge by the Kajiyama formula (METHOD 3).
#pragma once

#include "recio/layout.h"
#include "recio/deck_card.h"
#include "run/run.h"

namespace df {

// Card K1, the Kajiyama basin card.
struct KajiyamaCard {
  real XL, AREA;
};

KajiyamaCard read_kajiyama_card(CardSource& deck);
extern const DeckCard kKajiyamaCard;  // K1

void KAJIYAMA_PEAK(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                   const Years& IYEAR);

}  // namespace df
