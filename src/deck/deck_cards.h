// The cards of the deck in one place, each where its routine reads it: the
// job loop's J1 to J5, the design storm's S1 to S4, the basin cards of the
// four methods and the option card.  Their layouts give every field's
// columns, so the columns are never written down a second time.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "deck/deck_model.h"
#include "recio/deck_card.h"

namespace df {

// The cards a record kind is typed on, in deck order.
std::span<const DeckCard* const> cards_of(RecordKind kind);

// The intensity ratios' card S4, five values to a line.
const DeckCard& ratio_card();

// A data field of a card's layout (all of them, the twenty A4 words of a
// title each).  Only layouts of fields and nX skips are cards of the deck.
struct CardColumns {
  std::size_t item = 0;    // the field, from 0
  FieldKind kind = FieldKind::Int;
  std::size_t column = 1;  // first column, from 1
  std::size_t width = 0;
  int decimals = 0;
};
std::vector<CardColumns> card_columns(const DeckCard& card);

// The columns of a text card's fields together (80 for the title).
std::size_t text_width(const DeckCard& card);

}  // namespace df
