// LAYOUT_WRITE: every line of the report and of the screen is made here.
#pragma once

#include <initializer_list>

#include "recio/item.h"
#include "recio/layout.h"
#include "recio/unit.h"

namespace df {

// Writes the items with the layout, beginning a new record; the call ends by
// ending the record under construction.  See the layout walker for the rules
// (pending blanks, the end of the item list, re-use of the layout).
void LAYOUT_WRITE(Unit& unit, const Layout& layout, Items items);

inline void LAYOUT_WRITE(Unit& unit, const Layout& layout,
                         std::initializer_list<Item> items = {}) {
  LAYOUT_WRITE(unit, layout, Items(items.begin(), items.size()));
}

}  // namespace df
