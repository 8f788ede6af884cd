// Reading a JSON deck: the parser's events checked against the deck's shape
// as they come (json_shape_handler), each job taken into the model as its
// object ends (json_model_builder), every error at its line and column
// (json_line_index).
#pragma once

#include <string_view>
#include <vector>

#include "deck/deck_json.h"

namespace df {

// `places`, when given, receives the place of every value.
Deck read_json_deck(std::string_view text, std::vector<JsonPlace>* places);

}  // namespace df
