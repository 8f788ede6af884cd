// The checks of one card on its own, from its lines and fields as the reader
// took them: how the text stands in the columns (tabs, digits running into
// the next field, blanks inside a number, text the card never reads,
// implied decimals that make a value far too small) and the values that
// make no sense on their own (counts below 1, areas and lengths of zero or
// less, coefficients outside 0 to 1, a curve number outside 0 to 100).
#pragma once

#include <vector>

#include "check/deck_record.h"

namespace df {

// `lines` are the lines the card took, in order.
void check_card(const CardRecord& card, const std::vector<const LineRecord*>& lines,
                Findings& out);

}  // namespace df
