// The report's own layouts tell whether a value prints: a value too wide for
// its field comes out as asterisks.  The check formats values with the
// layouts of the records that show them, so the field widths are never
// written down twice.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "recio/item.h"
#include "recio/layout.h"

namespace df {

// The asterisks that item k of `items` prints as in its field of `layout`;
// empty when it prints.
std::string asterisks(const Layout& layout, std::vector<Item> items, std::size_t k);

// The text of the record(s) that `layout` makes of `items`, without the
// blanks around it: "3.838573" of "/,/,15X,F10.6" and VOL.
std::string printed(const Layout& layout, const std::vector<Item>& items);

}  // namespace df
