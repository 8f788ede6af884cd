// LAYOUT_READ and LIST_READ: every card of the deck is read here.
#pragma once

#include <initializer_list>

#include "recio/deck_card.h"
#include "recio/item.h"
#include "recio/layout.h"
#include "recio/unit.h"

namespace df {

// Reads the next card(s) with the layout's data descriptors into the items,
// in order; the rest of the last line touched is skipped.
void LAYOUT_READ(CardSource& deck, const Layout& layout, Targets items);

inline void LAYOUT_READ(CardSource& deck, const Layout& layout,
                        std::initializer_list<Target> items) {
  LAYOUT_READ(deck, layout, Targets(items.begin(), items.size()));
}

// Reads one free-form list of values (blanks, commas or line ends between
// values, r*v repeats, empty values, a slash ending the list).
void LIST_READ(CardSource& deck, Targets items);

inline void LIST_READ(CardSource& deck, std::initializer_list<Target> items) {
  LIST_READ(deck, Targets(items.begin(), items.size()));
}

// A card of the deck: the deck's watch, if any, is told which card begins
// (and its ordinal: the return period, zone or reach, 0 for none), then the
// card is read with its layout, or as a free list.
void LAYOUT_READ(CardSource& deck, const DeckCard& card, Targets items,
                 std::int32_t ordinal = 0);
void LIST_READ(CardSource& deck, const DeckCard& card, Targets items);

inline void LAYOUT_READ(CardSource& deck, const DeckCard& card,
                        std::initializer_list<Target> items, std::int32_t ordinal = 0) {
  LAYOUT_READ(deck, card, Targets(items.begin(), items.size()), ordinal);
}

inline void LIST_READ(CardSource& deck, const DeckCard& card,
                      std::initializer_list<Target> items) {
  LIST_READ(deck, card, Targets(items.begin(), items.size()));
}

}  // namespace df
