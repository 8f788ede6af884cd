/*
 * Ends the run for a full ItemList; push calls it before storing the item.
 */
#include "recio/item.h"

#include <string>

#include "errors/error.h"

namespace df {

void raise_item_list_full(std::size_t capacity) {
  raise_fault(fnum::kItemsFault, Statement::Write,
              "more than " + std::to_string(capacity) + " items for one line");
}

}  // namespace df
