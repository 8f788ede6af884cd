// The Nakayasu synthetic unit hydrograph (METHOD 1).
#pragma once

#include "recio/layout.h"
#include "recio/deck_card.h"
#include "run/run.h"

namespace df {

// Card N1, the Nakayasu basin card.
struct NakayasuCard {
  real XL, AREA, DT, C;
};

// Reads card N1; a negative DT is refused (F6900).
NakayasuCard read_nakayasu_card(CardSource& deck);
extern const DeckCard kNakayasuCard;  // N1

void NAKAYASU_UH(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                 const Years& IYEAR);

}  // namespace df
