// The model written as cards: each card on its line, each field right in
// its columns, in a text the card reader reads back as the same value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "deck/deck_model.h"

namespace df {

// Where a value of the model went: its line and columns in the cards.  A
// line that holds no field (a blank S4 line, the blank lines of S1) is
// given with first = last = 0 and the path of its record.
struct WrittenField {
  long line = 0;
  std::size_t first = 0;
  std::size_t last = 0;
  // The path, in parts (a record's path is made once for all its fields):
  // the record's, the field's name (RATIO for a ratio; none for the record
  // itself) and a ratio's index.
  std::shared_ptr<const std::string> record_path;
  std::string_view name;
  long index = -1;
  std::string path() const;  // jobs[0].basins[1].AREA, jobs[0].storm.RATIO[3]
  // The value as JsonPlace names it (a field of a record, a ratio), and the
  // record it belongs to.
  const void* value = nullptr;
  std::int32_t field = -1;
  const void* record = nullptr;
};

// The cards of `deck`, each line ending in LF.  A deck whose parts do not
// agree, or a value that cannot be written in its columns, throws DeckError
// naming the field and the value.  `where`, when given, receives the place
// of every value.
std::string to_cards(const Deck& deck, std::vector<WrittenField>* where = nullptr);

}  // namespace df
