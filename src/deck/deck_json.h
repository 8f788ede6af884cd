// The JSON form of a deck: the model's records as objects, every field under
// its card's name, in deck order, with "format": "designflood-deck/1".
//
//   {"format": "designflood-deck/1", "NJOB": 1, "NYEAR": 3,
//    "jobs": [{"return_periods": [{"IYEAR": 2, "RAIN": 150.0}, ...],
//              "NBASIN": 1, "METHOD": 1,
//              "storm": {"ISCS": 0, "CN": 0.0, "IDUR": 12, ..., "RATIO": [...]},
//              "basins": [{"TITLE": "...", "XL": 12.5, ..., "IPRINT": 1}]}]}
//
// A free-list item left empty on its card is absent; every other value is
// written out.  On the way in the counts (NJOB, NYEAR, NBASIN, NRATIO, NA,
// NR) may be left out: the lists say them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "deck/deck_model.h"

namespace df {

inline constexpr std::string_view kDeckFormat = "designflood-deck/1";

// A JSON deck is refused beyond this size before it is parsed: the JSON of
// a card deck of several megabytes stays well within it.
inline constexpr std::size_t kMaxJsonDeckBytes = 64u << 20;

// Where and why a JSON text is not a deck.
struct JsonDeckError {
  long line = 0;            // from 1
  std::size_t column = 0;   // from 1, in bytes
  std::size_t last_column = 0;
  std::string path;         // jobs[0].basins[1].AREA; empty for the whole document
  std::string message;
};

// "FILE:LINE:COL: error: PATH: MESSAGE" (COL-COL for several columns).
std::string diagnostic_text(std::string_view file, const JsonDeckError& e);

// The JSON text (two-space indents, a line end at the end).  A deck whose
// parts disagree throws DeckError.
std::string to_json(const Deck& deck);

// The deck of a JSON text; anything that is not a deck of this format
// throws JsonDeckError: not JSON, another format, an unknown key (with the
// nearest known name), a missing or mistyped field, a value outside its
// card's columns, more entries than a capacity, basin fields of another
// METHOD, a text beyond kMaxJsonDeckBytes.
Deck from_json(std::string_view text);

// Where each value of from_json's deck stands in the text, for diagnostics
// of the cards made from it: the value by its record's identity and its
// field (-1: the record's object itself), or a ratio by its address (field
// 0); the place as byte offsets [begin, end).
struct JsonPlace {
  const void* value = nullptr;
  std::int32_t field = -1;
  std::size_t begin = 0;
  std::size_t end = 0;
};
Deck from_json(std::string_view text, std::vector<JsonPlace>& places);

}  // namespace df
