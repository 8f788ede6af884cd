// What a check of the deck keeps of it: every line the reader took, every
// card it began and every field it read (as the reader told them), and the
// diagnostics found, each at a line and columns of the deck.
#pragma once

#include <string>

#include "recio/card_record.h"

namespace df {

struct LineRecord {
  long number = 0;
  std::string text;
  int card = -1;  // index into the cards, -1 for a line no card took
};

}  // namespace df
