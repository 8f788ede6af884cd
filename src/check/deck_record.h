// What a check of the deck keeps of it: every line the reader took, every
// card it began and every field it read (as the reader told them), and the
// diagnostics found, each at a line and columns of the deck.
#pragma once

#include <string>
#include <string_view>

#include "recio/card_record.h"

namespace df {

// A stretch of blank lines taken alike (passed over by one free list, or
// not read at all) is one record of `count` lines, the text of its first:
// a deck's blank lines cost the check time but no memory a line.
struct LineRecord {
  long number = 0;
  std::string text;
  int card = -1;  // index into the cards, -1 for a line no card took
  long count = 1;
  long last() const { return number + count - 1; }
};

// Blank: nothing but blanks and tabs.
inline bool blank_text(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace df
