// The checks of one card on its own, from its lines and fields as the reader
// took them: how the text stands in the columns (tabs, digits running into
// the next field, blanks inside a number, text the card never reads,
// free lists that run on to the next line), then the card's own checks of
// its values, which its routine defines beside the card (DeckCard::checks):
// implied decimals that make a value far too small, counts below 1, areas
// and lengths of zero or less, coefficients outside 0 to 1, ...
#pragma once

#include <vector>

#include "check/deck_record.h"

namespace df {

// `lines` are the lines the card took, in order.
void check_card(const CardRecord& card, const std::vector<const LineRecord*>& lines,
                Findings& out);

}  // namespace df
