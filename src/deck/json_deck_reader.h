// Reading a JSON deck: the parser's events checked against the deck's shape
// as they come (an unknown key, a list where a value belongs, a list longer
// than its capacity ends the parse at once, so a document of any depth or
// length is refused without being held), then the values taken into the
// model with every error at its line and column.
#pragma once

#include <string_view>
#include <vector>

#include "deck/deck_json.h"

namespace df {

// `places`, when given, receives the place of every value.
Deck read_json_deck(std::string_view text, std::vector<JsonPlace>* places);

}  // namespace df
