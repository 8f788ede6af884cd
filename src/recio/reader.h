// LAYOUT_READ and LIST_READ: every card of the deck is read here.
#pragma once

#include <initializer_list>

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

}  // namespace df
